#include "game/app/GameRules.h"

#include "game/app/Game.h"
#include "game/app/GameWiring.h"
#include "game/shop/ShopOpen.h"
#include "game/tutorial/GuideTips.h"

namespace zq {

FuncDispatchHooks funcDispatchHooksOf(Game& game) {
    return FuncDispatchHooks{
        // A function whose screen is not built yet opens nothing and says so, as the router's routes do.
        .openPanel =
            [&game](std::string_view panel, const Value& params) {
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
                game.apis.UserApi.LeaderBoardAction(
                    [onOk = std::move(onOk)](const RpcRet& ret, const Value& body) {
                        // A failed overview still opens the hub, every tile vacant.
                        onOk(ret.retcode == WCODE::OK ? body : Value::newTable());
                    },
                    1);
            },
    };
}

}  // namespace zq
