/*
 * Builds three sets of callbacks, for the campaign rules, the function dispatcher and the task
 * jumps, so that those parts can open panels, send requests and show toasts without knowing the
 * Game. The lambdas hold a reference to the Game and pick the manager they need when they run, so
 * a set can be made before the managers or the wiring are ready. None of the sets may be used
 * after the Game is destroyed.
 */
#include "game/app/GameRules.h"

#include "game/app/Game.h"
#include "game/app/GameWiring.h"
#include "game/rules/UnionRules.h"
#include "game/shop/ShopOpen.h"
#include "game/tutorial/GuideTips.h"

namespace zq {

// Makes a small bundle of callbacks that is cheap to build on the spot, as the attack button of
// the task jumps does for every press.
CampaignUi campaignUiOf(Game& game) {
    return CampaignUi{
        .openPanel = [&game](std::string_view panel,
                             Value params) { game.pnlMgr.open(panel, PanelParams(std::move(params))); },
        .toast =
            [&game](const std::string& text) {
                // The toast screen comes from the network layer, so it can be absent in two ways:
                // no wiring yet, or wiring whose toast callback is empty. Both are tested, because
                // calling an empty std::function throws; the text then goes to the log instead of
                // being lost.
                GameWiring* wiring = game.wiring();
                if (wiring && wiring->net().noticeApi.context().screens.toast)
                    wiring->net().noticeApi.context().screens.toast(text, 1);
                else
                    game.runtime.log.info("toast: %s", text);
            },
        .callHandler = [&game](std::string_view key) { game.runtime.otherHandler.call(key); },
    };
}

FuncDispatchHooks funcDispatchHooksOf(Game& game) {
    return FuncDispatchHooks{
        // A function whose screen is not built yet opens nothing and says so, as the router's routes do.
        .openPanel =
            [&game](std::string_view panel, const Value& params) {
                // Asks for the panel's factory before opening, so the dispatcher can be given
                // function types whose panel is not registered. The route hook below has no such
                // test and leaves the matter to the router.
                if (!game.pnlMgr.factories().find(panel)) {
                    game.runtime.log.info("function screen %s is not built yet", std::string(panel));
                    return;
                }
                game.pnlMgr.open(panel, PanelParams(params));
            },
        .openPnl = [&game](std::string_view route,
                           const Value& params) { game.router.openPnl(route, params); },
        .openShop = [&game](ShopType shop) { openShop(game.rules, game.apis, game.pnlMgr, shop); },
        .playBgm = [&game](std::string_view track) { game.gsound.playBgm(Value(std::string(track)), false); },
        .playEffect =
            [&game](std::string_view effect) { game.gsound.playEffect(Value(std::string(effect))); },
        .closeGuideTips = [&game] { closeGuideTips(&game.guideLines, game.sceneMgr.get()); },
        .centerToast = [&game](const std::string& text) { game.tipsMgr.open(text, 1); },
        .leaderBoardSummary =
            [&game](std::function<void(const Value&)> onOk) {
                // The caller's callback is moved into the reply handler, which keeps it alive
                // until the answer arrives. It receives a table in the failure case too, so it
                // needs no separate error path.
                game.apis.UserApi.LeaderBoardAction(
                    [onOk = std::move(onOk)](const RpcRet& ret, const Value& body) {
                        // A failed overview still opens the hub, every tile vacant.
                        onOk(ret.retcode == WCODE::OK ? body : Value::newTable());
                    },
                    1);
            },
    };
}

// Connects the task jumps to the dispatcher, the panel manager, the router and the union requests.
// The environment also carries a plain pointer to the Game's jump table, so rows appended to that
// table later are visible through an environment made earlier.
TaskJumpEnv taskJumpEnvOf(Game& game) {
    // Adapts a jump's answer callback to the form the request client calls. A reply with retcode
    // OK becomes a(true, body) and any other becomes a(false, body); the body is passed on in both
    // cases, so the callback must check the flag before trusting it. The adapter captures nothing,
    // and the hooks below take a copy, so it can be used after this function returns.
    auto answer = [](TaskJumpEnv::Answer a) {
        return
            [a = std::move(a)](const RpcRet& ret, const Value& body) { a(ret.retcode == WCODE::OK, body); };
    };
    return TaskJumpEnv{
        .isUnlock_FuncType = [&game](int64_t f) { return game.funcs.isUnlock_FuncType(f); },
        .showFuncTypeUnlockTips = [&game](int64_t f) { game.funcs.showFuncTypeUnlockTips(f); },
        .clickFuncTypeButton = [&game](int64_t f) { game.funcs.clickFuncTypeButton(f); },
        .execStreetFuncEvent = [&game](int64_t f) { game.funcs.execStreetFuncEvent(f); },
        .showLayerByBottomTag =
            [&game](int tag, const Value& params) {
                game.pnlMgr.showLayerByBottomTag(tag, PanelParams(params));
            },
        .openPanel = [&game](std::string_view panel,
                             const Value& params) { game.pnlMgr.open(panel, PanelParams(params)); },
        .openPnl = [&game](std::string_view route,
                           const Value& params) { game.router.openPnl(route, params); },
        .attackButton = [&game] { execBlockBottomButtonEvent(game.rules, campaignUiOf(game), 2); },
        .openUnionShop = [&game] { openShop(game.rules, game.apis, game.pnlMgr, ShopType::ShopTypeUnion); },
        .isJoinUnion = [&game] { return isJoinUnion(game.data); },
        .getAllyDetail =
            [&game, answer](TaskJumpEnv::Answer a) {
                // The union requests answer later, through the adapter; the jump continues in its
                // callback, not after this call.
                game.apis.UnionApi.getAllyDetail(answer(std::move(a)));
            },
        .recommendedUnions =
            [&game, answer](TaskJumpEnv::Answer a) { game.apis.UnionApi.AllyList(answer(std::move(a)), 0); },
        .callHook = [&game](std::string_view key) { game.runtime.otherHandler.call(key); },
        .log = [&game](const std::string& line) { game.runtime.log.info("%s", line); },
        .table = &game.taskJumps,
    };
}

}  // namespace zq
