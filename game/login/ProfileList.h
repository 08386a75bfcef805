#pragma once
// The vertical one-column lists of the option pages: a table view in a layout container, whose cells hold
// one item made from a cell layout once and filled again at every reuse.

#include <memory>
#include <string>
#include <string_view>

#include "game/ui/Panel.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq::profile {

class OptionList {
public:
    using Fill = std::function<void(eng::Node& item, int index)>;

    // Builds the list in `area`; nothing when the area is missing.
    void build(PanelContext& ctx, eng::Node* area, float cellWidth, float cellHeight, std::string layout,
               std::string itemName, Fill fill);
    void setCount(int count) { config_->CELL_NUM = count; }
    // Reloads from the top, or at the current scroll position limited to the list's range.
    void reload(bool keepOffset);
    // Scrolls down by `rows` cells from where it is, never past the list's ends.
    void scrollDown(int rows);
    // The item of the cell showing `index` (from 1); null when that cell is not made.
    eng::Node* itemAt(int index) const;
    TableViewWithBar* list() const { return list_.get(); }
    void release();

private:
    eng::Node* item(eng::TableViewCell& cell);

    PanelContext* ctx_ = nullptr;
    std::string layout_, itemName_;
    float cellHeight_ = 0;
    Fill fill_;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
};

}  // namespace zq::profile
