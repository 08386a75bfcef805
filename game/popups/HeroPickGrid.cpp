/*
 * Shows a scrolling list of hero heads, several to a row, and reports taps by entry number. create
 * builds the list once, and a reload after it sets the row count and makes the table ask fillRow
 * for its rows. fillRow gets each head from headAt_, whether the heads came as a vector or as a
 * function, and reuses the slots a cell already has. The table and the tap callbacks hold the grid
 * by plain pointer, so it must stay in place while they can run.
 */
#include "game/popups/HeroPickGrid.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/ui/CellEnv.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/TableOffsets.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/widget/WidgetEnv.h"

namespace zq {

HeroPickGrid::HeroPickGrid(PanelContext& ctx, TapFn tap) : HeroPickGrid(ctx, std::move(tap), Style{}) {}

HeroPickGrid::HeroPickGrid(PanelContext& ctx, TapFn tap, Style style)
    : ctx_(ctx), tap_(std::move(tap)), style_(style), cell_(std::string(style.layout)) {}

void HeroPickGrid::create(eng::Node& area, float width, float viewHeight) {
    if (list_) return;
    width_ = width;
    // config_ is shared with the list, so reload can change the row count in it later. CELL_NUM is
    // not set here, which is why a reload has to follow.
    config_ = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = width,
                                                                .TABLE_VIEW_HEIGHT = viewHeight,
                                                                .CELL_WIDTH = width,
                                                                .CELL_HEIGHT = style_.rowHeight,
                                                                .NUM = style_.columns,
                                                                .SROLL_BAR_SIZE = 0});
    list_ = TableViewWithBar::create(
        WidgetEnv::of(ctx_),
        TableViewWithBar::Params{
            .TableViewConfig = config_,
            .parent = &area,
            .refreshcell = [this](eng::TableViewCell& cell, int index) { fillRow(cell, index); },
            .direction = eng::ScrollDirection::Vertical});
}

void HeroPickGrid::reload(std::vector<HeadParams> heads, bool keepOffset) {
    heads_ = std::move(heads);
    const size_t count = heads_.size();
    // The function reads heads_ when a row is filled, not now, so heads_ must stay as it is until
    // the next reload. Entry number 1 is heads_[0].
    reload(
        count, [this](int number) { return heads_[static_cast<size_t>(number - 1)]; }, keepOffset);
}

void HeroPickGrid::reload(size_t count, HeadFn headAt, bool keepOffset) {
    count_ = count;
    headAt_ = std::move(headAt);
    // Before create there is neither a list nor a config_; the count and the source are kept, but
    // no row count is worked out.
    if (!list_) return;
    AnimatedTableView* view = list_->tableView();
    // Read before reloadData, so the old offset is known whatever the reload does to it.
    const float before = view->getContentOffset().y;
    const size_t columns = static_cast<size_t>(std::max(1, style_.columns));
    // Rounds up so that a last, partly filled row counts: 11 heads in 5 columns give (11 + 4) / 5
    // = 3 rows.
    config_->CELL_NUM = static_cast<int>((count_ + columns - 1) / columns);
    config_->ITEM_MAX_TAG = static_cast<int>(count_);
    view->reloadData();
    if (keepOffset)
        view->setContentOffset({0, getTableViewMinAndMaxOffestY(*config_, ctx_.log).clamp(before)});
}

// count_ and the row count stay, so the same slots are filled again, now with gid 0. headAt_ has
// to be replaced before reloadData, since the function set by the vector reload would index the
// emptied heads_.
void HeroPickGrid::clear() {
    heads_.clear();
    headAt_ = [](int) { return HeadParams{.gid = 0}; };
    if (list_) list_->tableView()->reloadData();
}

void HeroPickGrid::fillRow(eng::TableViewCell& cell, int index) {
    // list_ is still null if a row is filled while TableViewWithBar::create is running, as it is
    // assigned only when that returns.
    if (AnimatedTableView* view = list_ ? list_->tableView() : nullptr) view->widenRange(index);
    const CellEnv* env = ctx_.cells;
    const int columns = std::max(1, style_.columns);
    // A list of a single short row stands in the middle of its width, not in its left corner.
    const int shown = std::min(columns, static_cast<int>(count_));
    // Half the width of the missing slots. With 3 heads in 5 columns and a width of 720 the shift
    // is 720 * 2 / 10 = 144, which puts the centres at 216, 360 and 504.
    const float shift = count_ < static_cast<size_t>(columns)
                            ? width_ * static_cast<float>(columns - shown) / (2.f * columns)
                            : 0.f;
    for (int k = 1; k <= columns; ++k) {
        const std::string name = "item" + std::to_string(k);
        // Rows and slots both count from 1: row 2, slot 3 of 5 columns is entry 8.
        const int number = (index - 1) * columns + k;
        eng::Node* slot = cell.getChildByName(name);
        if (!slot) {
            eng::LayoutLoad load = cell_.make(ctx_.layouts);
            if (!load) {
                // A layout that fails to load ends the row here, without onRowFilled. The slot has
                // no child under its name yet, so the next fill tries again.
                ctx_.error(fmt::format("HeroPickGrid: {}", load.error));
                return;
            }
            load.root->setName(name);
            load.root->setAnchorPoint({0.5f, 0.5f});
            load.root->setScale(style_.scale);
            cell.addChild(load.root);
            slot = load.root.get();
            if (auto* head = dynamic_cast<eng::Widget*>(slot->findChildByName(style_.cell))) {
                head->setTouchEnabled(true);
                // Set once, when the slot is made. The pointer to the root is weak because the
                // root holds the head and the head its callback; a strong one would keep all of
                // them alive in a circle.
                cellTouch(
                    head,
                    [this, weak = std::weak_ptr<eng::Node>(load.root)](eng::Widget&) {
                        auto s = weak.lock();
                        if (!s || !list_ || !list_->tableView()->isTouchEnabled()) return;
                        // The number comes from the tag at the time of the tap, because a reused
                        // cell stands for another row by then. The check against count_ drops a
                        // tap on a slot past the end of a list that has shrunk.
                        const int tapped = s->getTag();
                        if (tapped >= 1 && static_cast<size_t>(tapped) <= count_ && tap_) tap_(tapped);
                    },
                    {}, ctx_.touchEnv());
            }
        }
        slot->setTag(number);
        slot->setPosition(width_ * static_cast<float>(2 * k - 1) / static_cast<float>(2 * columns) + shift,
                          style_.rowHeight / 2);
        // Hidden rather than removed, so a cell reused for a fuller row finds its slots again.
        if (number > static_cast<int>(count_) || !headAt_) {
            slot->setVisible(false);
            continue;
        }
        slot->setVisible(true);
        if (env) style_.fill(*env, slot->findChildByName(style_.cell), headAt_(number));
    }
    if (onRowFilled) onRowFilled(index, cell);
}

}  // namespace zq
