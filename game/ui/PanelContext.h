#pragma once
// PanelContext: what a panel reaches of its game: the engine, the player's data, the shared tables, the
// panel manager and the neighbours' hooks. The Game builds one and hands it to every panel it builds; a
// test builds one over its own fixtures. Everything referenced outlives the panels.

#include <functional>
#include <string>
#include <string_view>

#include "engine/assets/LayoutReader.h"
#include "engine/core/Director.h"
#include "engine/ui/UiContext.h"
#include "game/config/CfgMgr.h"
#include "game/core/Define.h"
#include "game/core/GEvent.h"
#include "game/core/GSound.h"
#include "game/core/Lang.h"
#include "game/core/LogHook.h"
#include "game/core/OtherHandler.h"
#include "game/core/ReturnKeyGuard.h"
#include "game/data/dataMgr.h"
#include "game/data/globalListenMgr.h"
#include "game/net/NetUi.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/TouchFuncs.h"

namespace eng {
class FileUtils;
class SkeletonCache;
}  // namespace eng

namespace zq {

class AppUserDefault;
class CellEnv;
class ConfirmDialogs;
class GuideLines;
class NotEnoughTips;
class ProductPurchase;
class keyMgr;
class pnlMgr;
class refMgr;
class RuleContext;
struct GameApis;

// Services of subsystems above the screen layer, filled in by whoever owns them; an empty hook does
// nothing.
struct UiHooks {
    std::function<void()> restartSoft = {};
    // The shared dialogs and toasts (until the toolkit's own, the request layer's screens).
    std::function<void(ConfirmTipsParams)> showConfirmTips = {};
    std::function<void(ConfirmTips4Params)> showConfirmTips4 = {};
    std::function<void(const std::string& text, int type)> showToast = {};
    // The running scene's input mask (sceneMgr setMask): true adds one to its count, false clears it.
    std::function<void(bool on)> setMask = {};
    // The step after the level-up popup: a pending triggered offer, else the campaign map's refresh.
    std::function<void(const Value& params)> refreshGift = {};
};

struct PanelContext {
    eng::Director& director;
    const eng::LayoutReader& layouts;
    eng::UiContextPtr ui;  // the widgets' caches and text metrics; null: the headless defaults
    const Define& define;
    const TextLookup& text;
    dataMgr& data;
    globalListenMgr& listen;
    OtherHandler& otherHandler;
    GEvent& gevent;
    ReturnKeyGuard& returnKey;
    // Set by the panel manager built over this context.
    pnlMgr* panels = nullptr;
    keyMgr* keys = nullptr;
    GSound* sound = nullptr;
    const CfgMgr* cfg = nullptr;
    GameApis* apis = nullptr;
    // The game's feature rules (catalogue, store, server clock, push state) and the per-user settings;
    // null: a screen that needs them does without (logged by the screen).
    const RuleContext* rules = nullptr;
    AppUserDefault* userDefault = nullptr;
    // The game's tutorial driver, which the screens check their steps with; null: no step is ever due.
    GuideLines* guideLines = nullptr;
    UiHooks hooks = {};
    // A notched iPhone (screen adaptation); empty: never.
    std::function<bool()> isNeedAdaptTop = {};
    // The error hook: a fault of a screen (a missing layout, child or factory) reported once, named.
    std::function<void(std::string_view message)> reportError = {};
    LogHook log = {};
    // The toolkit's engine services; a step that needs a missing one is skipped (no animations attached,
    // no picture hit tests).
    eng::SkeletonCache* skeletons = nullptr;
    refMgr* refs = nullptr;
    const eng::FileUtils* files = nullptr;
    // What the standard cell fillers read (CellEnv.h); null: screens that fill no standard cells.
    CellEnv* cells = nullptr;
    // The shared confirm dialogs (ConfirmDialogs.h); null: none are shown.
    ConfirmDialogs* dialogs = nullptr;
    // The not-enough tips and the hero-capacity dialog (NotEnoughTips.h); null: none are shown.
    NotEnoughTips* notEnough = nullptr;
    // Mall purchases (buyProduct, BuyProduct.h); null: nothing can be bought.
    ProductPurchase* purchase = nullptr;
    // The last press a button accepted: one for every button of the game.
    std::shared_ptr<PressInterval> press = std::make_shared<PressInterval>();

    std::string lan(std::string_view source) const { return text.lan(source); }
    // What the layout binding and the touch functions read of this context.
    BindEnv bindEnv() const { return BindEnv{.text = &text, .skeletons = skeletons, .log = log}; }
    TouchEnv touchEnv() const {
        return TouchEnv{.sound = sound,
                        .clock = &director.getClock(),
                        .press = press,
                        .define = &define,
                        .panels = panels,
                        .otherHandler = &otherHandler};
    }
    void error(std::string_view message) const {
        if (reportError) reportError(message);
    }
};

}  // namespace zq
