// The city overlay over a whole game, with real touches: the start-up requests and their replies, the
// ticker from a chat reply and its channel choice, the friends and mail points, the level-up chain, the
// late push token, the trigger-line checks, the lock message and the touch lock.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/app/GameApp.h"
#include "game/app/GameWiring.h"
#include "game/city/CityTicker.h"
#include "game/city/city_main.h"
#include "game/core/Language.h"
#include "game/data/DataViews.h"
#include "game/net/api/RecordingSink.h"
#include "game/tutorial/GuideLines.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::kAllOpen;

// Whole-game fixture that enters the city scene and reads the overlay's nodes by name. Requests
// stay unanswered in the recorder until a test runs their callback.
struct CityOverlay : test::ScreenGame {
    // The network layer and the chat cache's hooks, as the client has them.
    CityOverlay() { wiring = gameWiring({}); }
    RecordingRequestSink recorder;

    // The order matters: the start-up requests leave while the scene is entered, and the unlock
    // value decides which of them are sent. So the data and the sink must be set before the
    // switch. The scene starts on the campaign page, not on the city page.
    void enterCity(int64_t clrNode) {
        game().data.set("user", "user_id", Value(10010001));
        game().data.set("block", "clr_node", Value(clrNode));
        game().requestRoute.setSink(recorder.sink());
        game().sceneMgr.switchTo("city");
        screen().wait(0.1);
    }
    // Tests that tap the overlay's controls call this first, since enterCity leaves another page
    // in front.
    void showCityPage() {
        game().pnlMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_CITY));
        screen().wait(3);  // the map's home scroll holds the scene's touch mask while it moves
    }
    city_main& overlay() {
        auto* o = dynamic_cast<city_main*>(game().pnlMgr.get("city_main"));
        EXPECT_NE(o, nullptr);
        return *o;
    }
    // "<missing>" means that there is no such label, while "" means a label that was emptied. The
    // ticker tests rely on that difference.
    std::string text(const char* name) {
        auto* t = dynamic_cast<eng::Text*>(overlay().child(name));
        return t ? t->getString() : "<missing>";
    }
    // A node that does not exist counts as hidden, so a mistyped name would satisfy an
    // EXPECT_FALSE.
    bool visible(const char* name) {
        eng::Node* n = overlay().child(name);
        return n && n->isVisible();
    }
    // Keeps the order of sending and any repeats but drops other requests, so the tests can
    // compare whole sequences without depending on what else the city asks for.
    std::vector<std::string> startupNames() const {
        static const std::vector<std::string> kStartup = {
            "ReqGetChat",         "ReqGetSnsGroups",       "ReqGetFriends",
            "ReqBlackListAction", "ReqTaskDispatchAction", "ReqArenaUserAction",
            "ReqChannelSubscribe"};
        std::vector<std::string> out;
        for (const RecordedRequest& r : recorder.sent)
            if (std::find(kStartup.begin(), kStartup.end(), r.name) != kStartup.end()) out.push_back(r.name);
        return out;
    }
    // Gives the oldest request of that name, or nullptr. To look at a second entry, a test has to
    // empty the recorder first.
    RecordedRequest* sent(std::string_view name) {
        for (RecordedRequest& r : recorder.sent)
            if (r.name == name) return &r;
        return nullptr;
    }
    // Runs a registered handler by its key, as other screens do, and drops its result; without an
    // argument the handler gets nil.
    void call(const char* key, Value arg = {}) { (void)game().runtime.otherHandler.call(key, arg); }
};

TEST_F(CityOverlay, EachEntrySendsTheStartUpRequestsInOrderAndTheLockedOnesAreLeftOut) {
    enterCity(kAllOpen);
    EXPECT_EQ(startupNames(), (std::vector<std::string>{"ReqGetChat", "ReqGetSnsGroups", "ReqGetFriends",
                                                        "ReqBlackListAction", "ReqTaskDispatchAction",
                                                        "ReqArenaUserAction", "ReqChannelSubscribe"}));
    const RecordedRequest* black = sent("ReqBlackListAction");
    ASSERT_NE(black, nullptr);
    // The default of -1 tells a field that is absent from one that was really sent as 0.
    EXPECT_EQ(black->msg.getInt("action", -1), 0);
    EXPECT_EQ(black->msg.getInt("target", -1), 0);
    const RecordedRequest* sub = sent("ReqChannelSubscribe");
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->msg.get("channel").size(), 1u);
    // Lists in a Value are counted from 1, so this is the first and only channel.
    EXPECT_EQ(sub->msg.get("channel").getString(1), "en") << "chat language 0 subscribes to its channel";
    EXPECT_EQ(overlay().chat_index, kChatChannelLan) << "and the ticker starts on it";

    // The arena reply is stored only on success; the friends reply runs the campaign page's callback even
    // when it failed.
    int friendRefresh = 0;
    // Takes the place of the campaign page's handler so that the runs can be counted.
    OwnerHandle hold = game().runtime.otherHandler.set("street2_refreshFriend", [&](const Value&) {
        ++friendRefresh;
        return Value();
    });
    sent("ReqGetFriends")->callback(RpcRet{.retcode = 1}, Value::newTable());
    EXPECT_EQ(friendRefresh, 1);
    // A failed reply must leave the store without a season; the same request is then answered
    // again with success, and season 3 appears.
    sent("ReqArenaUserAction")->callback(RpcRet{.retcode = 1}, Value::newTable());
    EXPECT_EQ(game().data.peek("arena", "season"), nullptr);
    sent("ReqArenaUserAction")->callback(RpcRet{}, Value::record({{"season", Value(3)}}));
    ASSERT_NE(game().data.peek("arena", "season"), nullptr);
    EXPECT_EQ(game().data.peek("arena", "season")->asInt(0), 3);

    // Leaving for another scene makes the next switch a new entry. The recorder is emptied in
    // between, because startupNames reads all it holds and would otherwise list the first entry's
    // requests too.
    game().sceneMgr.switchTo("empty");
    screen().wait(0.5);
    recorder.sent.clear();
    enterCity(0);
    EXPECT_EQ(startupNames(), (std::vector<std::string>{"ReqGetChat", "ReqGetSnsGroups", "ReqGetFriends",
                                                        "ReqBlackListAction", "ReqChannelSubscribe"}))
        << "dispatch and arena wait for their unlock";
}

TEST_F(CityOverlay, TheTickerShowsTheChatReplysNewestLineAndTheChannelChoiceSwitchesIt) {
    enterCity(kAllOpen);
    RecordedRequest* chat = sent("ReqGetChat");
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->msg.getInt("last_seqno", -1), 0);
    // Both lines are on channel 1, the world channel. Number 9 is the newest; its trailing blanks
    // and line ends must be trimmed, and its empty sender name must be replaced by the default
    // one.
    chat->callback(RpcRet{}, test::V(R"({"message":[
        {"seqno":4,"channel":1,"category":1,"message":"older line","sender":{"user_id":7,"name":"Ann"}},
        {"seqno":9,"channel":1,"category":1,"message":"newest line \t\r\n","sender":{"user_id":8,"name":""}}],
        "stat":[{"channel":1,"target":0,"count":2}]})"));
    EXPECT_EQ(text("lblChatTag"), "") << "the language channel has no line yet";
    showCityPage();
    EXPECT_EQ(std::count_if(recorder.sent.begin(), recorder.sent.end(),
                            [](const RecordedRequest& r) { return r.name == "ReqGetChat"; }),
              1)
        << "the start-up requests go once per entry, not at each page change";

    // The toggle shows the options with the current one grey; the world option switches the ticker.
    ASSERT_TRUE(screen().tap("city_main/btnChannel"));
    EXPECT_TRUE(visible("pnlChannelBox"));
    EXPECT_EQ(overlay().child("btnChatLan")->getColor(), (eng::Color3B{128, 128, 128}));
    EXPECT_EQ(overlay().child("btnChatWorld")->getColor(), (eng::Color3B{255, 255, 255}));
    // Compare the 185 for three options in the next test: the language option accounts for 45 of
    // this height.
    EXPECT_EQ(overlay().child("pnlChannelBox")->getContentSize().height, 230) << "sized for four options";
    ASSERT_TRUE(screen().tap("city_main/btnChatWorld"));
    EXPECT_FALSE(visible("pnlChannelBox"));
    EXPECT_EQ(overlay().chat_index, kChatChannelWorld);
    const std::string world = tickerTag(game().text, kChatChannelWorld);
    EXPECT_EQ(text("lblChannel"), world);
    EXPECT_EQ(text("lblChatTag"), "[" + world + "]");
    EXPECT_EQ(text("lblChatName"), game().text.lan(std::string_view("新玩家")) + ": ");
    EXPECT_EQ(text("lblChatMsg"), "newest line");
    auto* tag = dynamic_cast<eng::Text*>(overlay().child("lblChatTag"));
    auto* name = dynamic_cast<eng::Text*>(overlay().child("lblChatName"));
    // The labels are laid out one after the other, so the name starts where the drawn width of the
    // tag ends.
    EXPECT_FLOAT_EQ(name->getPositionX(), tag->getPositionX() + tag->getAutoRenderSize().width);

    // A pushed line over the area's width is cut with "..." and the three labels fit the area.
    const Value push = test::V(R"([{"seqno":10,"channel":1,"category":1,"sender":{"name":"Bo"},"message":")" +
                               std::string(400, 'x') + R"("}])");
    game().chatMgr.AddMsg(push, "Ntf");
    const std::string shown = text("lblChatMsg");
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    auto* content = dynamic_cast<eng::Text*>(overlay().child("lblChatMsg"));
    // Measured from the left edge of the tag to the right edge of the message, so the room taken
    // by tag and name counts towards the limit.
    EXPECT_LT(content->getPositionX() + content->getAutoRenderSize().width - tag->getPositionX(),
              overlay().child("pnlChat")->getContentSize().width);

    // The chat screen's close hands its tab back.
    call("refresh_city_chatSelectTab", Value(kChatChannelUnion));
    EXPECT_EQ(overlay().chat_index, kChatChannelUnion);
    EXPECT_EQ(text("lblChatTag"), "") << "no union line: the labels are emptied";
}

TEST_F(CityOverlay, ChatLanguageOtherStartsOnTheWorldChannelWithoutTheLanguageOption) {
    // The chat language as the language screen stores it, read back the way the client starts; the UI
    // language is stored as it is so only the chat language changes.
    game().runtime.settings().setIntegerForKey(GameApp::kLangKey, game().app.getLan());
    game().runtime.settings().setIntegerForKey(GameApp::kChatLanKey, kChatLanOther);
    // Reads the stored settings again. It has to run before the city is entered, as the entry
    // picks the ticker's channel and decides on the subscription from the chat language.
    game().app.initLan();
    ASSERT_EQ(game().app.getChatLan(), kChatLanOther);

    enterCity(kAllOpen);
    EXPECT_EQ(startupNames(),
              (std::vector<std::string>{"ReqGetChat", "ReqGetSnsGroups", "ReqGetFriends",
                                        "ReqBlackListAction", "ReqTaskDispatchAction", "ReqArenaUserAction"}))
        << "no language channel to subscribe to";
    EXPECT_EQ(overlay().chat_index, kChatChannelWorld);
    // The answer holds a world line only. It shows without any choice being made, unlike in the
    // test before, where the ticker began on the language channel and stayed empty.
    sent("ReqGetChat")->callback(RpcRet{}, test::V(R"({"message":[
        {"seqno":3,"channel":1,"category":1,"message":"world line","sender":{"user_id":7,"name":"Ann"}}],
        "stat":[]})"));
    showCityPage();
    const std::string world = tickerTag(game().text, kChatChannelWorld);
    EXPECT_EQ(text("lblChannel"), world);
    EXPECT_EQ(text("lblChatMsg"), "world line") << "the ticker starts on the world channel";

    ASSERT_TRUE(screen().tap("city_main/btnChannel"));
    EXPECT_TRUE(visible("pnlChannelBox"));
    EXPECT_FALSE(visible("btnChatLan"));
    const eng::Size box = overlay().child("pnlChannelBox")->getContentSize();
    EXPECT_EQ(box.width, 91);
    EXPECT_EQ(box.height, 185) << "sized for three options";
    // Grey marks the current channel, here the world channel from the start.
    EXPECT_EQ(overlay().child("btnChatWorld")->getColor(), (eng::Color3B{128, 128, 128}));
}

TEST_F(CityOverlay, FriendAndMailPointsFollowTheirUnlocksAndTheMailCountStopsAt99) {
    enterCity(0);
    // 150 unread mails go over the limit, so the label stops at 99. The number is written even
    // while mail is locked; only the red point waits for the unlock.
    game().mailMgr.AddFolder(Value::record({{"folder", Value(1)}, {"unread", Value(150)}}));
    // One source is enough to light the friends' point once friends are unlocked.
    game().states.get<MercenaryDots>().lend_me = true;
    call("city_main_refreshRedPoint");
    EXPECT_EQ(text("lblMailNum"), "99");
    EXPECT_FALSE(visible("imgMailRed")) << "mail is locked";
    EXPECT_FALSE(visible("imgFriendRed")) << "friends are locked, whatever the sources say";
    // Only the unlock changes here, while both sources stay as they were, so the points that now
    // appear were held back by the lock alone. The refresh is called after every change, because
    // the expectations read what it painted.
    game().data.set("block", "clr_node", Value(kAllOpen));
    call("city_main_refreshRedPoint");
    EXPECT_TRUE(visible("imgMailRed"));
    EXPECT_TRUE(visible("imgFriendRed"));
    // With everything unlocked, the sources are now taken away, so the points must go out for lack
    // of a reason and the count falls to 0.
    game().states.get<MercenaryDots>().lend_me = false;
    game().mailMgr.clear();
    call("city_main_refreshRedPoint");
    EXPECT_FALSE(visible("imgFriendRed"));
    EXPECT_FALSE(visible("imgMailRed"));
    EXPECT_EQ(text("lblMailNum"), "0");
}

TEST_F(CityOverlay, ALevelUpOffersThePopupOnceThenTheOfferChainRuns) {
    enterCity(kAllOpen);
    int refreshed = 0;
    // Counts the runs of the map refresh, which serves as the sign that the offer chain was
    // reached.
    OwnerHandle hold = game().runtime.otherHandler.set("street_refreshMapAndUI", [&](const Value&) {
        ++refreshed;
        return Value();
    });
    call("show_Player_Up");
    EXPECT_EQ(refreshed, 1) << "no level-up: straight to the offer chain";
    // Raised relative to the current level, so the test does not depend on the level a new game
    // starts with.
    game().data.set("user", "usr_level", Value(getUserLevel(game().data) + 1));
    call("show_Player_Up");
    EXPECT_EQ(refreshed, 1) << "the level-up popup goes first";
    // The level-up was used up by the call before, so this one goes on to the chain and the count
    // rises from 1 to 2.
    call("show_Player_Up");
    EXPECT_EQ(refreshed, 2) << "a second call after one level-up";
}

TEST_F(CityOverlay, ThePushTokenIsReportedOnceAndOnlyAfterTheNativeAnswer) {
    enterCity(kAllOpen);
    game().login.googlefcm = Value("token-123");
    // Reads the net layer's last session number, which rises by one with the report, so comparing
    // it with the earlier number shows whether something was sent.
    auto sessions = [this] { return game().wiring()->net().netRpc.lastSesid(); };
    const uint32_t before = sessions();
    call("setGoogleFcm");
    EXPECT_EQ(sessions(), before) << "no native answer yet";
    // haveGoogleFcm has three states: nil before the native side has answered, false when it has
    // answered but the token is not reported yet, and true after the report. Only false lets the
    // report go out, and sending turns it into true, which stops the third call.
    EXPECT_TRUE(game().login.haveGoogleFcm.isNil());
    game().login.haveGoogleFcm = Value(false);
    call("setGoogleFcm");
    EXPECT_EQ(sessions(), before + 1);
    EXPECT_TRUE(game().login.haveGoogleFcm.asBool(false));
    call("setGoogleFcm");
    EXPECT_EQ(sessions(), before + 1) << "reported once";
}

TEST_F(CityOverlay, TriggerLinesAreCheckedOnlyOnTheCityPageAndTheFirstDueLineWins) {
    enterCity(kAllOpen);
    GuideLines& lines = game().guideLines;
    lines.isOpenGuide = true;
    // Both lines get the stored value 1, which makes step 2 the one to show. The tower line is
    // written first although the pillage line is shown first, so the order of checking decides,
    // not the order of the data.
    for (const int64_t line : {GUIDE_LINE_TRIGGER_TOWER, GUIDE_LINE_TRIGGER_PILLAGE})
        game().data.setOneValue("userKeyValue", {KeyRef(int64_t{1}), KeyRef(line)}, Value(int64_t{1}));
    call("city_main_checkGuideLine");
    EXPECT_FALSE(lines.showing()) << "the campaign page is current";
    showCityPage();
    call("city_main_checkGuideLine");
    EXPECT_TRUE(lines.showing());
    EXPECT_EQ(lines.shownStep(), std::make_pair(GUIDE_LINE_TRIGGER_PILLAGE, int64_t{2}));
    // The shown tip is closed before the next check; closing also records its line and step as the
    // last shown.
    lines.closeGuideTips();
    ASSERT_TRUE(lines.lastShown());
    EXPECT_EQ(*lines.lastShown(), std::make_pair(GUIDE_LINE_TRIGGER_PILLAGE, int64_t{2}));
    call("city_main_checkGuideLine");
    // One pass shows one line at most: the tower line was due all along but had to wait for this
    // second check.
    EXPECT_EQ(lines.shownStep(), std::make_pair(GUIDE_LINE_TRIGGER_TOWER, int64_t{2}))
        << "a later line waits for the next pass";
    lines.closeGuideTips();
    EXPECT_EQ(*lines.lastShown(), std::make_pair(GUIDE_LINE_TRIGGER_TOWER, int64_t{2}));
}

TEST_F(CityOverlay, TheLockMessageFadesOnceAndTheTouchLockStopsTheControls) {
    enterCity(kAllOpen);
    showCityPage();
    city_main& o = overlay();
    o.showLockMsg();
    // Long enough to be in the middle of the fade, so the opacity checked below lies strictly
    // between 0 and 255.
    screen().wait(0.3);
    o.showLockMsg();  // ignored while it plays
    eng::Node* bar = o.child("pnlLockMsg");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->getOpacity(), 0);
    EXPECT_LT(bar->getOpacity(), 255);
    // About 2.3 seconds after the first call the message must be over and the bar hidden, although
    // a second call came in between.
    screen().wait(2.0);
    EXPECT_FALSE(o.lockMsgPlaying());
    EXPECT_FALSE(bar->isVisible());

    // false takes the touch away from the overlay's controls and true gives it back.
    o.setGuide(false);
    // The tap still counts as delivered while the controls are locked; the lock shows only in the
    // box staying closed.
    ASSERT_TRUE(screen().tap("city_main/btnChannel"));
    EXPECT_FALSE(visible("pnlChannelBox")) << "the toggle takes no touch during a forced guide";
    for (const char* name : {"btnFriend", "btnMail", "pnlChat", "btnChatWorld"})
        EXPECT_FALSE(dynamic_cast<eng::Widget*>(o.child(name))->isTouchEnabled()) << name;
    // The bottom tabs are checked as well, because the lock has to reach the page switches and not
    // just the overlay's own buttons.
    auto* tab = dynamic_cast<eng::Widget*>(o.child("nodeBottom")->findChildByName("ckMenu3_b"));
    ASSERT_NE(tab, nullptr);
    EXPECT_FALSE(tab->isTouchEnabled());
    o.setGuide(true);
    // The refused tap went through to the building beneath, whose menu may have opened over the overlay.
    for (const std::string& name : screen().shown())
        if (name != "city_main") game().pnlMgr.close(name);
    // Gives the closed menus time to go, so that they do not take the next tap.
    screen().wait(0.5);
    ASSERT_TRUE(screen().tap("city_main/btnChannel"));
    EXPECT_TRUE(visible("pnlChannelBox"));
}

TEST_F(CityOverlay, TheCurrencyIconsOpenTheirTips) {
    enterCity(kAllOpen);
    showCityPage();
    ASSERT_TRUE(screen().tap("city_main/imgGold_t"));
    screen().wait(0.1);
    Panel* tips = game().pnlMgr.get("commonInfoTips");
    ASSERT_NE(tips, nullptr);
    // The title and content are checked in the parameters handed to the tips panel, against the
    // language rows 480178 and 480134.
    EXPECT_EQ(tips->params().getString("strTsTitle"), game().text.lan(int64_t{480178}));
    EXPECT_EQ(tips->params().getString("strTsContent"), game().text.lan(int64_t{480134}));
}

}  // namespace
}  // namespace zq
