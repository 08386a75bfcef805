/*
 * Drives a table of tiles by index: init binds one widget per tile, and refreshes and taps reach
 * tile and widget through the same position. onEnter paints the tiles and registers the refresh
 * under refreshKey_, so init has to run before it. Locks and dots are worked out anew on each
 * refresh, not stored.
 */
#include "game/city/MenuLayerBase.h"

#include "game/city/FuncDispatch.h"
#include "game/core/keys/CityKeys.h"
#include "game/rules/FuncUnlock.h"
#include "game/tutorial/GuideLines.h"
#include "game/ui/CellEnv.h"

namespace zq {

MenuLayerBase::MenuLayerBase(PanelContext& ctx, std::shared_ptr<const CampHubHooks> hooks,
                             std::vector<Tile> tiles, std::vector<Guide> guides, std::string refreshKey)
    : Panel(ctx),
      hooks_(std::move(hooks)),
      tiles_(std::move(tiles)),
      guides_(std::move(guides)),
      refreshKey_(std::move(refreshKey)) {}

void MenuLayerBase::init() {
    for (size_t i = 0; i < tiles_.size(); ++i) {
        eng::Widget* w = bind<eng::Widget>(tiles_[i].name);
        // A widget that was not found is stored as null too, which keeps widgets_ in step with
        // tiles_; the refreshes skip it.
        widgets_.push_back(w);
        onTap(
            w, [this, i] { tapTile(i); }, TouchParams{.scale = 0.1f});
    }
    onTap("imgShade", [this] { closeMenu(); });
    onTap("btnClose", [this] { closeMenu(); });
}

void MenuLayerBase::onEnter() {
    refreshUI();
    setHandler(refreshKey_, [this](const Value&) {
        // The call is virtual, so a derived menu's own refresh runs here.
        refreshUI();
        return Value();
    });
    if (hooks_->guideLines() && hooks_->rules())
        for (const Guide& g : guides_)
            hooks_->guideLines()->checkGuideLine(*hooks_->rules(), g.line, g.step, [] {});
}

void MenuLayerBase::closeMenu() {
    ctx().otherHandler.call(keys::refreshPointforAll);
    close();
}

bool MenuLayerBase::unlocked(FuncType func) const {
    // The dispatcher's answer comes first; without a dispatcher the rule is asked directly, and
    // with neither the tile counts as locked.
    if (hooks_->funcs()) return hooks_->funcs()->isUnlock_FuncType(num(func));
    return hooks_->rules() && isUnlock_FuncType(*hooks_->rules(), func);
}

void MenuLayerBase::refreshUI() {
    for (size_t i = 0; i < tiles_.size(); ++i) {
        eng::Widget* w = widgets_[i];
        if (!w) continue;
        const bool locked = !unlocked(tiles_[i].func);
        if (ctx().cells) ctx().cells->colors().turnGray(*w, locked);
        if (eng::Node* lock = w->findChildByName("imgLock")) lock->setVisible(locked);
    }
    refreshDots();
}

void MenuLayerBase::refreshDots() {
    for (size_t i = 0; i < tiles_.size(); ++i) {
        eng::Widget* w = widgets_[i];
        // A tile with dot off is passed over, so its imgRedPoint, if it has one, keeps the
        // visibility it had.
        if (!w || !tiles_[i].dot) continue;
        if (eng::Node* dot = w->findChildByName("imgRedPoint"))
            dot->setVisible(hooks_->tileDot(tiles_[i].func));
    }
}

void MenuLayerBase::tapTile(size_t index) {
    if (hooks_->funcs()) hooks_->funcs()->clickFuncTypeButton(tiles_[index].func);
}

}  // namespace zq
