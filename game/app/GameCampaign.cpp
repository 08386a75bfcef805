/*
 * Connects the campaign, chat, mail and friends panels to one Game. Each function fills hook
 * structs with pointers into the Game and lambdas that query it when called, then hands them to
 * the register functions. Language, unlocks and unread mail are therefore read at the time of use,
 * and the hooks depend on the Game staying alive.
 */
#include "game/app/Game.h"
#include "game/app/GameBars.h"
#include "game/app/GameWiring.h"
#include "game/campaign/CampaignFeature.h"
#include "game/chat/ChatFeature.h"
#include "game/chat/MailFeature.h"
#include "game/config/HeroCfg.h"
#include "game/friends/FriendsFeature.h"
#include "game/friends/Mercenary.h"
#include "game/login/LoginFeature.h"
#include "game/rules/CampaignRules.h"
#include "game/rules/UnionRules.h"
#include "game/tutorial/TutorialService.h"

namespace zq {

void wireCampaign(Game& g) {
    auto hooks = std::make_shared<CampaignHooks>();
    auto tutorial = std::make_shared<GuideService>(g.guideLines, g.rules);
    hooks->chat = &g.chatMgr;
    // tutorial is a raw pointer to a service made here; keep shares its ownership, so the service
    // lasts as long as the hooks do.
    hooks->tutorial = tutorial.get();
    hooks->keep = tutorial;
    hooks->openPnl = [&g](std::string_view route, const Value& params) { g.router.openPnl(route, params); };
    hooks->isUnlock = [&g](int64_t funcType) { return g.funcs.isUnlock_FuncType(funcType); };
    hooks->clickFuncType = [&g](int64_t funcType) { g.funcs.clickFuncTypeButton(funcType); };
    hooks->chatLan = [&g] { return g.app.getChatLan(); };
    hooks->heroName = heroNameOf(g);
    hooks->friendNews = friendNewsOf(g);
    hooks->unreadMails = [&g] { return g.mailMgr.isUnreadMails(); };
    hooks->isJoinUnion = [&g] { return isJoinUnion(g.data); };
    registerCampaignPanels(g.panels, std::move(hooks));
}

}  // namespace zq

namespace zq {

void wireChatScreens(Game& g) {
    auto hooks = std::make_shared<ChatScreenHooks>();
    hooks->chat = &g.chatMgr;
    hooks->chatLan = [&g] { return g.app.getChatLan(); };
    // Chat and interface languages are separate values in GameApp, both set by initLan, so the two
    // hooks can give different codes.
    hooks->uiLan = [&g] { return g.app.getLan(); };
    hooks->deviceLang = [&g] { return g.platform.getSdkLangage(); };
    hooks->unionOpen = [&g] { return g.funcs.isUnlock_FuncType(num(FuncType::FuncType_Union)); };
    hooks->unionLockStage = [&g]() -> std::string {
        const auto* row = g.cfgMgr.get_t_kd_cfg_button_unlock_by(num(FuncType::FuncType_Union));
        // The text is empty both without a table row and with an Unlock of 0; otherwise it is what
        // getBlockNodeSeqno returns for Unlock.
        if (!row || row->Unlock == 0) return "";
        return getBlockNodeSeqno(g.rules, row->Unlock);
    };
    hooks->goUnion = [&g] { g.funcs.execStreetFuncEvent(FuncType::FuncType_Union); };
    hooks->goCampaign = [&g] { g.pnlMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_STREET)); };
    hooks->heroName = heroNameOf(g);
    hooks->apkVersion = [&g] { return g.platform.getAPKVerName(); };
    hooks->copyToClipboard = [&g](const std::string& text) { g.platform.copyToClipboard(text); };
    hooks->bornServer = [&g] { return g.data.get("user", "born_srvr").asInt(0); };
    registerChatPanels(g.panels, std::move(hooks));
    auto mail = std::make_shared<MailScreenHooks>();
    mail->mail = &g.mailMgr;
    mail->communityUrl = [&g] { return ProfileLinks::community(&g.runtime.settings(), 1); };
    mail->openUrl = [&g](const std::string& url) { g.platform.platformURL(url); };
    registerMailPanels(g.panels, std::move(mail));
    auto friends = std::make_shared<FriendsHooks>();
    friends->chat = &g.chatMgr;
    friends->unionMgr = &g.unionMgr;
    friends->dots = &g.states.get<MercenaryDots>();
    auto settings = std::make_shared<UserDefaultSettings>(g.runtime.userDefault);
    // The lambda's copy of the shared pointer keeps the settings object alive; callers get a plain
    // pointer, usable only while this hook exists.
    friends->settings = [settings] { return settings.get(); };
    friends->isUnlock = [&g](int64_t funcType) { return g.funcs.isUnlock_FuncType(funcType); };
    // The panels only trigger the check: its result is discarded and the callback passed in does
    // nothing.
    friends->checkGuideLine = [&g](int64_t line, int64_t order) {
        (void)g.guideLines.checkGuideLine(g.rules, line, order, [] {});
    };
    registerFriendsPanels(g.panels, std::move(friends));
}

}  // namespace zq
