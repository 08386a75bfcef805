// The mail panels over a whole game with real touches: the mailbox's rows, swipe and bulk buttons, paging
// and its failures; the details' steps, take button and expiry; the folder rows; the union mail writer.

#include <gtest/gtest.h>

#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"
#include "game/app/GameWiring.h"
#include "game/chat/ChatRules.h"
#include "game/chat/MailMgr.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// A whole game whose requests stop at the recorder. A test fills the mail manager directly, drives
// the panels by touch, then answers a request by running its recorded callback, so it decides when
// a reply arrives and whether it fails. The constructor sets the wiring so that it is in place
// before SetUp runs.
struct MailScreen : test::ScreenGame {
    MailScreen() { wiring = gameWiring({}); }
    RecordingRequestSink recorder;

    // The base SetUp goes first, as the lines after it need the game. The name Ann comes back in
    // the greeting of the mail details.
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().data.set("user", "user_id", Value(int64_t{10010001}));
        game().data.set("user", "user_name", Value("Ann"));
        game().requestRoute.setSink(recorder.sink());
    }
    MailMgr& mail() { return game().mailMgr; }
    int64_t now() { return static_cast<int64_t>(game().getServerTime()); }
    // A full mail with its number in the title, so that a row can be told by its text. bonus sets
    // the attachments and their flag together, since the two must agree. expiresIn counts seconds
    // from the server's time now: the default is one day, and a negative value makes a mail that
    // has already expired.
    Value mailOf(int64_t seqno, int64_t flag, bool bonus = false, int64_t expiresIn = 86400) {
        Value content = test::V(R"({"editable_content":{"title":"T","content":"body"}})");
        content.getTable("editable_content").set("title", Value("mail " + std::to_string(seqno)));
        if (bonus) content.set("rpt_bonus", test::V(R"({"bonuses":[{"cat":2,"gid":0,"num":5},{"cat":1,"gid":1001,"num":2}]})"));
        return Value::record({{"brief", Value::record({{"seqno", Value(seqno)},
                                                       {"flag", Value(flag | (bonus ? kMailFlagBonus : 0))},
                                                       {"category", Value(1)},
                                                       {"time", Value(int64_t{1767225600})},
                                                       {"expired", Value(now() + expiresIn)}})},
                              {"content", content}});
    }
    // Folder 1 gets a total equal to the mails handed over, so the counters agree with the cache.
    // unread is not worked out from the flags; a test that needs another count must pass it.
    void hold(std::initializer_list<Value> mails, int64_t unread = 1) {
        mail().AddFolder(Value::list({Value::record({{"folder", Value(1)},
                                                     {"total", Value(static_cast<int64_t>(mails.size()))},
                                                     {"unread", Value(unread)}}),
                                      Value::record({{"folder", Value(2)}, {"total", Value(0)}, {"unread", Value(0)}})}));
        Value list = Value::newTable();
        for (const Value& m : mails) list.push(m);
        mail().AddMail(list);
    }
    // The newest request of that name, or null. The pointer leads into recorder.sent and not to a
    // copy, so fetch it again once another request has gone out.
    RecordedRequest* last(std::string_view name) {
        for (auto it = recorder.sent.rbegin(); it != recorder.sent.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    size_t count(std::string_view name) const {
        return static_cast<size_t>(std::count_if(recorder.sent.begin(), recorder.sent.end(),
                                                 [&](const RecordedRequest& r) { return r.name == name; }));
    }
    eng::TableView* table() {
        auto* holder = screen().find("mailList/pnlTableView");
        auto* list =
            holder ? dynamic_cast<TableViewWithBar*>(holder->getChildByName("myTableView")) : nullptr;
        return list ? list->tableView() : nullptr;
    }
    // Null when the panel, the table, the cell or the child is missing. Row 0 is the top one, the
    // newest mail.
    eng::Node* row(size_t i, std::string_view child) {
        eng::TableView* t = table();
        eng::TableViewCell* cell = t ? t->cellAtIndex(i) : nullptr;
        return cell ? cell->findChildByName(child) : nullptr;
    }
    // A missing widget also gives false, so a false result alone does not prove that a button is
    // there and greyed.
    bool touchable(std::string_view path) {
        auto* w = dynamic_cast<eng::Widget*>(screen().find(path));
        return w && w->isTouchEnabled();
    }
    std::string lan(std::string_view s) { return game().text.lan(s); }
    eng::Node* folderPart(int folder, std::string_view child) {
        eng::Node* row = screen().find("mailMenu/folder" + std::to_string(folder));
        return row ? row->findChildByName(child) : nullptr;
    }
    // A missing label gives "(none)", which makes a comparison fail with a readable text instead
    // of a crash.
    std::string folderLabel(int folder) {
        auto* t = dynamic_cast<eng::Text*>(folderPart(folder, "nodeLblMenu"));
        return t ? t->getString() : std::string("(none)");
    }
    // The reply of an action naming the mails changed, as the server sends it.
    static Value actionReply(int64_t action, std::vector<int64_t> seqnos, int64_t unread) {
        Value ids = Value::newTable();
        for (int64_t s : seqnos) ids.push(Value(s));
        // total is 3 whatever the mailbox held before, so any counter drawn after this reply shows
        // 3 as its second number.
        return Value::record({{"action", Value(action)},
                              {"folder", Value::list({Value::record({{"folder", Value(1)},
                                                                     {"total", Value(int64_t{3})},
                                                                     {"unread", Value(unread)}})})},
                              {"seqno", ids}});
    }
};

TEST_F(MailScreen, AnEmptyBoxAsksNothingAndShowsTheTip) {
    screen().open("mailList");
    screen().wait(0.2);
    EXPECT_EQ(count("ReqGetRpt"), 0u);
    EXPECT_TRUE(screen().visible("mailList/cmnTipBg"));
    EXPECT_FALSE(screen().visible("mailList/bottom"));
    EXPECT_EQ(screen().text("mailList/title"), lan("邮件"));
}

TEST_F(MailScreen, RowsNewestFirstWithTheirMarksAndGreyedBulkButtons) {
    // Handed over as 1, 3, 2, so the order on screen cannot come from the order of arrival. Mail 3
    // is unread with attachments to take, mail 2 is read with its attachments taken, and mail 1 is
    // read and plain; each mark below depends on one of these.
    hold({mailOf(1, kMailFlagRead), mailOf(3, 0, true), mailOf(2, kMailFlagRead | kMailFlagTaken, true)});
    screen().open("mailList");
    screen().wait(0.2);
    ASSERT_NE(table(), nullptr);
    EXPECT_EQ(table()->numberOfCells(), 3u);
    auto title = [&](size_t i) { return dynamic_cast<eng::Text*>(row(i, "nodeTitle"))->getString(); };
    EXPECT_EQ(title(0), "mail 3");
    EXPECT_EQ(title(1), "mail 2");
    EXPECT_EQ(title(2), "mail 1");
    EXPECT_EQ(dynamic_cast<eng::Text*>(row(0, "nodeDetails"))->getString(), "body...");
    EXPECT_TRUE(row(0, "nodeMailIc01")->isVisible()) << "unread";
    EXPECT_TRUE(row(1, "nodeMailIc02")->isVisible()) << "read";
    EXPECT_FALSE(row(2, "reward")->isVisible()) << "a plain row";
    EXPECT_FALSE(dynamic_cast<eng::Widget*>(row(1, "nodeGet"))->isTouchEnabled()) << "taken";
    // Both bulk buttons are live because of mail 3 alone: it is the one unread mail and the one
    // with attachments not yet taken.
    EXPECT_TRUE(touchable("mailList/mailViewBtn"));
    EXPECT_TRUE(touchable("mailList/mailRewardBtn"));

    // Read all: the server names the mails it read; the button greys.
    ASSERT_TRUE(screen().tap("mailList/mailViewBtn"));
    RecordedRequest* r = last("ReqRptAction");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->msg.getInt("action"), kMailActionRead);
    EXPECT_TRUE(r->msg.get("seqno").isNil() || r->msg.get("seqno").size() == 0) << "every mail";
    EXPECT_FALSE(screen().visible("mailList/bottom")) << "hidden until the reply";
    // Only mail 3 is named, as the other two were read already. The buttons follow this reply and
    // not the tap.
    r->callback(RpcRet{}, actionReply(kMailActionRead, {3}, 0));
    screen().wait(0.1);
    EXPECT_TRUE(screen().visible("mailList/bottom"));
    EXPECT_FALSE(touchable("mailList/mailViewBtn")) << "every mail read";
    EXPECT_TRUE(touchable("mailList/mailDelBtn"));

    // A swipe on the attachment row uncovers its take button, which takes that mail.
    eng::Node* bar = row(0, "nodeBarBg");
    // The start point is measured before the drag, while the row is at rest. The wait after the
    // drag lets the slide finish, and only then is the take button measured and tapped.
    const eng::Vec2 from = zq::ScreenDriver::centreOf(*bar);
    screen().dragAt(from, {from.x - 120, from.y});
    screen().wait(0.6);
    screen().tapAt(zq::ScreenDriver::centreOf(*row(0, "nodeGet")));
    r = last("ReqRptAction");
    ASSERT_EQ(r->msg.getInt("action"), kMailActionTake);
    // Value lists count from 1, so get(1) is the first number; 3 is the mail of row 0, the row
    // that was swiped.
    EXPECT_EQ(r->msg.get("seqno").get(1).asInt(), 3);
    r->callback(RpcRet{}, actionReply(kMailActionTake, {3}, 0));
    screen().wait(0.1);
    EXPECT_FALSE(touchable("mailList/mailRewardBtn")) << "no attachment left";
    const size_t before = recorder.sent.size();
    // The tap reports success on a greyed button too, so the unchanged number of requests is what
    // proves that nothing happened.
    ASSERT_TRUE(screen().tap("mailList/mailRewardBtn"));
    EXPECT_EQ(recorder.sent.size(), before) << "a greyed take all sends nothing";
}

TEST_F(MailScreen, ATapOpensTheDetailsAndReadsAnUnreadMailWhoseReplyArrivesAfterTheClose) {
    // Mail 2 sorts to row 0 and is the unread one, so the tap below must send a read for it.
    hold({mailOf(1, kMailFlagRead), mailOf(2, 0)});
    screen().open("mailList");
    screen().wait(0.2);
    screen().tapAt(zq::ScreenDriver::centreOf(*row(0, "nodeBarBg")));
    screen().wait(0.2);
    EXPECT_TRUE(game().pnlMgr.isShow("mailDetails"));
    RecordedRequest* read = last("ReqRptAction");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->msg.get("seqno").get(1).asInt(), 2);
    // Both panels go before the reply comes. The callback must therefore work without them and
    // still bring folder 1 from 1 unread to 0.
    game().pnlMgr.close("mailDetails");
    game().pnlMgr.close("mailList");
    screen().wait(0.2);
    read->callback(RpcRet{}, actionReply(kMailActionRead, {2}, 0));
    ASSERT_TRUE(mail().GetFolder(1).has_value());
    EXPECT_EQ(mail().GetFolder(1)->getInt("unread"), 0) << "the manager has the reply though the panels closed";
}

TEST_F(MailScreen, AFailedPageLeavesTheListOpenToTheNextBounce) {
    // Five mails expected and none held: opening the list has to ask for a first page.
    mail().AddFolder(Value::list({Value::record({{"folder", Value(1)}, {"total", Value(5)}, {"unread", Value(5)}})}));
    screen().open("mailList");
    screen().wait(0.2);
    RecordedRequest* page = last("ReqGetRpt");
    ASSERT_NE(page, nullptr) << "the first page";
    page->callback(RpcRet{.retcode = 99}, Value::newTable());
    screen().wait(0.1);
    EXPECT_FALSE(mail().isChace(0));
    // Called on the manager directly, in place of a bounce at the end of the list. It can ask
    // again only because the failure left the end flag unset.
    mail().getDropDownMsg(0, true);
    EXPECT_EQ(count("ReqGetRpt"), 2u) << "asked again";
    // A reply that succeeds with an empty report is the end of the list, and the next call sends
    // nothing.
    last("ReqGetRpt")->callback(RpcRet{}, Value::record({{"report", Value::newTable()}}));
    EXPECT_TRUE(mail().isChace(0));
    mail().getDropDownMsg(0, true);
    EXPECT_EQ(count("ReqGetRpt"), 2u) << "the end of the list";
}

TEST_F(MailScreen, DetailsStepReadExpireAndTake) {
    // The details step through 3, 2, 1, as the list shows them. Mail 3 is unread, has attachments
    // and expires in 2 seconds; mail 2 is read and expired 5 seconds ago; mail 1 is unread and has
    // a day left.
    hold({mailOf(3, 0, true, 2), mailOf(2, kMailFlagRead, false, -5), mailOf(1, 0)});
    screen().open("mailList");
    screen().wait(0.2);
    screen().tapAt(zq::ScreenDriver::centreOf(*row(0, "nodeBarBg")));
    screen().wait(0.2);
    ASSERT_TRUE(game().pnlMgr.isShow("mailDetails"));
    EXPECT_EQ(screen().text("mailDetails/lblTitle"), fillLiteral(lan("你好，{1}"), {"Ann"}) + " :");
    EXPECT_TRUE(screen().visible("mailDetails/ttlBar"));
    EXPECT_NE(screen().text("mailDetails/term"), lan("已过期"));
    // now() drops the fraction of a second, so mail 3 had between 1 and 2 seconds to live when it
    // was made. The two waits of 0.2 leave it valid for the check above, and 2.5 more take it past
    // its end with the panel still open.
    screen().wait(2.5);
    EXPECT_EQ(screen().text("mailDetails/term"), lan("已过期")) << "expired while shown";

    // Opening mail 3 has already sent its read, so the steps below are measured against this count
    // and not against zero.
    const size_t reads = count("ReqRptAction");
    ASSERT_TRUE(screen().tap("mailDetails/prev"));
    EXPECT_EQ(count("ReqRptAction"), reads) << "previous on the first does nothing";
    ASSERT_TRUE(screen().tap("mailDetails/next"));
    EXPECT_EQ(screen().text("mailDetails/term"), lan("已过期")) << "an expired mail at once";
    EXPECT_FALSE(screen().visible("mailDetails/ttlBar")) << "no attachments";
    EXPECT_EQ(count("ReqRptAction"), reads) << "a read mail sends nothing";
    ASSERT_TRUE(screen().tap("mailDetails/next"));
    EXPECT_EQ(count("ReqRptAction"), reads + 1) << "an unread one is read";
    EXPECT_EQ(last("ReqRptAction")->msg.get("seqno").get(1).asInt(), 1);
    ASSERT_TRUE(screen().tap("mailDetails/next"));
    EXPECT_EQ(count("ReqRptAction"), reads + 1) << "next on the last does nothing";

    // Back from mail 1 over mail 2 to mail 3. Its time ran out above, yet the button can still be
    // touched and the take is sent: expiry does not block the attachments here.
    ASSERT_TRUE(screen().tap("mailDetails/prev"));
    ASSERT_TRUE(screen().tap("mailDetails/prev"));
    ASSERT_TRUE(touchable("mailDetails/mailBtn"));
    ASSERT_TRUE(screen().tap("mailDetails/mailBtn"));
    RecordedRequest* take = last("ReqRptAction");
    EXPECT_EQ(take->msg.getInt("action"), kMailActionTake);
    EXPECT_EQ(take->msg.get("seqno").get(1).asInt(), 3);
    take->callback(RpcRet{}, actionReply(kMailActionTake, {3}, 0));
    screen().wait(0.1);
    EXPECT_FALSE(touchable("mailDetails/mailBtn")) << "taken: greyed";
}

TEST_F(MailScreen, FolderRowsCountSlideAndReadTheirFolder) {
    // No folder has been added yet, so the rows have no counters and must ignore the touch.
    screen().open("mailMenu");
    screen().wait(0.35);  // the open animation
    const size_t before = recorder.sent.size();
    screen().tapAt(zq::ScreenDriver::centreOf(*folderPart(1, "nodeMenuBtn")));
    screen().wait(0.2);
    EXPECT_FALSE(game().pnlMgr.isShow("mailList")) << "no counters: no touch";
    EXPECT_EQ(recorder.sent.size(), before);
    game().pnlMgr.close("mailMenu");
    screen().wait(0.2);

    // The label shows unread before total, so folder 1 reads (3/10). The icon marks a folder with
    // unread mails, which leaves folder 2 without one.
    mail().AddFolder(Value::list({Value::record({{"folder", Value(1)}, {"total", Value(10)}, {"unread", Value(3)}}),
                                  Value::record({{"folder", Value(2)}, {"total", Value(4)}, {"unread", Value(0)}})}));
    screen().open("mailMenu");
    screen().wait(0.35);  // the open animation
    EXPECT_EQ(folderLabel(1), lan("系统邮件") + "(3/10)");
    EXPECT_EQ(folderLabel(2), lan("联盟邮件") + "(0/4)");
    EXPECT_TRUE(folderPart(1, "nodeIcon")->isVisible());
    EXPECT_FALSE(folderPart(2, "nodeIcon")->isVisible());
    const eng::Vec2 from = zq::ScreenDriver::centreOf(*folderPart(1, "nodeMenuBtn"));
    screen().dragAt(from, {from.x - 120, from.y});
    screen().wait(0.6);
    // The request names the folder and not its mails, so the whole folder is read in one go.
    screen().tapAt(zq::ScreenDriver::centreOf(*folderPart(1, "nodeReadBtn")));
    RecordedRequest* r = last("ReqRptAction");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->msg.getInt("action"), kMailActionRead);
    EXPECT_EQ(r->msg.getInt("folder"), 1);
    // The reply names no mail, and the label still changes: its numbers come from the folder
    // record, 0 unread of 3, not from counting mails.
    r->callback(RpcRet{}, actionReply(kMailActionRead, {}, 0));
    screen().wait(0.1);
    EXPECT_EQ(folderLabel(1), lan("系统邮件") + "(0/3)");
    EXPECT_FALSE(folderPart(1, "nodeIcon")->isVisible());
    screen().tapAt(zq::ScreenDriver::centreOf(*folderPart(2, "nodeMenuBtn")));
    screen().wait(0.3);
    EXPECT_TRUE(game().pnlMgr.isShow("mailList"));
}

TEST_F(MailScreen, TheWriterCountsCutsAndSendsToTheUnion) {
    // The writer takes its target from here; the 9 comes back in the request below.
    game().data.set("my_ally", "ally_id", Value(9));
    screen().open("mailWrite");
    screen().wait(0.35);  // the open animation
    EXPECT_EQ(screen().text("mailWrite/input"), lan("请输入文本"));
    // The placeholder does not count as text, so all 512 are still free.
    EXPECT_EQ(screen().text("mailWrite/title"), fillLiteral(lan("还可以再输入({1})个字"), {"512"}));
    ASSERT_TRUE(screen().tap("mailWrite/mailBtn"));
    EXPECT_EQ(count("ReqChat"), 0u) << "the placeholder sends nothing";

    // The edit box is looked up by its type among the children of editBg, as the test has no name
    // for it.
    eng::EditBox* box = nullptr;
    for (const auto& c : screen().find("mailWrite/editBg")->getChildren())
        if (auto* e = dynamic_cast<eng::EditBox*>(c.get())) box = e;
    ASSERT_NE(box, nullptr);
    // 600 letters are cut to 512, which leaves 0 to type. Each letter is one byte and one
    // character, so the result is the same whichever of the two is counted.
    box->typeText(std::string(600, 'a'));
    box->endEditing();
    EXPECT_EQ(screen().text("mailWrite/input"), std::string(512, 'a'));
    EXPECT_EQ(screen().text("mailWrite/title"), fillLiteral(lan("还可以再输入({1})个字"), {"0"}));
    ASSERT_TRUE(screen().tap("mailWrite/mailBtn"));
    RecordedRequest* r = last("ReqChat");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->msg.getInt("channel"), 5);
    EXPECT_EQ(r->msg.getInt("target"), 9);
    EXPECT_EQ(r->msg.getString("message"), std::string(512, 'a'));
    // After a failure the panel stays open with its text, so the second tap can send the same
    // message again without retyping.
    r->callback(RpcRet{.retcode = 6203}, Value::newTable());
    screen().wait(0.1);
    EXPECT_TRUE(game().pnlMgr.isShow("mailWrite")) << "a failed send keeps the text";
    EXPECT_EQ(screen().text("mailWrite/input"), std::string(512, 'a'));
    ASSERT_TRUE(screen().tap("mailWrite/mailBtn"));
    // Fetched anew, because r is the first request, which has had its answer; this one belongs to
    // the second tap.
    last("ReqChat")->callback(RpcRet{}, Value::newTable());
    screen().wait(0.4);
    EXPECT_FALSE(game().pnlMgr.isShow("mailWrite"));

    // Typed text that reads like the placeholder is the player's own and goes out.
    screen().open("mailWrite");
    screen().wait(0.35);  // the open animation
    EXPECT_EQ(screen().text("mailWrite/input"), lan("请输入文本")) << "reopened on the placeholder";
    // box was found at the first opening and is used again here, so the writer's edit box has to
    // survive a close and a reopen.
    box->typeText(lan("请输入文本"));
    box->endEditing();
    ASSERT_TRUE(screen().tap("mailWrite/mailBtn"));
    // The failed send, the repeat and this one make 3. The writer therefore cannot spot its
    // placeholder by comparing texts; it has to know whether the player typed.
    EXPECT_EQ(count("ReqChat"), 3u);
    // An edit ended empty puts the placeholder back.
    ASSERT_TRUE(box->beginEditing());
    // deleteBackward returns false once nothing is left, which ends the loop on an empty box.
    while (box->deleteBackward()) {
    }
    box->endEditing();
    EXPECT_EQ(screen().text("mailWrite/input"), lan("请输入文本"));
}

}  // namespace
}  // namespace zq
