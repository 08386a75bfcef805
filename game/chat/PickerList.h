#pragma once
// The vertical list the two pickers over chat draw their rows in: rows of their own heights, built on
// demand; a reload keeps the rows in view where they were (or shows the top), and a redraw in place keeps
// the offset.

#include <memory>
#include <utility>
#include <vector>

#include "game/ui/PanelRows.h"
#include "game/ui/TableOffsets.h"

namespace zq {

class PickerList {
public:
    // The pickers' list width and the heights of their section headers and player rows.
    static constexpr float kWidth = 660;
    static constexpr float kHeaderHeight = 80;
    static constexpr float kPlayerHeight = 120;

    void ensure(const PanelContext& ctx, eng::Widget* holder, float width,
                TableViewWithBar::CellProducer producer) {
        if (list_ || !holder) return;
        width_ = width;
        config_ = std::make_shared<TableViewConfig>(
            TableViewConfig{.TABLE_VIEW_WIDTH = width,
                            .TABLE_VIEW_HEIGHT = holder->getContentSize().height,
                            .CELL_WIDTH = width,
                            .CELL_HEIGHT = 100});
        list_ = rows::verticalList(ctx, holder, config_, std::move(producer),
                                   [this](AnimatedTableView&, int idx) {
                                       const size_t i = static_cast<size_t>(idx);
                                       return eng::Size{width_, i < heights_.size() ? heights_[i] : 0.f};
                                   });
    }

    void reload(std::vector<float> heights, bool top) {
        heights_ = std::move(heights);
        float total = 0;
        for (float h : heights_) total += h;
        if (!list_ || !config_) return;
        AnimatedTableView* view = list_->tableView();
        const float before = view->getContentOffset().y;
        config_->CELL_NUM = static_cast<int>(heights_.size());
        config_->ALL_CELL_HEIGHT = total;
        view->reloadData();
        const float viewH = config_->TABLE_VIEW_HEIGHT.value_or(0);
        view->setContentOffset({0, top ? viewH - total : keepPlaceOffset(before, lastTotal_, total, viewH)});
        lastTotal_ = total;
    }

    void redrawInPlace() {
        if (!list_) return;
        AnimatedTableView* view = list_->tableView();
        const eng::Vec2 at = view->getContentOffset();
        view->reloadData();
        view->setContentOffset(at);
    }

    // The next ensure builds a new list.
    void drop() {
        list_.reset();
        config_.reset();
        lastTotal_ = 0;
    }

private:
    float width_ = 0;
    TableViewConfigPtr config_;
    std::shared_ptr<TableViewWithBar> list_;
    std::vector<float> heights_;
    float lastTotal_ = 0;
};

}  // namespace zq
