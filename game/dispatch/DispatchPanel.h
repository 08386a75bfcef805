#pragma once
// What the dispatch panels share: the rules of the game, toasts, labels, the callbacks of other screens,
// the lenders' names and the hooks.

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Text.h"
#include "game/data/RuleContext.h"
#include "game/dispatch/DispatchFeature.h"
#include "game/ui/Panel.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/widget/TableViewWithBar.h"

namespace zq {

class DispatchPanel : public Panel {
public:
    DispatchPanel(PanelContext& ctx, std::shared_ptr<const DispatchHooks> hooks)
        : Panel(ctx), hooks_(std::move(hooks)) {}

protected:
    const RuleContext* rules() const { return ctx().rules; }
    int64_t now() const { return rules() ? static_cast<int64_t>(rules()->now()) : 0; }
    void toast(std::string_view text) const {
        if (ctx().hooks.showToast) ctx().hooks.showToast(ctx().lan(text), 1);
    }
    void toastText(const std::string& text) const {
        if (ctx().hooks.showToast) ctx().hooks.showToast(text, 1);
    }
    void setText(std::string_view name, const std::string& text) const {
        if (auto* t = dynamic_cast<eng::Text*>(child(name))) t->setString(text);
    }
    static void setTextIn(eng::Node& parent, std::string_view name, const std::string& text) {
        if (auto* t = dynamic_cast<eng::Text*>(parent.findChildByName(name))) t->setString(text);
    }
    static void showIn(eng::Node& parent, std::string_view name, bool on) {
        if (eng::Node* n = parent.findChildByName(name)) n->setVisible(on);
    }
    void callIfSet(std::string_view key, const Value& params = Value()) const {
        if (ctx().otherHandler.has(key)) ctx().otherHandler.call(key, params);
    }
    void openPanel(std::string_view name, const Value& params = Value()) const {
        if (ctx().panels) ctx().panels->open(name, PanelParams(params));
    }
    void route(std::string_view name, const Value& params = Value()) const {
        if (hooks_->openPnl) hooks_->openPnl(name, params);
    }
    // A one-column list of rows of `rowHeight` under `holder`, whose cells `rowAt` makes.
    std::shared_ptr<TableViewWithBar> makeRowList(
        eng::Widget& holder, TableViewConfigPtr& config, eng::Size view, float rowHeight,
        std::function<eng::TableViewCellPtr(AnimatedTableView&, int)> rowAt);
    // The row cell at a list index: a freed one again, or a new one holding the child `root` of the layout,
    // `wire` run on it once. The row widget, or null when the layout lacks it.
    eng::Widget* rowCell(AnimatedTableView& view, eng::TableViewCellPtr& cell, std::string_view layout,
                         std::string_view root, const std::function<void(eng::Widget&)>& wire);
    // Labels <prefix>1 to 4: the qualities the level unlocks, each named in its colour; the rest hidden.
    void fillQualityColumn(std::string_view prefix, int64_t level) const;
    // The display name of a friend or union member, the new-player name when unknown or empty.
    std::string lenderName(int64_t userId) const;

    std::shared_ptr<const DispatchHooks> hooks_;
};

}  // namespace zq
