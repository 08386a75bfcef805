#pragma once
// HeroPickGrid: the list of the two hero pickers (the training-slot picker and the free-select picker): a
// vertical list "myTableView" under the picker's list area, rows 125 high of five head cells with a
// selection mark ("headBag02", filled by setItem_headBag02Csd), each scaled to 0.7 and centred in its fifth
// of the row; slots past the end hidden. Rows are built as they scroll into view and reused. A tap on a
// shown cell (a finger that moves does not count) reports the entry's number, from 1.

#include <functional>
#include <memory>
#include <vector>

#include "game/ui/HeroCells.h"
#include "game/ui/PanelContext.h"
#include "game/ui/widget/MyTabelView.h"

namespace zq {

class HeroPickGrid {
public:
    static constexpr float kRowHeight = 125;
    static constexpr int kColumns = 5;
    using TapFn = std::function<void(int number)>;

    HeroPickGrid(PanelContext& ctx, TapFn tap);

    // Makes the list under `area` the first time (width x viewHeight); later calls keep it.
    void create(eng::Node& area, float width, float viewHeight);
    // Shows these heads: from the top, or at the offset the list had, held within its limits.
    void reload(std::vector<HeadParams> heads, bool keepOffset);
    // Empties the cells of their pictures (heads of no hero).
    void clear();

    MyTabelView* list() const { return list_.get(); }

private:
    void fillRow(eng::TableViewCell& cell, int index);

    PanelContext& ctx_;
    TapFn tap_;
    float width_ = 720;
    std::vector<HeadParams> heads_;
    TableViewConfigPtr config_;
    std::shared_ptr<MyTabelView> list_;
};

}  // namespace zq
