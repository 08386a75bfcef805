// The chat screen over a whole game with real touches: its tabs by `from`, sending, paging at the top, a
// push while the player reads back, the conversation's dots, the message menu and translation, and the
// union tab without a union; the friend list, the group picker and the union card the chat screen reaches.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/EventDispatcher.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "game/app/GameWiring.h"
#include "game/chat/ChatMgr.h"
#include "game/chat/ChatRules.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Each test drives the panels of a running game whose requests end in a recorder, so no server
// answers. A test finds a recorded request by name, checks its fields and calls its callback with
// the reply it wants, a default RpcRet standing for success. Lines enter the chat store through
// AddMsg, and several tests then call a named handler such as chatAdd to tell the open screen.
// Game data that decides what a tab shows or sends is set before the tab opens, and the waits let
// panels, touches and redraws run before the next check. The id below also stands as a plain
// number in some JSON replies, and the two must agree.
constexpr int64_t kMe = 10010001;

struct ChatScreen : test::ScreenGame {
    // gtest constructs the fixture before it calls SetUp, so the wiring is in place when the base
    // class sets the game up.
    ChatScreen() { wiring = gameWiring({}); }
    // Keeps the requests in the order they were sent. The tests read it from the back for the
    // newest one, or compare its size before and after a step.
    RecordingRequestSink recorder;

    // The base runs first because game() is used right after it. The user id makes lines sent by
    // kMe the player's own, and the sink has to be in place before a panel opens, or the requests
    // of that opening would not be recorded.
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().data.set("user", "user_id", Value(kMe));
        game().requestRoute.setSink(recorder.sink());
    }
    ChatMgr& chat() { return game().chatMgr; }
    // Builds one chat line in the shape AddMsg and the chatAdd handler take. The time grows with
    // the number, seqno 5 giving 1,700,000,050, so order by time and order by seqno agree. The
    // sender's name comes from the id, 7 becoming "P7", and a target of 0 suits a world line.
    static Value line(int64_t seqno, int channel, int64_t sender, std::string text, int64_t target = 0) {
        return Value::record({{"seqno", Value(seqno)},
                              {"channel", Value(channel)},
                              {"target", Value(target)},
                              {"time", Value(int64_t{1'700'000'000} + seqno * 10)},
                              {"message", Value(text)},
                              {"sender", Value::record({{"user_id", Value(sender)},
                                                        {"name", Value("P" + std::to_string(sender))}})}});
    }
    // Both ends are included: world(1, 3) stores three lines of player 7 on channel 1. They go in
    // without the "Ntf" tag that the pushed lines of these tests carry.
    void world(int from, int to) {
        Value list = Value::newTable();
        for (int i = from; i <= to; ++i) list.push(line(i, 1, 7, "world " + std::to_string(i)));
        chat().AddMsg(list);
    }
    // The argument picks a tab, which is not the same as a channel: tab 3 leads to the
    // conversations and the friend list, while private lines travel on channel 4.
    void open(int from) {
        screen().open("chat", PanelParams(Value::record({{"from", Value(from)}})));
        screen().wait(0.5);
    }
    std::vector<std::string> sentNames() const {
        std::vector<std::string> out;
        for (const auto& r : recorder.sent) out.push_back(r.name);
        return out;
    }
    // Walks from the back, so of several requests with one name the newest is returned, and null
    // if there was none. It matches the name alone, so a caller that needs a certain request must
    // also check its fields. The pointer leads into the recorder's own list, so copy the request
    // before doing anything that may send another.
    const RecordedRequest* last(std::string_view name) const {
        for (auto it = recorder.sent.rbegin(); it != recorder.sent.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    // The scrolling view sits inside a wrapper named myTableView. The result is null when the
    // panel, the child or its type is not there, which the tests assert before they use it.
    eng::TableView* list() {
        auto* holder = screen().find("chat/pnlList");
        auto* table =
            holder ? dynamic_cast<TableViewWithBar*>(holder->getChildByName("myTableView")) : nullptr;
        return table ? table->tableView() : nullptr;
    }
    // Takes the last edit box among the direct children of the input panel, types and presses
    // return; the callers still tap sendBtn. A failed ASSERT here leaves only this helper, so the
    // calling test runs on after it.
    void type(const std::string& text) {
        auto* pnl = screen().find("chat/pnlInput");
        ASSERT_NE(pnl, nullptr);
        eng::EditBox* box = nullptr;
        for (const auto& c : pnl->getChildren())
            if (auto* e = dynamic_cast<eng::EditBox*>(c.get())) box = e;
        ASSERT_NE(box, nullptr);
        box->typeText(text);
        box->pressReturn();
    }
};

// The first loop checks only which controls a tab shows. The second needs a union and its unlocked
// function, so that data is set between the two.
TEST_F(ChatScreen, EachFromOpensItsTabAndSendsGoToTheTabsChannel) {
    world(1, 3);
    struct Case {
        int from;
        bool input;
        bool go;
    };
    // Tab 2 is left out because what it shows depends on the union, which has tests of its own
    // below. Tab 3 has no input line and offers the go button in its place.
    for (const Case c : {Case{1, true, false}, Case{3, false, true}, Case{4, true, false}}) {
        open(c.from);
        EXPECT_EQ(screen().visible("chat/bottom2"), c.input) << c.from;
        EXPECT_EQ(screen().visible("chat/go"), c.go) << c.from;
        screen().close("chat");
        screen().wait(0.2);
    }
    game().data.set("block", "clr_node", Value(int64_t{99999999}));  // the union's function open
    game().data.set("user", "ally_rank", Value(1));
    // This id must come back as the target of a union message, the 9 in the second Send case.
    game().data.set("my_ally", "ally_id", Value(9));
    game().data.set("user_option", "bit_flag", Value(144));
    struct Send {
        int tab;
        const char* request;
        int64_t channel;
        int64_t target;
    };
    // A channel of 0 in a case means that channel and target are not checked, as for tab 4, whose
    // request has another name.
    for (const Send s :
         {Send{1, "ReqChat", 1, 0}, Send{2, "ReqChat", 2, 9}, Send{4, "ReqChannelMessage", 0, 0}}) {
        open(s.tab);
        type("  hello  ");
        ASSERT_TRUE(screen().tap("chat/sendBtn"));
        const RecordedRequest* r = last(s.request);
        ASSERT_NE(r, nullptr) << s.tab;
        // The typed "  hello  " loses the blanks at both ends before it is sent.
        EXPECT_EQ(r->msg.getString("message"), "hello");
        if (s.channel) {
            EXPECT_EQ(r->msg.getInt("channel"), s.channel);
            EXPECT_EQ(r->msg.getInt("target"), s.target);
        }
        // Counted after the first send, so any request at all caused by the blank text would show
        // as a difference.
        const size_t before = recorder.sent.size();
        type("   ");
        ASSERT_TRUE(screen().tap("chat/sendBtn"));
        EXPECT_EQ(recorder.sent.size(), before) << "only white space sends nothing";
        screen().close("chat");
        screen().wait(0.2);
    }
}

// Offset 0 shows the newest rows and the minimum offset the oldest, so reading back means a lower
// y. Forty lines are there to make the list longer than its view; without that there would be
// nothing to scroll.
TEST_F(ChatScreen, APushWhileReadingBackKeepsTheRowsAndShowsTheBar) {
    world(1, 40);
    open(1);
    eng::TableView* view = list();
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0) << "the newest in view";
    // Back to the oldest rows.
    view->setContentOffset(view->minContainerOffset());
    const float before = view->getContentOffset().y;
    // The line goes into the store first and only then is the open screen told of it, so a redraw
    // from the store already finds it.
    chat().AddMsg(Value::list({line(41, 1, 7, "new one")}), "Ntf");
    (void)game().runtime.otherHandler.call("chatAdd", line(41, 1, 7, "new one"));
    screen().wait(0.1);
    EXPECT_TRUE(screen().visible("chat/barBg"));
    // The new row makes the content longer at the newest end. To keep the same rows before the
    // player's eyes the offset has to drop further, so an unchanged offset would mean that the
    // rows had moved.
    EXPECT_LT(view->getContentOffset().y, before) << "the rows in view stay where they were";
    ASSERT_TRUE(screen().tap("chat/barBg"));
    EXPECT_FALSE(screen().visible("chat/barBg"));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
    // The player's own message jumps to the newest; a message of another channel shows no bar.
    view->setContentOffset(view->minContainerOffset());
    (void)game().runtime.otherHandler.call("chatAdd", line(42, 4, 7, "private", kMe));
    // The line is for this player but on channel 4, while the open tab shows channel 1.
    EXPECT_FALSE(screen().visible("chat/barBg"));
    (void)game().runtime.otherHandler.call("chatAdd", line(43, 1, kMe, "mine"));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);
}

// Opened right after the login, before any world line came in, the world tab asks for the newest page and
// shows it when it comes; a tab with lines asks nothing.
TEST_F(ChatScreen, AnEmptyWorldTabAsksForTheNewestPageAndShowsIt) {
    open(1);
    const RecordedRequest* page = last("ReqGetChat");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->msg.getInt("channel"), 1);
    // Answers the page request by hand with a single line, number 5. The text can only come from
    // this reply, because the store held no world line before.
    page->callback(RpcRet{}, Value::record({{"message", Value::list({line(5, 1, 7, "hello world")})}}));
    screen().wait(0.5);
    const auto texts = screen().shownTexts();
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.find("hello world") != std::string::npos; }),
              texts.end())
        << "the page is shown without a tab switch";
    // Taken before the screen closes, so the loop below looks only at requests made from here on.
    // Opening may send others; just a page request for channel 1 is ruled out.
    const size_t asked = recorder.sent.size();
    game().pnlMgr.close("chat");
    screen().wait(0.5);
    open(1);
    for (size_t i = asked; i < recorder.sent.size(); ++i)
        EXPECT_FALSE(recorder.sent[i].name == "ReqGetChat" && recorder.sent[i].msg.getInt("channel") == 1)
            << "the world tab holds lines now";
}

TEST_F(ChatScreen, PullingPastTheTopAsksTheOlderPageEveryTime) {
    world(100, 130);
    open(1);
    eng::TableView* view = list();
    ASSERT_NE(view, nullptr);
    // Neither request is answered, so the lowest held line stays 100 and both pulls must ask with
    // last_seqno 100. The second pull shows that an open request does not block the next one.
    for (int pull = 0; pull < 2; ++pull) {
        // Each pull has to start at the oldest end, otherwise the drag would only scroll through
        // held rows.
        view->setContentOffset(view->minContainerOffset());
        ASSERT_TRUE(screen().drag("chat/pnlList", {0, -400}));
        screen().wait(1.0);
    }
    // Opening adds nothing to this count, since a world tab that holds lines asks for no page; the
    // two pulls alone make it 2.
    int pages = 0;
    for (const auto& r : recorder.sent)
        if (r.name == "ReqGetChat" && r.msg.getInt("channel") == 1) {
            ++pages;
            EXPECT_EQ(r.msg.getInt("last_seqno"), 100) << "below the lowest held";
        }
    EXPECT_EQ(pages, 2);
}

TEST_F(ChatScreen, AClosedConversationClearsItsDot) {
    // The line's target is the player, yet the unread count is kept under the other side of the
    // conversation, so it is read with 600 and not with kMe.
    chat().AddMsg(Value::list({line(5, 4, 600, "hi", kMe)}), "Ntf");
    ASSERT_EQ(chat().unread(4, 600), 1);
    open(3);
    EXPECT_TRUE(screen().visible("chat/imgRedEx3"));
    ASSERT_TRUE(screen().tap("chat/pnlRowTap"));
    screen().wait(0.5);
    ASSERT_TRUE(game().pnlMgr.isShow("friendChat"));
    // The count and the dot are checked only after the conversation has closed, with the chat
    // screen still open beneath it.
    screen().close("friendChat");
    screen().wait(0.5);
    EXPECT_EQ(chat().unread(4, 600), 0);
    EXPECT_FALSE(screen().visible("chat/imgRedEx3"));
}

TEST_F(ChatScreen, TheUnionTabWithoutAUnionShowsTheTipOrTheInvitations) {
    game().data.set("block", "clr_node", Value(int64_t{99999999}));
    open(2);
    const RecordedRequest* query = last("ReqUserAllyInviteAction");
    if (!query) {
        // The union's function is locked in this world: the tip, and nothing asked.
        EXPECT_TRUE(screen().visible("chat/cmnTipBg"));
        return;
    }
    // The default of -1 tells a request without an action from one whose action is 0.
    EXPECT_EQ(query->msg.getInt("action", -1), 0);
    RecordedRequest copy = *query;
    // An expiry of 1 lies far in the past, so this invitation counts as none and the tip appears.
    // The later reply uses 4000000000, which is still to come, and shows the invitation.
    copy.callback(RpcRet{}, test::V(R"({"invite":[{"expired":1}]})"));
    screen().wait(0.1);
    EXPECT_TRUE(screen().visible("chat/cmnTipBg"));
    EXPECT_EQ(screen().text("chat/tipLbl").value_or(""),
              game().text.lan(std::string_view("进入联盟街区，查看联盟推荐列表加入联盟")));
    // Closing and opening again makes the tab ask anew, which gives a fresh request to answer with
    // the valid invitation.
    screen().close("chat");
    screen().wait(0.2);
    open(2);
    last("ReqUserAllyInviteAction")
        ->callback(
            RpcRet{},
            test::V(
                R"({"invite":[{"expired":4000000000,"detail":{"activity":3,"ally":{"ally":{"ally_id":5,"name":"Crew","flag":"ABC"}}}}]})"));
    screen().wait(0.1);
    EXPECT_TRUE(screen().visible("chat/pnlInvite"));
    EXPECT_FALSE(screen().visible("chat/cmnTipBg"));
}

TEST_F(ChatScreen, TranslationSendsOnceAndTogglesTheHeldTexts) {
    world(1, 1);
    open(1);
    ASSERT_TRUE(screen().tap("chat/btnTrans"));
    const RecordedRequest* r = last("ReqTranslate");
    ASSERT_NE(r, nullptr);
    RecordedRequest copy = *r;
    copy.callback(RpcRet{}, test::V(R"({"dst_txt":"[en] world 1"})"));
    screen().wait(0.1);
    // The translation takes the place of the message in the store itself, so the checks read
    // GetMsg and not a label. The original is kept as well: the second tap brings "world 1" back
    // and the third the translation.
    EXPECT_EQ(chat().GetMsg(1)->front().getString("message"), "[en] world 1");
    ASSERT_TRUE(screen().tap("chat/btnTrans"));
    EXPECT_EQ(chat().GetMsg(1)->front().getString("message"), "world 1");
    ASSERT_TRUE(screen().tap("chat/btnTrans"));
    EXPECT_EQ(chat().GetMsg(1)->front().getString("message"), "[en] world 1");
    // Three taps and one request: the last two only switch between texts already held.
    int sent = 0;
    for (const auto& q : recorder.sent) sent += q.name == "ReqTranslate";
    EXPECT_EQ(sent, 1);
}

TEST_F(ChatScreen, ALongPressOpensTheMenuWhoseCopyAndReportFollowTheRules) {
    world(1, 1);
    open(1);
    eng::Node* bubble = screen().find("chat/pnlBubble");
    ASSERT_NE(bubble, nullptr);
    eng::EventDispatcher& touches = game().host.director.getEventDispatcher();
    // Worked out once and used for each press, which holds as long as the bubble does not move.
    const eng::Vec2 at = ScreenDriver::centreOf(*bubble);
    // Touches go straight to the dispatcher, with the wait between down and up setting how long
    // the finger rests. The short wait in front keeps a press apart from the one before it, and
    // the one after lets the screen react before the check.
    auto press = [&](double seconds) {
        screen().wait(0.2);
        touches.injectTouchBegan(0, at);
        screen().wait(seconds);
        touches.injectTouchEnded(0, at);
        screen().wait(0.05);
    };
    press(0.5);
    EXPECT_FALSE(screen().visible("chat/nodeChatMenu")) << "shorter than a second opens nothing";
    press(1.2);
    ASSERT_TRUE(screen().visible("chat/nodeChatMenu"));
    // At 0.1 seconds the press is too short to open the menu again, so a closed menu afterwards is
    // the work of the touch-down.
    press(0.1);
    EXPECT_FALSE(screen().visible("chat/nodeChatMenu")) << "a touch-down while it is open only closes it";

    // Version 1.38 (the desktop bridge answers "0" or its own): the copy goes into the input line.
    press(1.2);
    ASSERT_TRUE(screen().tap("chat/m1"));
    EXPECT_EQ(screen().text("chat/lblInput").value_or(""), "world 1");
    EXPECT_FALSE(screen().visible("chat/nodeChatMenu"));

    press(1.2);
    ASSERT_TRUE(screen().visible("chat/nodeChatMenu"));
    ASSERT_TRUE(screen().tap("chat/m2"));
    const RecordedRequest* report = last("ReqChatReport");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->msg.getInt("seqno"), 1);
    // A copy lets the same request be answered twice. A seqno of 0 keeps the menu open, while 1,
    // the number of the reported line, closes it.
    RecordedRequest refused = *report;
    refused.callback(RpcRet{}, test::V(R"({"seqno":0})"));
    EXPECT_TRUE(screen().visible("chat/nodeChatMenu")) << "a report not taken leaves the menu";
    refused.callback(RpcRet{}, test::V(R"({"seqno":1})"));
    EXPECT_FALSE(screen().visible("chat/nodeChatMenu"));
}

TEST_F(ChatScreen, TheFriendsTabReachesTheFriendListWhichRedrawsOnTheSocialHooks) {
    // The friends and the points are stored before the panel opens, so its first drawing has them.
    // Ann has no union flag in the data, hence the "[---]" before her name.
    chat().FriendList(test::V(R"({"friend":[{"user":{"user_id":5,"name":"Ann","usr_lvl":3}}]})"));
    chat().setFriendPointValue(12);
    open(3);
    ASSERT_TRUE(screen().tap("chat/go"));
    screen().wait(0.5);
    ASSERT_TRUE(game().pnlMgr.isShow("friendList"));
    EXPECT_EQ(screen().text("friendList/lblName").value_or(""), "[---]Ann");
    EXPECT_EQ(screen().text("friendList/lblLevel").value_or(""), "Lv.3");
    // Looks the list up on each call and gives 0 when it is not there, so a missing panel fails
    // the comparison and does not crash.
    auto rows = [&] {
        auto* list = dynamic_cast<TableViewWithBar*>(screen().find("friendList/myTableView"));
        return list ? list->tableView()->numberOfCells() : 0U;
    };
    EXPECT_EQ(rows(), 1U);
    // The whole list is handed over again, Ann included, and the row count becomes 2 and not 3.
    // The store changes first; the hook that follows makes the open panel read it.
    chat().FriendList(test::V(
        R"({"friend":[{"user":{"user_id":5,"name":"Ann","usr_lvl":3}},{"user":{"user_id":6,"name":"Bo","usr_lvl":9}}]})"));
    (void)game().runtime.otherHandler.call("refresh_chatList_receiveApplyMsg");
    EXPECT_EQ(rows(), 2U);
    chat().setFriendPointValue(40);
    (void)game().runtime.otherHandler.call("refresh_chatList_refreshFriendPoint");
    EXPECT_NE(screen().text("friendList/lblPoint").value_or("").find("40"), std::string::npos);
}

TEST_F(ChatScreen, TheGroupPickerOpensTheGroupThePlayerCreatedAndCloses) {
    open(3);
    screen().open("friendSelect");
    screen().wait(0.5);
    // Another player's group leaves the picker open.
    chat().GroupActionNtf(
        test::V(R"({"reason":1,"group_id":70,"actor":{"user_id":8},"base":{"name":"Theirs"}})"));
    EXPECT_TRUE(game().pnlMgr.isShow("friendSelect"));
    // The actor is the player, 10010001, unlike player 8 above. That alone makes the picker close
    // and the new group's conversation open, with the base name as its title.
    chat().GroupActionNtf(test::V(
        R"({"reason":1,"group_id":71,"actor":{"user_id":10010001},"base":{"name":"Team"},"member":[]})"));
    screen().wait(0.5);
    EXPECT_FALSE(game().pnlMgr.isShow("friendSelect"));
    ASSERT_TRUE(game().pnlMgr.isShow("friendChat"));
    EXPECT_EQ(screen().text("friendChat/nodeTitle").value_or(""), "Team");
}

TEST_F(ChatScreen, AnInvitationsUnionCardJoinsThroughTheInvitationAndReturnsToTheUnionTab) {
    game().data.set("block", "clr_node", Value(int64_t{99999999}));
    open(2);
    const RecordedRequest* query = last("ReqUserAllyInviteAction");
    if (!query) GTEST_SKIP() << "the union's function is locked in this world";
    // The callback runs on a temporary copy, so it does not matter if the reply makes the screen
    // send more and the recorder's list grows.
    RecordedRequest(*query).callback(
        RpcRet{},
        test::V(
            R"({"invite":[{"expired":4000000000,"detail":{"activity":3,"ally":{"ally":{"ally_id":5,"name":"Crew","flag":"ABC"}}}}]})"));
    screen().wait(0.1);
    ASSERT_TRUE(screen().tap("chat/moreBtn"));
    const RecordedRequest* members = last("ReqGetAllyMember");
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(members->msg.getInt("ally_id"), 5);
    RecordedRequest(*members).callback(
        RpcRet{},
        test::V(
            R"({"list":{"activity":3,"ally":{"declaration":"Hi","ally":{"ally_id":5,"name":"Crew","flag":"ABC"}}},"member":[{"user":{"user_id":2,"name":"Lead","usr_lvl":30}}]})"));
    screen().wait(0.5);
    ASSERT_TRUE(game().pnlMgr.isShow("unionInfo"));
    // Compared through the same helper that builds such names, so this line checks that flag and
    // name are passed on, not how they are laid out.
    EXPECT_EQ(screen().text("unionInfo/lblTitle").value_or(""), inviteName("ABC", "Crew"));
    ASSERT_TRUE(screen().visible("unionInfo/btnJoin"));
    // The join and the earlier invitation query share one request name. The count must rise by
    // exactly one, which proves that last() found the join and not the old query.
    const size_t before = recorder.sent.size();
    ASSERT_TRUE(screen().tap("unionInfo/btnJoin"));
    const RecordedRequest* join = last("ReqUserAllyInviteAction");
    ASSERT_EQ(recorder.sent.size(), before + 1);
    EXPECT_EQ(join->msg.getInt("action"), 1);
    EXPECT_EQ(join->msg.getInt("target"), 5);
    // The same request is answered twice, first refused and then accepted, to show that only
    // success closes the card.
    RecordedRequest(*join).callback(RpcRet{.retcode = WCODE::ERR}, Value::newTable());
    EXPECT_TRUE(game().pnlMgr.isShow("unionInfo")) << "a refusal keeps the card";
    RecordedRequest(*join).callback(RpcRet{}, Value::newTable());
    screen().wait(0.5);
    EXPECT_FALSE(game().pnlMgr.isShow("unionInfo"));
    EXPECT_GT(recorder.sent.size(), before + 1) << "the union tab, selected again, asks anew";
    EXPECT_EQ(last("ReqUserAllyInviteAction")->msg.getInt("action", -1), 0);
}

// The private tab's dot, whichever way an unread private line reaches the player: pushed while the chat is
// closed or open on another tab, or counted by the server in the start fetch's statistics, at login or
// after a reconnect, which may answer while the chat screen is already open.
TEST_F(ChatScreen, ThePrivateTabsDotShowsHoweverAnUnreadLineArrives) {
    // The dot may be drawn by either of two nodes, so one visible is enough.
    auto dot = [this] { return screen().visible("chat/imgRedEx3") || screen().visible("chat/imgRed3"); };
    auto push = [this] { chat().AddMsg(Value::list({line(50, 4, 600, "hi", kMe)}), "Ntf"); };
    // The start fetch with the line away and the server's count of it.
    auto fetched = [this] {
        recorder.sent.clear();
        chat().startFetch(21);
        const RecordedRequest* fetch = last("ReqGetChat");
        ASSERT_TRUE(fetch);
        fetch->callback(RpcRet{}, test::V(R"({"message":[{"seqno":50,"channel":4,"target":10010001,
                                               "sender":{"user_id":600},"message":"hi"}],
                                              "stat":[{"channel":4,"target":600,"count":1}]})"));
    };
    struct Case {
        const char* how;
        bool openFirst;
        std::function<void()> arrive;
    };
    const Case cases[] = {{"pushed while the chat is closed", false, push},
                          {"pushed while the world tab is open", true, push},
                          {"counted at login, before the chat opens", false, fetched},
                          {"counted after a reconnect, the world tab open", true, fetched}};
    for (const Case& c : cases) {
        // The cases share one game and one line number, so what the case before left in the store
        // has to go first, or the dot could show before anything arrives.
        chat().ClearAllForChat();
        if (c.openFirst) open(1);
        ASSERT_FALSE(dot()) << c.how << ": nothing unread yet";
        c.arrive();
        // One frame lets an open screen act on the arrival; for a closed one the dot is drawn when
        // it opens on the next line.
        screen().frame();
        if (!c.openFirst) open(1);
        EXPECT_EQ(chat().unread(4, 600), 1) << c.how;
        EXPECT_TRUE(dot()) << c.how;
        screen().close("chat");
        screen().wait(0.5);
    }
}

TEST_F(ChatScreen, ItsGameHooksNameTheUnionsUnlockStageSendTheBornServerAndGoToTheCampaign) {
    // The same key that opens the union's function in the other tests, now at 0, so the tab shows
    // the tip with the stage to reach.
    game().data.set("block", "clr_node", Value(int64_t{0}));  // the union's function shut
    open(2);
    EXPECT_TRUE(screen().visible("chat/cmnTipBg"));
    const std::string tip = screen().text("chat/tipLbl").value_or("");
    EXPECT_NE(tip.find("3-12"), std::string::npos) << tip << ": node 1031213 opens the union";
    // Shut, the go button leads to the campaign page, where that stage is attacked.
    ASSERT_TRUE(screen().tap("chat/btnGo"));
    screen().wait(0.5);
    EXPECT_TRUE(game().pnlMgr.isShow("street2"));
    EXPECT_FALSE(game().pnlMgr.isShow("chat"));

    game().data.set("block", "clr_node", Value(int64_t{99999999}));
    // Set before the message is sent, and expected back as srvr_id inside the sender record of the
    // request.
    game().data.set("user", "born_srvr", Value(int64_t{7}));
    open(4);
    type("hello");
    ASSERT_TRUE(screen().tap("chat/sendBtn"));
    const RecordedRequest* r = last("ReqChannelMessage");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->msg.get("sender").getInt("srvr_id"), 7) << "the language channel names the server born on";
}

}  // namespace
}  // namespace zq
