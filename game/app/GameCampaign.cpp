#include "game/app/Game.h"
#include "game/app/GameBars.h"
#include "game/campaign/CampaignFeature.h"
#include "game/config/HeroCfg.h"
#include "game/friends/Mercenary.h"
#include "game/tutorial/TutorialService.h"
#include "game/union/UnionRules.h"

namespace zq {

void wireCampaign(Game& g) {
    auto hooks = std::make_shared<CampaignHooks>();
    auto tutorial = std::make_shared<GuideService>(g.guideLines, g.rules);
    hooks->chat = &g.chatMgr;
    hooks->tutorial = tutorial.get();
    hooks->keep = tutorial;
    hooks->openPnl = [&g](std::string_view route, const Value& params) { g.router.openPnl(route, params); };
    hooks->isUnlock = [&g](int64_t funcType) { return g.funcs.isUnlock_FuncType(funcType); };
    hooks->clickFuncType = [&g](int64_t funcType) { g.funcs.clickFuncTypeButton(funcType); };
    hooks->chatLan = [&g] { return g.app.getChatLan(); };
    hooks->heroName = heroNameOf(g);
    hooks->friendNews = friendNewsOf(g);
    hooks->unreadMails = [&g] { return g.mailBox.isUnreadMails(); };
    hooks->isJoinUnion = [&g] { return isJoinUnion(g.data); };
    registerCampaignPanels(g.panels, std::move(hooks));
}

}  // namespace zq
