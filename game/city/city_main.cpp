// city_main: the city overlay, bottom page 1. It carries the shared bars (top, both corners, bottom) over
// the city map and stays open under every other page. It has no back-key step of its own.

#include "game/city/city_main.h"

#include "engine/core/Actions.h"
#include "engine/ui/Text.h"
#include "game/chat/ChatMgr.h"
#include "game/city/CampHub.h"
#include "game/city/CityFeature.h"
#include "game/city/CityTicker.h"
#include "game/city/CityEvents.h"
#include "game/city/FuncDispatch.h"
#include "game/core/Define.h"
#include "game/core/Language.h"
#include "game/core/keys/CityKeys.h"
#include "game/data/DataViews.h"
#include "game/net/api/GameApis.h"
#include "game/rules/LoginOffers.h"
#include "game/tutorial/GuideLines.h"
#include "game/ui/FeatureOffers.h"
#include "game/ui/PnlMgr.h"
#include "game/ui/ScreenBars.h"

namespace zq {

// The lookup runs on each call and nothing is cached, so a caller tests the result for null each
// time. Null comes back when there is no offers table or when find yields none.
const DeviceServices* CityOverlayHooks::device() const {
    return offers ? offers->find<DeviceServices>() : nullptr;
}

const PushTokens* CityOverlayHooks::pushTokens() const {
    return offers ? offers->find<PushTokens>() : nullptr;
}

namespace {

// One flash takes 0.6 + 1.0 + 0.6 = 2.2 seconds, and showLockMsg ignores further calls for that
// long.
constexpr float kLockMsgFade = 0.6f;
constexpr float kLockMsgHold = 1.0f;
constexpr int64_t kLockMsgText = 607001;
constexpr int kMaxMailCount = 99;

// The trigger lines the city page checks, in the order the first due one wins.
struct TriggerCheck {
    int64_t line;
    // The step handed to checkGuideLine. For the summon line, step 3 is tested and the callback
    // then runs step 4.
    int64_t tested;
    int64_t next;  // 0: the tested step runs at once when due, without an end callback
};
constexpr TriggerCheck kTriggerChecks[] = {
    {GUIDE_LINE_TRIGGER_SUMMON, 3, 4},         {GUIDE_LINE_TRIGGER_PILLAGE, 2, 3},
    {GUIDE_LINE_TRIGGER_TOWER, 2, 3},          {GUIDE_LINE_TRIGGER_UINON, 2, 3},
    {GUIDE_LINE_TRIGGER_ARENA, 2, 3},          {GUIDE_LINE_TRIGGER_CAMP, 2, 3},
    {GUIDE_LINE_TRIGGER_DISPATCH, 2, 3},       {GUIDE_LINE_TRIGGER_TURNTABLE_NOMAL, 2, 3},
    {GUIDE_LINE_TRIGGER_TRAIN, 2, 3},          {GUIDE_LINE_TRIGGER_RANK, 2, 3},
    {GUIDE_LINE_TRIGGER_TURNTABLE_HARD, 2, 3}, {GUIDE_LINE_TRIGGER_HERO_JIYINBUZU, 4, 0},
};

struct ChannelOption {
    // Must begin with a three-letter prefix, because init cuts three characters off to find the
    // label inside the button.
    const char* name;
    int chatIndex;
};
constexpr ChannelOption kOptions[] = {
    {"btnChatWorld", kChatChannelWorld},
    {"btnChatUnion", kChatChannelUnion},
    {"btnChatPrivate", kChatChannelPrivate},
    {"btnChatLan", kChatChannelLan},
};

constexpr const char* kCallbacks[] = {keys::refresh_city_chatSelectTab,
                                      keys::city_main_refreshGuideTask,
                                      keys::city_main_checkGuideLine,
                                      keys::show_Player_Up,
                                      keys::setGoogleFcm,
                                      keys::city_main_refreshRedPoint,
                                      keys::city_main_showMsg};

// A missing node and a node that is not a widget are both skipped, since dynamic_cast gives null
// for either. Callers can therefore pass lookup results straight in.
void setTouch(eng::Node* node, bool enabled) {
    if (auto* w = dynamic_cast<eng::Widget*>(node)) w->setTouchEnabled(enabled);
}

eng::Text* textOf(eng::Node* node) {
    return dynamic_cast<eng::Text*>(node);
}

}  // namespace

city_main::city_main(PanelContext& ctx, std::shared_ptr<const CityOverlayHooks> hooks)
    : BottomPage(ctx), hooks_(std::move(hooks)) {}

// Wires the buttons, chooses the starting chat channel and begins watching the user's level. The
// channel must be chosen before the first refreshChat, which draws from chat_index.
void city_main::init() {
    if (auto* bar = child("pnlLockMsg")) bar->setVisible(false);
    if (auto* cover = child("Panel_2")) cover->setVisible(false);

    onTap("btnFriend", [this] {
        if (hooks_->funcs) hooks_->funcs->clickFuncTypeButton(FuncType::FuncType_SocialFriend);
    });
    onTap("btnMail", [this] {
        if (hooks_->funcs) hooks_->funcs->clickFuncTypeButton(FuncType::FuncType_Mail);
    });
    onTap("pnlChatTouch", [this] {
        // The channel is looked up at the moment of the tap, so the chat opens on whatever the
        // ticker shows then. An index without a ticker channel opens nothing.
        if (const TickerChannel* c = tickerChannel(chat_index))
            ctx().panels->open("chat", PanelParams(Value::record({{"from", Value(c->chatFrom)}})));
    });
    onTap("btnChannel", [this] { toggleChannelBox(); });
    for (const ChannelOption& option : kOptions) {
        const int index = option.chatIndex;
        if (eng::Node* button = child(option.name)) {
            // "btnChatWorld" loses its first three characters and becomes "lblChatWorld", the
            // child that takes the channel's tag.
            if (auto* label = textOf(button->findChildByName(std::string("lbl") + (option.name + 3))))
                label->setString(tickerTag(ctx().text, index));
        }
        onTap(option.name, [this, index] {
            if (auto* box = child("pnlChannelBox")) box->setVisible(false);
            setChannel(index);
        });
    }
    bindCurrencyTips(*this, ctx());

    // Channel set-up: a player whose chat language has its own channel starts on it.
    const DeviceServices* device = hooks_->device();
    // With no device services the language channel is also shown and chosen; only a reported
    // kChatLanOther starts the player on the world channel and hides the language button.
    const bool lanChannel = !device || device->chatLan() != kChatLanOther;
    chat_index = lanChannel ? kChatChannelLan : kChatChannelWorld;
    if (auto* lan = child("btnChatLan")) {
        lan->setVisible(lanChannel);
    }
    // The box is 45 units shorter when the language button is hidden.
    if (auto* box = child("pnlChannelBox"))
        box->setContentSize(lanChannel ? eng::Size{91, 230} : eng::Size{91, 185});
    refreshChat();

    lockMsg_ = false;
    if (device) device->getUserInfo();
    levelUp_ = false;
    // The baseline is read before subscribing, because the callback compares each new value with
    // it.
    lastLevel_ = getUserLevel(ctx().data);
    levelSub_ =
        ctx().data.regIndex("user", KeyRef("usr_level"), [this](const Value& now, const Value&, KeyRef) {
            const int64_t level = now.asInt(lastLevel_);
            // Only a different level sets the flag: 12 to 13 sets it, a second write of 13 does
            // not. The flag then waits for showPlayerUp to consume it.
            if (level == lastLevel_) return;
            levelUp_ = true;
            lastLevel_ = level;
        });
}

// Puts the transient parts back to their hidden state, then registers the handlers through which
// other code reaches this page by key.
void city_main::onEnter() {
    guideEnabled_ = true;
    lockMsg_ = false;
    if (auto* bar = child("pnlLockMsg")) bar->setVisible(false);
    if (auto* box = child("pnlChannelBox")) box->setVisible(false);
    if (auto* strip = child("pnlGuideTask")) strip->setVisible(false);

    setHandler(keys::refresh_city_chatSelectTab, [this](const Value& index) {
        setChannel(static_cast<int>(index.asInt(chat_index)));
        return Value();
    });
    setHandler(keys::city_main_refreshGuideTask, [this](const Value&) {
        // The refresh does nothing but hide the strip, whatever value comes with the call.
        if (auto* strip = child("pnlGuideTask")) strip->setVisible(false);
        return Value();
    });
    setHandler(keys::city_main_checkGuideLine, [this](const Value&) {
        // The check is skipped while another page is the last one opened, since this overlay stays
        // open beneath it and would still receive the call.
        if (ctx().panels->getlastTag() == num(BottomTag::BOTTOM_TAG_CITY)) checkGuideLines();
        return Value();
    });
    setHandler(keys::show_Player_Up, [this](const Value& params) {
        showPlayerUp(params);
        return Value();
    });
    setHandler(keys::setGoogleFcm, [this](const Value&) {
        setGoogleFcm();
        return Value();
    });
    // Draws the dots once on entry; the handler set next serves later changes.
    refreshRedPoint();
    setHandler(keys::city_main_refreshRedPoint, [this](const Value&) {
        refreshRedPoint();
        return Value();
    });
    setHandler(keys::city_main_showMsg, [this](const Value&) {
        showMsg();
        return Value();
    });
    if (const DeviceServices* device = hooks_->device()) device->recordEvent("loading_3");
}

void city_main::onStart() {
    sendStartRequests();
}

void city_main::onExit() {
    lockMsg_ = false;
    // Gives up the level subscription taken in init, whose callback holds this.
    levelSub_ = Subscription();
}

void city_main::sendStartRequests() {
    GameApis* apis = ctx().apis;
    if (!apis) return;
    // Wraps a handler so that it goes through whileShown and runs only on an OK reply. On any
    // other code the reply is dropped and the stored data stays as it was.
    auto reply = [this](std::function<void(const Value&)> fn) {
        return whileShown([fn = std::move(fn)](const RpcRet& ret, const Value& msg) {
            if (ret.retcode == WCODE::OK) fn(msg);
        });
    };
    // Without a dispatcher each function counts as locked, so its request is not sent.
    auto unlocked = [this](FuncType type) {
        return hooks_->funcs && hooks_->funcs->isUnlock_FuncType(num(type));
    };
    // The other features' requests go between the chat manager's own and its language subscription.
    auto others = [&] {
        if (hooks_->events) hooks_->events->startRequests.emit();
        if (unlocked(FuncType::FuncType_Arena))
            apis->ArenaApi.ArenaUserAction(
                reply([this](const Value& msg) { ctx().data.setDataByField("arena", msg); }), 0, 0, 0,
                OptTeam(std::vector<InfoTeamHero>{}));
    };
    // With a chat manager, the other requests are handed over to be run from within startFetch;
    // without one they are sent directly.
    if (ChatMgr* chat = hooks_->chat)
        chat->startFetch(hooks_->device() ? hooks_->device()->chatLan() : 21, others);
    else
        others();
}

void city_main::refreshRedPoint() {
    const bool friendOpen =
        hooks_->funcs && hooks_->funcs->isUnlock_FuncType(num(FuncType::FuncType_SocialFriend));
    // The news hook is asked only when the function is unlocked, and a missing hook counts as no
    // news.
    if (auto* dot = child("imgFriendRed"))
        dot->setVisible(friendOpen && hooks_->friendNews && hooks_->friendNews());
    // 130 unread mails show as 99, and a missing hook counts as 0. The number is written even when
    // the dot stays hidden.
    const int64_t mails = std::min<int64_t>(hooks_->unreadMails ? hooks_->unreadMails() : 0, kMaxMailCount);
    const bool mailOpen = hooks_->funcs && hooks_->funcs->isUnlock_FuncType(num(FuncType::FuncType_Mail));
    if (auto* dot = child("imgMailRed")) dot->setVisible(mails > 0 && mailOpen);
    if (auto* count = textOf(child("lblMailNum"))) count->setString(std::to_string(mails));
    if (hooks_->refreshBarDots) hooks_->refreshBarDots();
}

void city_main::setChannel(int chatIndex) {
    chat_index = chatIndex;
    refreshChat();
}

void city_main::refreshChat() {
    if (auto* label = textOf(child("lblChannel"))) label->setString(tickerTag(ctx().text, chat_index));
    showMsg();
}

void city_main::toggleChannelBox() {
    auto* box = child("pnlChannelBox");
    if (!box) return;
    if (box->isVisible()) {
        box->setVisible(false);
        return;
    }
    // Colours are set only when the box opens, so a channel changed while it was closed is still
    // marked correctly. The current channel is tinted grey and the others are reset to white.
    for (const ChannelOption& option : kOptions) {
        if (auto* button = child(option.name))
            button->setColor(option.chatIndex == chat_index ? eng::Color3B{128, 128, 128}
                                                            : eng::Color3B{255, 255, 255});
    }
    box->setVisible(true);
}

// Draws the newest message as three labels in a row: tag, sender, content. With no chat manager or
// no message all three are emptied, so the previous channel's text does not linger.
void city_main::showMsg() {
    auto* tag = textOf(child("lblChatTag"));
    auto* name = textOf(child("lblChatName"));
    auto* content = textOf(child("lblChatMsg"));
    auto* area = child("pnlChat");
    if (!tag || !name || !content || !area) return;
    auto clear = [&] {
        tag->setString("");
        name->setString("");
        content->setString("");
    };
    std::optional<Value> newest = hooks_->chat ? tickerNewest(*hooks_->chat, chat_index) : std::nullopt;
    if (!newest) return clear();
    TickerLine line = tickerLine(ctx().text, chat_index, *newest, hooks_->heroName);
    // Measuring has a side effect: it writes the candidate line into the real labels, because
    // their rendered size is what is summed.
    auto width = [&](const TickerLine& l) {
        tag->setString(l.tag);
        name->setString(l.sender);
        content->setString(l.content);
        return static_cast<double>(tag->getAutoRenderSize().width + name->getAutoRenderSize().width +
                                   content->getAutoRenderSize().width);
    };
    line.content = fitTickerContent(line, area->getContentSize().width, width);
    // The fitting may leave a trial text in the labels, so the final line is written once more
    // before the positions are computed from it.
    width(line);
    // Each label starts where the one before ends, so the name must be placed before the content.
    // A tag at 10 that is 40 wide puts the name at 50; a name 60 wide puts the content at 110.
    name->setPositionX(tag->getPositionX() + tag->getAutoRenderSize().width);
    content->setPositionX(name->getPositionX() + name->getAutoRenderSize().width);
}

void city_main::checkGuideLines() {
    GuideLines* guide = hooks_->guideLines;
    if (!guide || !hooks_->rules) return;
    const RuleContext& rules = *hooks_->rules;
    for (const TriggerCheck& c : kTriggerChecks) {
        if (c.next == 0) {
            guide->execStreetGuide(rules, c.line, c.tested);
            continue;
        }
        // The entry is copied into the callback, but guide and rules are held by address, so both
        // must outlive it.
        guide->checkGuideLine(rules, c.line, c.tested,
                              [guide, &rules, c] { guide->execStreetGuide(rules, c.line, c.next); });
    }
}

void city_main::showPlayerUp(const Value& params) {
    if (levelUp_) {
        // Cleared before the popup opens, so one level change gives one popup and the next call
        // goes on to refreshGift. The caller's params travel with the popup under "call".
        levelUp_ = false;
        ctx().panels->open("playerUp", PanelParams(Value::record({{"call", params}})));
        return;
    }
    if (hooks_->refreshGift) hooks_->refreshGift(params);
}

void city_main::setGoogleFcm() {
    const PushTokens* tokens = hooks_->pushTokens();
    if (!tokens) return;
    const std::optional<bool> have = tokens->haveGoogleFcm();
    // An unknown state ends here just like an already recorded token; only a definite false goes
    // on.
    if (!have || *have) return;
    const std::string token = tokens->googlefcm();
    // A token of two characters or fewer counts as none, and the flag stays unset so a later call
    // can try again.
    if (token.size() <= 2) return;
    tokens->setHaveGoogleFcm(true);
    tokens->sendPushToken(token);
}

void city_main::showLockMsg() {
    if (lockMsg_) return;
    auto* bar = child("pnlLockMsg");
    if (!bar) return;
    if (auto* label = textOf(bar->findChildByName("lblLockMsg")))
        label->setString(ctx().text.lan(Value(kLockMsgText)));
    // Set only once the bar is found, so a layout without it never leaves the flag stuck.
    lockMsg_ = true;
    bar->setVisible(true);
    bar->setOpacity(0);
    // onEnter can clear the flag while an earlier sequence is still running. Left alone, that
    // sequence's last step would hide the bar in the middle of the new flash.
    bar->stopAllActions();
    bar->runAction(eng::Sequence::create(eng::FadeIn::create(kLockMsgFade), eng::Delay::create(kLockMsgHold),
                                         eng::FadeOut::create(kLockMsgFade),
                                         eng::CallFunc::create([this, bar] {
                                             lockMsg_ = false;
                                             bar->setVisible(false);
                                         })));
}

void city_main::setGuide(bool enabled) {
    guideEnabled_ = enabled;
    for (const char* corner : {"nodeLeftTop", "nodeRightTop"}) {
        eng::Node* menu = child(corner);
        // Both corners are searched for the same names, and those a corner does not have are
        // passed over by setTouch.
        if (!menu) continue;
        for (const char* name : {"pnlTop_t", "btnTop1_t", "btnTop2_t", "btnTop3_t", "btnTop4_t", "btnTop5_t",
                                 "imgTopArrowDown_t", "imgTopArrowUp_t"})
            setTouch(menu->findChildByName(name), enabled);
    }
    if (eng::Node* top = child("nodeTop")) setTouch(top->findChildByName("imgUserHead_t"), enabled);
    if (eng::Node* bottom = child("nodeBottom")) {
        // The menu boxes are touched only when the bottom bar contains this panel.
        if (bottom->findChildByName("pnlSpecialBotton_b")) {
            for (const char* name : {"ckMenu1_b", "ckMenu2_b", "ckMenu3_b", "ckMenu4_b", "ckMenu5_b"})
                setTouch(bottom->findChildByName(name), enabled);
        }
    }
    for (const char* name : {"btnFriend", "btnMail", "pnlChat", "pnlChatTouch", "btnChannel", "btnChatWorld",
                             "btnChatUnion", "btnChatPrivate"})
        setTouch(child(name), enabled);
}

void registerCityOverlay(PanelFactory& panels, std::shared_ptr<const CityOverlayHooks> hooks) {
    // The factory function keeps its own share of the hooks, so they live as long as it does and
    // each overlay it makes uses the same set.
    panels.add("city_main", [hooks](PanelContext& ctx) -> std::shared_ptr<Panel> {
        return std::make_shared<city_main>(ctx, hooks);
    });
}

}  // namespace zq
