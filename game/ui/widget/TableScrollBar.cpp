/*
 * Builds a thumb and a track from a layout and redraws the thumb from the shared list record and
 * the table's content offset. onScrolled drives it: it refreshes the content totals, decides on
 * visibility, measures how far the content is pulled past an end, and passes that to the length
 * and place formulas. The table is held weakly, so the bar does not keep it alive.
 */
#include "game/ui/widget/TableScrollBar.h"

#include <algorithm>
#include <cmath>

#include "game/ui/ResLoaders.h"

namespace zq {

std::shared_ptr<TableScrollBar> TableScrollBar::create(Params params) {
    if (!params.TableViewConfig || !params.layouts) return nullptr;
    auto bar = std::make_shared<TableScrollBar>();
    eng::LayoutLoad load = createWidget(*params.layouts, "scroll");
    eng::NodePtr root = load.root;
    if (!root) {
        // Without its layout the bar still works, with two bare boxes.
        root = eng::Layout::create();
        for (const char* name : {"imgBg", "imgBar"}) {
            auto part = eng::Layout::create();
            part->setName(name);
            part->setAnchorPoint({0.5f, 0});
            root->addChild(part);
        }
    }
    bar->addChild(root);
    // The bar itself is passed in, so the root has to be its child before this call.
    iterChild(bar->fields_, *bar);
    bar->imgBar_ = bar->fields_.get("imgBar");
    bar->imgBg_ = bar->fields_.get("imgBg");

    bar->direction_ = params.direction;
    bar->tableView_ = params.tableView;
    bar->config_ = params.TableViewConfig;
    const TableViewConfig& c = *bar->config_;
    const float size = c.SROLL_BAR_SIZE.value_or(0);
    if (bar->vertical()) {
        // A view 600 wide and a bar size of 20 put the bar at x = 590, half its size in from the
        // right edge.
        bar->setPosition(c.TABLE_VIEW_WIDTH.value_or(0) - size / 2, 0);
    } else {
        bar->setPosition(0, size / 2);
        if (bar->imgBar_) bar->imgBar_->setRotation(90);
        if (bar->imgBg_) bar->imgBg_->setRotation(90);
    }
    if (params.parent) params.parent->addChild(bar);
    bar->updateData();
    bar->onScrolled();
    return bar;
}

void TableScrollBar::updateData() {
    const TableViewConfig& c = *config_;
    const float cells = static_cast<float>(c.CELL_NUM.value_or(0));
    auto total = [cells](const std::optional<float>& all, const std::optional<float>& cell) {
        // A given total above 0 wins; otherwise 12 cells of 80 make 960, and with no cell size the
        // total is 0.
        if (all && *all > 0) return *all;
        if (cell) return cells * *cell;
        return 0.0f;
    };
    allCellWidth_ = total(c.ALL_CELL_WIDTH, c.CELL_WIDTH);
    allCellHeight_ = total(c.ALL_CELL_HEIGHT, c.CELL_HEIGHT);
}

float TableScrollBar::calculateLength(float v, float t, float e) const {
    // A view of 600 over content of 1200 gives 560 x 600 / 1200 = 280; pulled 60 past an end, the
    // divisor grows to 2400 and the thumb shrinks to 140.
    return std::fabs(v - 2 * kMargin) * v / (t + kShrink * std::fabs(e));
}

float TableScrollBar::calculatePosition(float v, float t, float e, float o, float length) const {
    const float denominator = t - v + std::fabs(e);
    // The divisor is 0 when content and view are equally long and nothing is pulled. For the 280
    // thumb above, an offset of -300 gives ratio 0.5 and place 280 x 0.5 + 20 = 160.
    float r = denominator == 0 ? 0 : std::clamp(-o / denominator, 0.0f, 1.0f);
    return (v - length - 2 * kMargin) * r + kMargin;
}

void TableScrollBar::updateLength(float length) {
    if (imgBar_) imgBar_->setContentSize({kThumbThickness, length});
}

void TableScrollBar::onScrolled() {
    updateData();
    const TableViewConfig& c = *config_;
    const float t = vertical() ? allCellHeight_ : allCellWidth_;
    const float v = (vertical() ? c.TABLE_VIEW_HEIGHT : c.TABLE_VIEW_WIDTH).value_or(0);
    // Content exactly as long as the view keeps the bar visible.
    if (v > t || c.CELL_NUM.value_or(0) <= 0) {
        setVisible(false);
        return;
    }
    setVisible(true);
    float o = 0;
    if (auto table = tableView_.lock()) {
        const eng::Vec2 offset = table->getContentOffset();
        o = vertical() ? offset.y : offset.x;
    }
    float e = 0;
    if (o > 0) {
        // The sign does not matter, as both formulas take the absolute value.
        e = -o;
    } else if (std::fabs(o) > t - v) {
        e = std::fabs(o) - (t - v);
    }
    const float length = calculateLength(v, t, e);
    const float place = calculatePosition(v, t, e, o, length);
    updateLength(length);
    if (imgBar_) imgBar_->setPosition(vertical() ? eng::Vec2{0, place} : eng::Vec2{place, 0});
}

void TableScrollBar::setTableViewConfig(TableViewConfigPtr config) {
    // Null keeps the present record, so the call then only sizes the track again.
    if (config) config_ = std::move(config);
    if (!imgBg_) return;
    const TableViewConfig& c = *config_;
    if (vertical()) {
        imgBg_->setContentSize({kTrackThickness, c.TABLE_VIEW_HEIGHT.value_or(0) - 2 * kMargin});
        imgBg_->setPosition(0, kMargin);
    } else {
        imgBg_->setContentSize({kTrackThickness, c.TABLE_VIEW_WIDTH.value_or(0) - 2 * kMargin});
        imgBg_->setPosition(kMargin, 0);
    }
}

}  // namespace zq
