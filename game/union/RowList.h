#pragma once
// A vertical list of rows of one height over a layout's holder, cells made as they scroll into view: the
// union log and the union list draw through it, each with the bounce it pages on.

#include <functional>
#include <memory>

#include "game/ui/PanelContext.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {

struct RowList {
    TableViewConfigPtr config;
    std::shared_ptr<TableViewWithBar> list;
    float viewHeight = 0;
};

// `refresh` fills cell `index` (from 1). Nothing without a holder.
inline RowList makeRowList(const PanelContext& ctx, eng::Widget* holder, float rowHeight,
                           TableViewWithBar::RefreshCell refresh, std::function<void()> bounceToTop = {},
                           std::function<void()> bounceToBottom = {}) {
    RowList out;
    if (!holder) return out;
    const eng::Size view = holder->getContentSize();
    out.viewHeight = view.height;
    out.config = std::make_shared<TableViewConfig>(TableViewConfig{.TABLE_VIEW_WIDTH = view.width,
                                                                   .TABLE_VIEW_HEIGHT = view.height,
                                                                   .CELL_WIDTH = view.width,
                                                                   .CELL_HEIGHT = rowHeight});
    out.list =
        TableViewWithBar::create(WidgetEnv::of(ctx), {.TableViewConfig = out.config,
                                                      .parent = holder,
                                                      .refreshcell = std::move(refresh),
                                                      .direction = eng::ScrollDirection::Vertical,
                                                      .isBounce = true,
                                                      .bounceToTopCallback = std::move(bounceToTop),
                                                      .bounceToBottomCallback = std::move(bounceToBottom)});
    return out;
}

}  // namespace zq
