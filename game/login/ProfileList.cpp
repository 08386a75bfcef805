/*
 * Shows rows in a vertical table view whose cells each keep one item built from a layout. build
 * comes first and creates the shared config; setCount then changes the number of rows in it, and
 * reload makes the table read it. When the table refreshes a cell, item finds or creates its
 * content and the caller's Fill writes the row's data into it. Without an area, or after release,
 * there is no list and the other operations do nothing.
 */
#include "game/login/ProfileList.h"

#include <algorithm>

#include "game/ui/ResLoaders.h"

namespace zq::profile {

void OptionList::build(PanelContext& ctx, eng::Node* area, float cellWidth, float cellHeight,
                       std::string layout, std::string itemName, Fill fill) {
    ctx_ = &ctx;
    layout_ = std::move(layout);
    itemName_ = std::move(itemName);
    cellHeight_ = cellHeight;
    fill_ = std::move(fill);
    // Created before the area is checked, so setCount has a config to write to even when no list
    // is built.
    config_ = std::make_shared<TableViewConfig>(TableViewConfig{
        .CELL_WIDTH = cellWidth, .CELL_HEIGHT = cellHeight, .CELL_NUM = 0, .SROLL_BAR_SIZE = 0});
    if (!area) return;
    config_->TABLE_VIEW_WIDTH = area->getContentSize().width;
    config_->TABLE_VIEW_HEIGHT = area->getContentSize().height;
    list_ = TableViewWithBar::create(
        WidgetEnv::of(ctx), TableViewWithBar::Params{.TableViewConfig = config_,
                                                     .parent = area,
                                                     .refreshcell =
                                                         [this](eng::TableViewCell& cell, int index) {
                                                             // The callback captures this, so the OptionList must
                                                             // stay at its address while the table can refresh
                                                             // cells. A cell whose item could not be made is left
                                                             // unfilled.
                                                             if (eng::Node* made = item(cell))
                                                                 fill_(*made, index);
                                                         },
                                                     .direction = eng::ScrollDirection::Vertical,
                                                     .isBounce = false});
}

eng::Node* OptionList::item(eng::TableViewCell& cell) {
    // A reused cell already holds its item under this name, so the layout is loaded once per cell;
    // the root is renamed below so that this lookup finds it.
    if (eng::Node* made = cell.getChildByName("item1")) return made;
    eng::LayoutLoad load = createWidget(ctx_->layouts, layout_);
    if (!load) {
        ctx_->error("option list: " + load.error);
        return nullptr;
    }
    if (!load.root->findChildByName(itemName_)) return nullptr;
    load.root->setName("item1");
    load.root->setPosition({0, 0});
    cell.addChild(load.root);
    return load.root.get();
}

void OptionList::reload(bool keepOffset) {
    if (!list_) return;
    list_->tableView()->reloadData(keepOffset ? eng::ReloadOffset::Keep : eng::ReloadOffset::Reset);
}

void OptionList::scrollDown(int rows) {
    if (!list_ || rows <= 0) return;
    AnimatedTableView* view = list_->tableView();
    eng::Vec2 at = view->getContentOffset();
    // With cells 40 high, 3 rows add 120 to the offset: -200 becomes -80, unless the table's
    // maximum is lower.
    at.y = std::min(at.y + static_cast<float>(rows) * cellHeight_, view->maxContainerOffset().y);
    view->setContentOffset(at);
}

eng::Node* OptionList::itemAt(int index) const {
    if (!list_) return nullptr;
    // Rows count from 1 here but table cells from 0, so itemAt(1) reads cell 0; callers must not
    // pass 0.
    eng::TableViewCell* cell = list_->tableView()->cellAtIndex(static_cast<size_t>(index - 1));
    return cell ? cell->getChildByName("item1") : nullptr;
}

void OptionList::release() {
    if (list_) list_->removeFromParent();
    list_.reset();
}

}  // namespace zq::profile
