// The share picker, the conversation window and the group member picker over a whole game with real
// touches: what each sends (and when nothing), the share's reply after the picker is gone, the window per
// channel (input bar, title, rows, the private icon's switch), the long press on the virtual clock, one
// translation request for three taps, paging at the top, and the picker's counters and limits.

#include <gtest/gtest.h>

#include "engine/core/EventDispatcher.h"
#include "engine/ui/EditBox.h"
#include "game/chat/ChatMgr.h"
#include "game/chat/ChatRules.h"
#include "game/core/keys/ChatKeys.h"
#include "game/ui/PopupAnim.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/app/CentreToast.h"
#include "unit/app/RecordingScreenGame.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

struct ConversationScreens : test::RecordingScreenGame {
    ChatMgr& chat() { return game().chatMgr; }

    // A time of 0 means that it is derived from the number, seqno 3 giving 1,700,000,030, so later
    // numbers are also later in time. A category of 0 is an ordinary text; tests pass another one
    // for shares and system lines.
    static Value line(int64_t seqno, int channel, int64_t sender, const std::string& text, int64_t target,
                      int64_t category = 0, int64_t time = 0) {
        return Value::record({{"seqno", Value(seqno)},
                              {"channel", Value(channel)},
                              {"target", Value(target)},
                              {"category", Value(category)},
                              {"time", Value(time ? time : int64_t{1'700'000'000} + seqno * 10)},
                              {"message", Value(text)},
                              {"sender", Value::record({{"user_id", Value(sender)},
                                                        {"name", Value("P" + std::to_string(sender))}})}});
    }
    eng::TableView* list(const std::string& panel) {
        auto* holder = screen().find(panel + "/pnlList");
        auto* table =
            holder ? dynamic_cast<TableViewWithBar*>(holder->getChildByName("myTableView")) : nullptr;
        return table ? table->tableView() : nullptr;
    }
    // The node belongs to the list, and a redraw may replace it, so fetch it again after a step
    // that changes the rows.
    eng::Node* cellRow(const std::string& panel, size_t i) {
        eng::TableView* view = list(panel);
        eng::TableViewCell* cell = view ? view->cellAtIndex(i) : nullptr;
        if (!cell || cell->getChildren().empty()) return nullptr;
        return cell->getChildren().front().get();
    }
    // True means only that the row was found and touched at its centre, not that the touch had an
    // effect; the caller checks that. The short wait lets the list redraw before the next row is
    // looked up.
    bool tapRow(const std::string& panel, size_t i) {
        eng::Node* row = cellRow(panel, i);
        if (!row) return false;
        screen().tapAt(ScreenDriver::centreOf(*row));
        screen().wait(0.1);
        return true;
    }
    std::string rowText(const std::string& panel, size_t i, std::string_view name) {
        eng::Node* row = cellRow(panel, i);
        auto* t = row ? dynamic_cast<eng::Text*>(row->findChildByName(name)) : nullptr;
        return t ? t->getString() : "<none>";
    }
    // The two friends differ in online_time so that just one of them counts as online, which gives
    // the picker's "1/2".
    void friends() {
        chat().FriendList(
            test::V(R"({"friend":[{"user":{"user_id":5,"name":"Ann","usr_lvl":3},"online_time":0},
                                                {"user":{"user_id":6,"name":"Bo","usr_lvl":9},"online_time":100}]})"));
    }
    // Only two of the four equipment slots are given, and the third is all zeros. In the message
    // that is sent, a slot left out and an empty one both become "0,0".
    void openShare() {
        screen().open("chatShareMain", PanelParams(test::V(R"({"type":302,"gid":1000100,"level":45,
                                              "equip1Info":{"gid":701,"level":5},"equip3Info":{"gid":0,"level":0}})")));
        screen().wait(0.4);
    }
};

TEST_F(ConversationScreens, TheSharePickerSendsOneRequestAndItsReplyOutlivesThePicker) {
    friends();
    openShare();
    EXPECT_EQ(rowText("chatShareMain", 2, "lblCount"), "1/2") << "online friends of all";
    EXPECT_EQ(rowText("chatShareMain", 3, "lblCount"), "0/0") << "no union";
    ASSERT_TRUE(screen().tap("chatShareMain/shareBtn"));
    // Nothing was marked, so the button only closes the picker; the request count below confirms
    // that nothing went out.
    screen().wait(0.3);
    EXPECT_FALSE(isShown("chatShareMain")) << "nothing chosen: closed";
    EXPECT_EQ(sent("ReqChatShare"), 0u);

    openShare();
    ASSERT_TRUE(tapRow("chatShareMain", 1));  // Union, outside a union: the dialog, nothing chosen
    // The dialog has to finish its opening animation before its buttons can be found and tapped.
    screen().wait(kOpenAnimSeconds);
    ASSERT_NE(screen().find("showConfirmTips1/btnCancel"), nullptr)
        << screen().whyNotFound("showConfirmTips1/btnCancel");
    ASSERT_TRUE(screen().tap("showConfirmTips1/btnCancel"));
    screen().wait(0.3);
    EXPECT_EQ(sent("ReqAllyList"), 0u) << "cancel does nothing";
    ASSERT_TRUE(tapRow("chatShareMain", 0));  // World
    ASSERT_TRUE(tapRow("chatShareMain", 2));  // expand the friends
    ASSERT_TRUE(tapRow("chatShareMain", 3));  // Ann
    // Only one friend can be chosen at a time, so the targets checked below hold Bo's 6 and not
    // Ann's 5.
    ASSERT_TRUE(tapRow("chatShareMain", 4));  // Bo takes Ann's place
    ASSERT_TRUE(screen().tap("chatShareMain/shareBtn"));
    screen().wait(0.3);
    EXPECT_FALSE(isShown("chatShareMain"));
    RecordedRequest* r = last("ReqChatShare");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->msg.getInt("category"), 302);
    // Hero id and level stand before the bar, then four pairs of equipment id and level split by
    // semicolons.
    EXPECT_EQ(r->msg.getString("message"), "1000100,45|701,5;0,0;0,0;0,0");
    const Value targets = r->msg.get("share_target");
    ASSERT_EQ(targets.size(), 2u);
    // A set makes the check independent of the order in which the targets are listed. The pair 1
    // and 0 is the world channel, 4 and 6 the private line to Bo. The table counts from 1.
    std::set<std::pair<int64_t, int64_t>> got;
    for (int64_t i = 1; i <= 2; ++i)
        got.insert({targets.get(i).getInt("channel"), targets.get(i).getInt("target")});
    EXPECT_EQ(got, (std::set<std::pair<int64_t, int64_t>>{{1, 0}, {4, 6}}));
    // The picker is long gone: the reply still opens the chat screen on the world tab.
    RecordedRequest reply = *r;
    // Answered from a copy with an error, after the picker has closed, so the reply must not lean
    // on anything the picker owned.
    reply.callback(RpcRet{.retcode = WCODE::ERR}, Value());
    screen().wait(0.5);
    EXPECT_TRUE(isShown("chat")) << "whatever the result";
    // With the chat screen showing, a second reply opens nothing more.
    reply.callback(RpcRet{}, Value());
    screen().wait(0.3);
    // The panel names are counted, as a check that chat is merely shown would also pass with two
    // of them open.
    const auto shown = screen().shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "chat"), 1);
}

TEST_F(ConversationScreens, TheWindowShowsEachChannelAndSendsWhatIsTyped) {
    // Two directions of one conversation: the first line has the player as target, the second has
    // player 7. Both belong to the window opened with target 7.
    chat().AddMsg(Value::list({line(1, 4, 7, "hi there", kMe), line(2, 4, kMe, "hello", 7)}));
    // The line of category -11 is not shown as typed. Its text "Crew" is the group's name, and the
    // window builds a system sentence from it and the sender's name P7.
    chat().AddMsg(Value::list({line(3, 3, 7, "Crew", 55, -11), line(4, 3, 8, "group text", 55)}));
    struct Case {
        int channel;
        int64_t target;
        const char* data;
        std::string title;
        bool input;
    };
    // The title comes from the user's name or the group's base name. Empty data falls back to the
    // general chat title, and channel 5 has no input bar.
    const Case cases[] = {
        {4, 7, R"({"user_id":7,"name":"P7"})", "P7", true},
        {3, 55, R"({"group_id":55,"base":{"name":"Crew"}})", "Crew", true},
        {5, 9, R"({})", lan("聊天"), false},
    };
    for (const Case& c : cases) {
        screen().open("friendChat", PanelParams(Value::record({{"channel", Value(c.channel)},
                                                               {"target", Value(c.target)},
                                                               {"data", test::V(c.data)}})));
        screen().wait(0.4);
        EXPECT_EQ(screen().text("friendChat/nodeTitle").value_or(""), c.title) << c.channel;
        EXPECT_EQ(screen().visible("friendChat/layerBg/bottom"), c.input) << c.channel;
        if (c.channel == 3) {
            // Messages start at row 1 in this window, so the first one is not found at row 0.
            EXPECT_EQ(rowText("friendChat", 1, "lblMsg"),
                      fillLiteral(lan("系统：{1}创建了群聊<{2}>"), {"P7", "Crew"}));
            EXPECT_EQ(rowText("friendChat", 2, "lblMsg"), "group text");
        }
        if (c.input) {
            auto* pnl = screen().find("friendChat/pnlInput");
            eng::EditBox* box = nullptr;
            for (const auto& ch : pnl->getChildren())
                if (auto* e = dynamic_cast<eng::EditBox*>(ch.get())) box = e;
            ASSERT_NE(box, nullptr);
            // Blanks alone are sent as they are, while the chat screen's own input line trims them
            // and sends nothing.
            box->typeText("   ");
            box->pressReturn();
            ASSERT_TRUE(screen().tap("friendChat/sendBtn"));
            RecordedRequest* r = last("ReqChat");
            ASSERT_NE(r, nullptr) << "spaces only are sent";
            EXPECT_EQ(r->msg.getString("message"), "   ");
            // The record is not cleared between cases, so channel and target also prove that this
            // is the current window's request and not one from the case before.
            EXPECT_EQ(r->msg.getInt("channel"), c.channel);
            EXPECT_EQ(r->msg.getInt("target"), c.target);
            // A send empties the label, so a second tap without new typing must leave the count
            // where it was.
            const size_t before = sent("ReqChat");
            ASSERT_TRUE(screen().tap("friendChat/sendBtn"));
            EXPECT_EQ(sent("ReqChat"), before) << "the label was cleared: nothing more";
        }
        screen().close("friendChat");
        screen().wait(0.3);
    }
}

TEST_F(ConversationScreens, AnEmptyConversationSaysSoUntilItsFirstMessageArrives) {
    screen().open("friendChat", PanelParams(Value::record({{"channel", Value(4)},
                                                           {"target", Value(7)},
                                                           {"data", test::V(R"({"user_id":7,"name":"P7"})")}})));
    screen().wait(0.4);
    EXPECT_TRUE(screen().visible("friendChat/pnlEmpty"));
    EXPECT_EQ(screen().text("friendChat/lblEmpty").value_or(""), lan("还没有消息，打个招呼吧"));
    // The message is stored while the window is already open. The hook on the next line then makes
    // the window read the store, which removes the empty notice and draws the row.
    chat().AddMsg(Value::list({line(1, 4, 7, "hi there", kMe)}));
    (void)game().runtime.otherHandler.call(keys::checkFriendMsg);
    screen().wait(0.1);
    EXPECT_FALSE(screen().visible("friendChat/pnlEmpty")) << "the first message takes the empty state away";
    EXPECT_EQ(rowText("friendChat", 1, "lblMsg"), "hi there");
}

TEST_F(ConversationScreens, AShareBubbleOpensTheSharedHeroAndABadOneNothing) {
    // Both lines are shares of category 302 in the format the picker sends. The first names hero
    // 1000100, the second the id 99, for which there is no hero row.
    chat().AddMsg(Value::list({line(1, 4, 7, "1000100,12|0,0;0,0;0,0;0,0", kMe, 302),
                               line(2, 4, 7, "99,12|0,0;0,0;0,0;0,0", kMe, 302)}));
    screen().open("friendChat",
                  PanelParams(test::V(R"({"channel":4,"target":7,"data":{"user_id":7,"name":"P7"}})")));
    screen().wait(0.4);
    // The bad share is tapped first. After the good one heroInfo would be open already, and its
    // absence could no longer be checked.
    ASSERT_TRUE(tapRow("friendChat", 2)) << "the share without a hero row";
    screen().wait(0.3);
    EXPECT_FALSE(isShown("heroInfo"));
    eng::Node* row = cellRow("friendChat", 1);
    ASSERT_NE(row, nullptr);
    screen().tapAt(ScreenDriver::centreOf(*row->findChildByName("pnlBubble")));
    screen().wait(0.5);
    ASSERT_TRUE(isShown("heroInfo")) << ::testing::PrintToString(screen().shown());
}

TEST_F(ConversationScreens, UnionMailSwitchesToAPrivateConversationWithItsWriter) {
    game().data.set("user", "ally_rank", Value(1));
    game().data.set("my_ally", "ally_id", Value(9));
    // One notice by another writer and one by the player, both to union 9. The icon is tested on
    // row 1, the other writer's, whose name P7 becomes the title after the switch.
    chat().AddMsg(Value::list({line(1, 5, 7, "union notice", 9), line(2, 5, kMe, "mine", 9)}));
    bool called = false;
    PanelParams p(Value::record({{"channel", Value(5)}, {"target", Value(9)}, {"data", Value::newTable()}}));
    // The flag is captured by reference and outlives the window, which this test closes before it
    // ends.
    p.callbacks["callback"] = [&called](const Value&) { called = true; };
    screen().open("friendChat", std::move(p));
    screen().wait(0.4);
    EXPECT_FALSE(screen().visible("friendChat/layerBg/bottom"));
    eng::Node* other = cellRow("friendChat", 1);
    ASSERT_NE(other, nullptr);
    eng::Node* icon = other->findChildByName("btnPrivate");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    screen().tapAt(ScreenDriver::centreOf(*icon));
    screen().wait(0.3);
    // The same window stays open and changes its conversation: the title turns into the writer's
    // name, and the input bar that union mail lacks appears.
    EXPECT_EQ(screen().text("friendChat/nodeTitle").value_or(""), "P7");
    EXPECT_TRUE(screen().visible("friendChat/layerBg/bottom"));
    screen().close("friendChat");
    screen().wait(0.3);
    EXPECT_FALSE(called) << "after the switch the window holds no callback";
}

TEST_F(ConversationScreens, LongPressTranslationAndPaging) {
    chat().AddMsg(Value::list({line(1, 4, 7, "bonjour", kMe)}));
    screen().open("friendChat",
                  PanelParams(test::V(R"({"channel":4,"target":7,"data":{"user_id":7,"name":"P7"}})")));
    screen().wait(0.4);
    eng::Node* row = cellRow("friendChat", 1);
    ASSERT_NE(row, nullptr);
    eng::Node* bubble = row->findChildByName("pnlBubble");
    ASSERT_NE(bubble, nullptr);
    eng::EventDispatcher& touches = game().host.director.getEventDispatcher();
    const eng::Vec2 at = ScreenDriver::centreOf(*bubble);
    // Presses at the point taken above, with the wait between down and up as the length of the
    // press. The waits around it keep two presses from running together.
    auto press = [&](double seconds) {
        screen().wait(0.2);
        touches.injectTouchBegan(0, at);
        screen().wait(seconds);
        touches.injectTouchEnded(0, at);
        screen().wait(0.05);
    };
    // The window counts whole ticks while the finger is down. A press of 1.5 seconds covers one
    // and 2.2 seconds two, and the menu needs two.
    press(1.5);
    EXPECT_FALSE(screen().visible("friendChat/layerBg/nodeChatMenu")) << "one tick is not enough";
    press(2.2);
    ASSERT_TRUE(screen().visible("friendChat/layerBg/nodeChatMenu")) << "the second tick opens it";
    ASSERT_TRUE(screen().tap("friendChat/m1"));
    EXPECT_EQ(screen().text("friendChat/lblIn").value_or(""), "bonjour")
        << "the desktop's version takes the label";
    EXPECT_FALSE(screen().visible("friendChat/layerBg/nodeChatMenu"));

    // Three taps on the translate control: one request, then the held texts.
    eng::Node* trans = row->findChildByName("btnTrans");
    ASSERT_NE(trans, nullptr);
    screen().tapAt(ScreenDriver::centreOf(*trans));
    // The second tap comes while the first request is still unanswered, so it must neither send
    // again nor switch the text.
    screen().tapAt(ScreenDriver::centreOf(*trans));
    ASSERT_EQ(sent("ReqTranslate"), 1u) << "a second tap while it is asked sends nothing";
    // Copied before it is answered, so the reply does not depend on what the redraw does to the
    // record.
    RecordedRequest tr = *last("ReqTranslate");
    tr.callback(RpcRet{}, test::V(R"({"dst_txt":"hello"})"));
    screen().wait(0.1);
    EXPECT_EQ(rowText("friendChat", 1, "lblMsg"), "hello");
    // With both texts held, each further tap only swaps them: the original here, the translation
    // on the next, and the request count stays at 1.
    screen().tapAt(ScreenDriver::centreOf(*trans));
    screen().wait(0.1);
    EXPECT_EQ(rowText("friendChat", 1, "lblMsg"), "bonjour");
    screen().tapAt(ScreenDriver::centreOf(*trans));
    screen().wait(0.1);
    EXPECT_EQ(rowText("friendChat", 1, "lblMsg"), "hello");
    EXPECT_EQ(sent("ReqTranslate"), 1u);

    // Pulling past the top asks the older page of this conversation.
    const size_t before = sent("ReqGetChat");
    ASSERT_TRUE(screen().drag("friendChat/layerBg/pnlList", {0, -400}));
    screen().wait(0.6);
    ASSERT_GT(sent("ReqGetChat"), before);
    EXPECT_EQ(last("ReqGetChat")->msg.getInt("target"), 7);
    EXPECT_EQ(last("ReqGetChat")->msg.getInt("channel"), 4);
}

TEST_F(ConversationScreens, TheGroupPickerCountsMarksAndKeepsToItsLimit) {
    game().data.set("user", "ally_rank", Value(1));
    // Entries come in two shapes, with the player inside "user" or directly in the entry, and both
    // must give a name and an id. The first list is the friends, the second the union members, and
    // Ann is in both. Bo has no union flag and shows "[---]".
    const Value data =
        test::V(R"([[{"user":{"user_id":5,"name":"Ann"},"ally_flag":"ABC"},{"user_id":6,"name":"Bo"}],
                                   [{"user":{"user_id":5,"name":"Ann"}},{"user":{"user_id":8,"name":"Cy"}}]])");
    screen().open("friendSelect", PanelParams(Value::record({{"type", Value(2)},
                                                             {"data", data},
                                                             {"group_id", Value(77)},
                                                             {"group_base", test::V(R"({"name":"Crew"})")},
                                                             {"joinMaxNum", Value(2)}})));
    screen().wait(0.4);
    EXPECT_EQ(screen().text("friendSelect/btnText").value_or(""), lan("添加"));
    // Tapped with nothing marked: a toast appears and the picker stays open for the steps below.
    ASSERT_TRUE(screen().tap("friendSelect/chatBtn"));
    EXPECT_EQ(test::centreToast(game()), lan("当前没有选择成员"));
    ASSERT_TRUE(tapRow("friendSelect", 0));  // expand friends: rows 1, 2, then the members' header at 3
    EXPECT_EQ(rowText("friendSelect", 1, "lblName"), "[ABC]Ann");
    EXPECT_EQ(rowText("friendSelect", 2, "lblName"), "[---]Bo");
    ASSERT_TRUE(tapRow("friendSelect", 1));
    ASSERT_TRUE(tapRow("friendSelect", 2));
    // This counter means marked out of those in the section, two of two friends. It is not the
    // limit, which happens to be 2 as well.
    EXPECT_EQ(rowText("friendSelect", 0, "lblCount"), "2/2");
    ASSERT_TRUE(tapRow("friendSelect", 0));  // collapse and expand again: marks and counter stay
    ASSERT_TRUE(tapRow("friendSelect", 0));
    EXPECT_EQ(rowText("friendSelect", 0, "lblCount"), "2/2");
    ASSERT_TRUE(tapRow("friendSelect", 3));  // expand the union members
    ASSERT_TRUE(tapRow("friendSelect", 4));  // Ann again, marked in both: sent once
    EXPECT_EQ(rowText("friendSelect", 3, "lblCount"), "1/2");
    // Four marks are set now, but Ann's two count once, which leaves Ann, Bo and Cy: three players
    // against a limit of 2. Marking is still allowed; the limit is checked at the button.
    ASSERT_TRUE(tapRow("friendSelect", 5));  // Cy: three players over the limit of 2
    ASSERT_TRUE(screen().tap("friendSelect/chatBtn"));
    EXPECT_EQ(sent("ReqSnsGroupAction"), 0u);
    EXPECT_EQ(test::centreToast(game()), fillLiteral(lan("最多只能选择{1}人"), {"2"}));
    ASSERT_TRUE(tapRow("friendSelect", 2));  // Bo out: Ann and Cy
    ASSERT_TRUE(screen().tap("friendSelect/chatBtn"));
    RecordedRequest* r = last("ReqSnsGroupAction");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->msg.getInt("action"), 3);
    EXPECT_EQ(r->msg.getInt("group_id"), 77);
    EXPECT_EQ(r->msg.getString("group_name"), "Crew");
    // The table counts from 1 and holds bare ids. Ann's 5 appears once although she is marked in
    // both sections.
    const Value member = r->msg.get("member");
    ASSERT_EQ(member.size(), 2u);
    EXPECT_EQ(member.get(int64_t{1}).asInt(), 5);
    EXPECT_EQ(member.get(int64_t{2}).asInt(), 8);
    r->callback(RpcRet{.retcode = WCODE::ERR}, Value());
    screen().wait(0.2);
    EXPECT_TRUE(isShown("friendSelect")) << "an error keeps the picker and its choice";
    // Looked up again after the error reply instead of using the old pointer, then answered with
    // success, which closes the picker.
    r = last("ReqSnsGroupAction");
    r->callback(RpcRet{}, Value());
    screen().wait(0.3);
    EXPECT_FALSE(isShown("friendSelect"));

    // Remove mode for a group of the player alone: an empty list and the no-member toast.
    screen().open("friendSelect",
                  PanelParams(test::V(R"({"type":3,"group_id":77,"group_user":[{"user_id":10010001}]})")));
    screen().wait(0.4);
    // The player is the group's only user and is left out of the list, so there is no row at all
    // and the button finds nothing chosen.
    EXPECT_EQ(list("friendSelect")->numberOfCells(), 0u);
    ASSERT_TRUE(screen().tap("friendSelect/chatBtn"));
    EXPECT_EQ(test::centreToast(game()), lan("当前没有选择成员"));
}

}  // namespace
}  // namespace zq
