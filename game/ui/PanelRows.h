#pragma once
// What panels drawing rows share: a row template inside a list cell (built once per cell and reused), texts
// and visibility by child name, a head cell placed into its holder, and the list record of a vertical list.

#include <string>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/PanelContext.h"
#include "game/ui/ResLoaders.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq::rows {

inline eng::Widget* widgetIn(eng::Node* root, std::string_view name) {
    return root ? dynamic_cast<eng::Widget*>(root->findChildByName(name)) : nullptr;
}
inline void setText(eng::Node* root, std::string_view name, const std::string& text) {
    if (auto* t = root ? dynamic_cast<eng::Text*>(root->findChildByName(name)) : nullptr) t->setString(text);
}
inline void show(eng::Node* root, std::string_view name, bool on) {
    if (eng::Node* n = root ? root->findChildByName(name) : nullptr) n->setVisible(on);
}

// A row made from a template takes the texts of the player's language, as a panel's own layout does.
inline void bindRow(const PanelContext& ctx, eng::Node& row) {
    BoundChildren bound;
    iterChild(bound, row, ctx.bindEnv());
}

// The row `child` of `layout`, moved into the cell the first time; later calls find it again.
inline eng::Widget* rowIn(const PanelContext& ctx, eng::Node& cell, std::string_view layout, std::string_view child,
                          bool* made = nullptr) {
    if (made) *made = false;
    if (auto* row = dynamic_cast<eng::Widget*>(cell.getChildByName(child))) return row;
    eng::LayoutLoad load = createWidget(ctx.layouts, layout);
    if (!load) return nullptr;
    auto* row = dynamic_cast<eng::Widget*>(load.root->findChildByName(child));
    if (!row) return nullptr;
    auto keep = row->shared_from_this();
    row->removeFromParent(false);
    row->setAnchorPoint({0, 0});
    row->setPosition(0, 0);
    cell.addChild(keep);
    bindRow(ctx, *row);
    if (made) *made = true;
    return row;
}

// A template cell ("headBag01" / "pnl01_headBag01" and the like) centred in its holder, made once.
inline eng::Node* placeIn(const PanelContext& ctx, eng::Node* holder, std::string_view layout,
                          std::string_view cellName) {
    return placeWidgetOnce(ctx.layouts, holder, layout, cellName);
}

// A vertical list over `holder`, one cell per row of the record's sizes.
inline std::shared_ptr<TableViewWithBar> verticalList(const PanelContext& ctx, eng::Node* holder,
                                                      const TableViewConfigPtr& config,
                                                      TableViewWithBar::CellProducer producer,
                                                      TableViewWithBar::CellSizeRule size = {}) {
    if (!holder) return nullptr;
    return TableViewWithBar::create(WidgetEnv::of(ctx), {.TableViewConfig = config,
                                                         .parent = holder,
                                                         .direction = eng::ScrollDirection::Vertical,
                                                         .isBounce = true,
                                                         .tableCellAtIndex = std::move(producer),
                                                         .tableCellSizeForIndex = std::move(size)});
}

}  // namespace zq::rows
