#include "game/app/GameBattle.h"
#include "game/app/Game.h"
#include "game/battle/BattleManager.h"
#include "game/data/DataViews.h"
#include "game/tutorial/TutorialService.h"

namespace zq {

void wireBattle(Game& g) {
    auto tutorial = std::make_shared<GuideService>(g.guideLines, g.rules);
    BattleMgrEnv env{
        .scheduler = &g.host.director.getScheduler(),
        .settings = &g.runtime.userDefault,
        .shared = &g.runtime.userDefault.store(),
        .tutorial = tutorial.get(),
        .skeletons = &g.skeletons,
        .otherHandler = &g.runtime.otherHandler,
        .openPanel = [&g](std::string_view name,
                          const Value& params) { g.pnlMgr.open(name, PanelParams(params)); },
        .myUserId = [&g] { return getUserId(g.data); },
        .removeUnusedTextures = {},
        .makeCard = {},
        .log = g.runtime.log.hook(),
    };
    auto mgr = std::shared_ptr<BattleManager>(new BattleManager(std::move(env)),
                                              [tutorial](BattleManager* m) { delete m; });
    // A soft restart leaves no fight playing and no in-battle mark behind.
    g.hooks.battleSetRelease = [&g, mgr] {
        mgr->setRelease();
        g.battle.setInBattle(false);
    };
    g.hooks.battleIsEnd = [mgr] { return mgr->isEnd(); };
    g.hooks.battleOnReturnEx = [mgr] { mgr->onReturnEx(); };
}

}  // namespace zq
