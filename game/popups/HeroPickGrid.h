#pragma once
// HeroPickGrid: the list of the two hero pickers (the training-slot picker and the free-select picker) and
// of the item detail's hero-need list: a vertical list "myTableView" under the list area, rows of five head
// cells, each centred in its fifth of the row; slots past the end hidden. The pickers' style (the default)
// has rows 125 high of heads with a selection mark ("headBag02", fillListHeroHead) at 0.7. Rows are built
// as they scroll into view and reused. A tap on a shown cell (a finger that moves does not count) reports the
// entry's number, from 1.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "game/ui/CellPrototype.h"
#include "game/ui/HeroCells.h"
#include "game/ui/PanelContext.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {

class HeroPickGrid {
public:
    static constexpr int kColumns = 5;
    using TapFn = std::function<void(int number)>;
    using FillFn = void (*)(const CellEnv&, eng::Node*, const std::optional<HeadParams>&);

    struct Style {
        float rowHeight = 125;
        float scale = 0.7f;
        std::string_view layout = "headBag02";
        std::string_view cell = "pnlHeadBag02";  // the touched and filled child of the layout
        FillFn fill = &fillListHeroHead;
        int columns = kColumns;
    };

    HeroPickGrid(PanelContext& ctx, TapFn tap);
    HeroPickGrid(PanelContext& ctx, TapFn tap, Style style);

    // Makes the list under `area` the first time (width x viewHeight); later calls keep it.
    void create(eng::Node& area, float width, float viewHeight);
    // Shows these heads: from the top, or at the offset the list had, held within its limits.
    void reload(std::vector<HeadParams> heads, bool keepOffset);
    // The same for count heads made as their rows come into view (headAt takes the number, from 1), so a
    // long list costs what the view shows.
    using HeadFn = std::function<HeadParams(int number)>;
    void reload(size_t count, HeadFn headAt, bool keepOffset);
    // Empties the cells of their pictures (heads of no hero).
    void clear();

    TableViewWithBar* list() const { return list_.get(); }
    // Each row cell once it is filled, with its row number from 1 (the tutorial finds heads through it).
    std::function<void(int row, eng::TableViewCell& cell)> onRowFilled;

private:
    void fillRow(eng::TableViewCell& cell, int index);

    PanelContext& ctx_;
    TapFn tap_;
    Style style_;
    // The style's cell, copied into every slot of a row.
    CellPrototype cell_;
    float width_ = 720;
    std::vector<HeadParams> heads_;
    size_t count_ = 0;
    HeadFn headAt_;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
};

}  // namespace zq
