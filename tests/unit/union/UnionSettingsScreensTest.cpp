// The union settings over a whole game with real touches and recorded requests: the board's tiles and
// dialogs by rank, leaving and dissolving, the editors' gates and saves, and the join conditions.

#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/EditBox.h"
#include "game/ui/PopupAnim.h"
#include "game/ui/ScreenDriver.h"
#include "unit/app/CentreToast.h"
#include "unit/app/RecordingScreenGame.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// Drives the union's settings board and its dialogs with taps and typed text, and checks what is
// sent and what stays open. A test sets the rank and the stored union first, because the panels
// take their starting values from there, and then opens a panel and waits until it can be touched.
// A save is followed in two steps: the tap records a request, and the test then calls its callback
// with a success or a failure. The panels are checked after each step, since a good reply may
// close them while a failure must not.
struct UnionSettingsScreens : test::RecordingScreenGame {
    // The rank goes both into the store and into the panel's parameters, so that the two agree.
    void openSet(int64_t r) {
        rank(r);
        screen().open("unionSet", Value::record({{"rank", Value(r)}}));
        screen().wait(0.5);
    }
    bool tileShown(int tag) { return screen().visible("unionSet/tile" + std::to_string(tag)); }
    // The newest popup, once it has grown in and answers taps.
    std::string dialog() {
        screen().wait(kOpenAnimSeconds);
        const auto pop = screen().stacks().pop;
        // The last entry is the topmost popup, and an empty string means there is none. Tests
        // build node paths from the returned name and check only how it starts.
        return pop.empty() ? std::string() : pop.back();
    }
    eng::Node* badgeCell(int i) {
        eng::Node* item = screen().find("unionBadgeEdit/badge" + std::to_string(i));
        // The panel inside the badge item is the part that is tapped and that holds the tick. A
        // badge that is not there gives null, so callers check before using it.
        return item ? item->getChildByName("pnl01") : nullptr;
    }
    bool ticked(int i) {
        eng::Node* cell = badgeCell(i);
        eng::Node* ck = cell ? cell->getChildByName("nodeCk") : nullptr;
        // A tick counts only when its node exists and is visible; a missing cell reads as not
        // ticked.
        return ck && ck->isVisible();
    }
    eng::EditBox* edit(std::string_view path) { return dynamic_cast<eng::EditBox*>(screen().find(path)); }
    // The text stands for the whole new content, so "" empties the box. Editing must be ended, as
    // the panel takes the text over only then, and one frame runs before the labels are read. A
    // failed ASSERT leaves this helper only; the calling test goes on.
    void type(std::string_view path, std::string_view text) {
        eng::EditBox* box = edit(path);
        ASSERT_NE(box, nullptr) << path;
        box->beginEditing();
        box->typeText(text);
        box->endEditing();
        screen().frame();
    }
};

TEST_F(UnionSettingsScreens, TheBoardShowsTheTilesOfTheRankAndTheLeadersDissolveButton) {
    openSet(1);
    // The loop goes through all seven tags, so a tile that should be hidden fails the test as
    // surely as a missing one.
    for (int tag = 1; tag <= 7; ++tag) EXPECT_EQ(tileShown(tag), tag == 2 || tag == 7) << "member, tile " << tag;
    EXPECT_FALSE(screen().visible("unionSet/btn02"));
    EXPECT_EQ(screen().text("unionSet/layerBg/pnlTiles/tile7/label"), lan("退出联盟"));
    // The board is closed before it is opened for the other rank, so that its tiles are chosen
    // anew.
    screen().close("unionSet");
    screen().wait(0.3);

    openSet(3);
    for (int tag = 1; tag <= 7; ++tag) EXPECT_EQ(tileShown(tag), tag != 7) << "leader, tile " << tag;
    EXPECT_TRUE(screen().visible("unionSet/btn02"));

    // The declaration and the conditions open over the board, which stays.
    ASSERT_TRUE(screen().tap("unionSet/tile5"));
    screen().wait(0.3);
    EXPECT_TRUE(game().pnlMgr.isShow("unionNoticeEdit"));
    EXPECT_EQ(screen().text("unionNoticeEdit/title"), lan("对外宣言"));
    // The editor lies over the board and must go before the next tile can be tapped.
    screen().close("unionNoticeEdit");
    ASSERT_TRUE(screen().tap("unionSet/tile6"));
    screen().wait(0.3);
    EXPECT_TRUE(game().pnlMgr.isShow("unionApply"));
    EXPECT_TRUE(game().pnlMgr.isShow("unionSet"));
    screen().close("unionApply");

    // Invitations ask for the recommendations first and open them on the server's yes.
    ASSERT_TRUE(screen().tap("unionSet/tile1"));
    RecordedRequest* invite = last("ReqAllyAllyInviteAction");
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(invite->msg.getInt("action"), 2);
    // The invitation panel opens from this callback and not from the tap; an empty list of
    // recommendations is enough.
    invite->callback(RpcRet{}, V(R"({"invite":[]})"));
    screen().wait(0.3);
    EXPECT_TRUE(game().pnlMgr.isShow("unionInvite"));
    EXPECT_TRUE(game().pnlMgr.isShow("unionSet"));
}

TEST_F(UnionSettingsScreens, TheBadgeIsSavedOnlyWhenItChanges) {
    // Stored before the editor opens, since this is the badge it ticks and later compares with.
    game().data.set("my_ally", "avatar", Value(int64_t{4}));
    openSet(3);
    ASSERT_TRUE(screen().tap("unionSet/tile3"));
    screen().wait(0.4);
    ASSERT_TRUE(game().pnlMgr.isShow("unionBadgeEdit"));
    EXPECT_TRUE(ticked(4));
    EXPECT_FALSE(ticked(5));
    ASSERT_TRUE(screen().tap("unionBadgeEdit/btn01"));
    screen().wait(0.3);
    EXPECT_EQ(sent("ReqSetAllyInfo"), 0u) << "the badge it opened with";
    EXPECT_TRUE(game().pnlMgr.isShow("unionSet"));

    ASSERT_TRUE(screen().tap("unionSet/tile3"));
    screen().wait(0.4);
    ASSERT_NE(badgeCell(9), nullptr);
    screen().tapAt(ScreenDriver::centreOf(*badgeCell(9)));
    EXPECT_TRUE(ticked(9));
    // The tick moves from 4 to 9, so one tap both chooses the new badge and drops the old one.
    EXPECT_FALSE(ticked(4));
    ASSERT_TRUE(screen().tap("unionBadgeEdit/btn01"));
    screen().wait(0.3);
    RecordedRequest* save = last("ReqSetAllyInfo");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->msg.getInt("avatar"), 9);
    // The request names only the field that changed, so saving a badge cannot overwrite the
    // notice.
    EXPECT_FALSE(save->msg.has("bbs"));
    // The same recorded callback is called twice, first with a failure and then with a success, to
    // show both outcomes from one tap.
    save->callback(RpcRet{.retcode = WCODE::ERR_RPC_TIMEOUT}, Value::newTable());
    EXPECT_TRUE(game().pnlMgr.isShow("unionSet")) << "a refusal keeps the board";
    save->callback(RpcRet{}, V(R"({"avatar":9})"));
    screen().wait(0.3);
    EXPECT_FALSE(game().pnlMgr.isShow("unionSet"));
}

TEST_F(UnionSettingsScreens, LeavingClearsTheUnionOnAnyOkReplyAndAFailureKeepsTheDialog) {
    // The id and the name are filled in so that there is something to lose: the name must outlive
    // the failed reply and be gone after the good one.
    game().data.set("my_ally", "ally_id", Value(int64_t{5}));
    game().data.set("my_ally", "name", Value("Crew"));
    openSet(1);
    ASSERT_TRUE(screen().tap("unionSet/tile7"));
    std::string d = dialog();
    ASSERT_TRUE(d.starts_with("showConfirmTips")) << d;
    EXPECT_EQ(screen().text(d + "/lblContent"), lan("本次退出联盟后，需要1小时才能申请加入新联盟。是否确认退出联盟？"));
    ASSERT_TRUE(screen().tap(d + "/btnConfirm"));
    RecordedRequest* leave = last("ReqAllyMemberAction");
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->msg.getInt("action"), 3);
    // The player who leaves is not named in the request; the target stays 0.
    EXPECT_EQ(leave->msg.getInt("target"), 0);
    leave->callback(RpcRet{.retcode = WCODE::ERR_RPC_TIMEOUT}, Value::newTable());
    EXPECT_EQ(dialog(), d) << "the dialog stays after a failure";
    EXPECT_EQ(game().data.peek("my_ally", "name")->asString(), "Crew");

    // The server agreed but echoed another action: the player is out all the same.
    leave->callback(RpcRet{}, V(R"({"action":9})"));
    screen().wait(0.3);
    EXPECT_FALSE(game().pnlMgr.isShow("unionSet"));
    EXPECT_NE(dialog(), d);
    // Cleared may mean no entry, a nil or an empty string, and all three pass. The checks run in
    // this order because the pointer may be null and a nil holds no text.
    const Value* name = game().data.peek("my_ally", "name");
    EXPECT_TRUE(!name || name->isNil() || name->asString().empty()) << "the union data is cleared";
    EXPECT_EQ(test::centreToast(game()), lan("退盟成功"));
}

TEST_F(UnionSettingsScreens, TheLeaderDissolvesAfterTheDialog) {
    game().data.set("my_ally", "name", Value("Crew"));
    openSet(3);
    ASSERT_TRUE(screen().tap("unionSet/btn02"));
    std::string d = dialog();
    ASSERT_TRUE(d.starts_with("showConfirmTips")) << d;
    ASSERT_TRUE(screen().tap(d + "/btnCancel"));
    screen().wait(0.2);
    // Cancelling sends nothing. The count is used here since no such request has been made before.
    EXPECT_EQ(sent("ReqAllyDismiss"), 0u);
    ASSERT_TRUE(screen().tap("unionSet/btn02"));
    // The name is read again because the second tap opens a new dialog, whose name need not be the
    // first one's.
    d = dialog();
    ASSERT_TRUE(screen().tap(d + "/btnConfirm"));
    screen().wait(0.2);
    RecordedRequest* dismiss = last("ReqAllyDismiss");
    ASSERT_NE(dismiss, nullptr);
    dismiss->callback(RpcRet{}, Value::newTable());
    screen().wait(0.3);
    EXPECT_FALSE(game().pnlMgr.isShow("unionSet"));
    const Value* name = game().data.peek("my_ally", "name");
    EXPECT_TRUE(!name || name->isNil() || name->asString().empty());
    EXPECT_EQ(test::centreToast(game()), lan("解散成功"));
}

TEST_F(UnionSettingsScreens, TheEditorsGateByRankAndSaveOnlyAChange) {
    game().data.set("my_ally", "bbs", Value("hello"));
    game().data.set("my_ally", "declaration", Value("open"));
    rank(1);
    // Type 2 is the declaration and type 1 the notice. Rank 1 is below the declaration's gate of
    // 2, so the text is shown without the save button.
    screen().open("unionNoticeEdit", Value::record({{"type", Value(int64_t{2})}}));
    screen().wait(0.4);
    EXPECT_FALSE(screen().visible("unionNoticeEdit/btn01")) << "a member reads the declaration only";
    EXPECT_EQ(screen().text("unionNoticeEdit/editLabel"), std::string("open"));
    screen().close("unionNoticeEdit");
    screen().wait(0.2);

    int called = 0;
    PanelParams p{Value::record({{"type", Value(int64_t{1})}})};
    // Counts the calls that tell the opener about a finished save. The counter is captured by
    // reference and lives until the test ends, after the panel has closed.
    p.callbacks["callback"] = [&called](const Value&) { ++called; };
    screen().open("unionNoticeEdit", std::move(p));
    screen().wait(0.4);
    EXPECT_TRUE(screen().visible("unionNoticeEdit/btn01"));
    EXPECT_EQ(screen().text("unionNoticeEdit/number"), std::string("5/200"));
    // Of the 250 characters typed 200 remain once the editing ends, and the counter shows the cut
    // text and not the typed one.
    type("unionNoticeEdit/layerBg/textArea/editBox", std::string(250, 'z'));
    EXPECT_EQ(screen().text("unionNoticeEdit/number"), std::string("200/200"));
    type("unionNoticeEdit/layerBg/textArea/editBox", "");
    EXPECT_EQ(screen().text("unionNoticeEdit/editLabel"), std::string()) << "an empty edit replaces the text";
    ASSERT_TRUE(screen().tap("unionNoticeEdit/btn01"));
    RecordedRequest* save = last("ReqSetAllyInfo");
    ASSERT_NE(save, nullptr);
    // An empty notice differs from "hello", so it is a change like any other and is sent as an
    // empty string.
    EXPECT_EQ(save->msg.getString("bbs"), "");
    EXPECT_FALSE(save->msg.has("declaration"));
    save->callback(RpcRet{}, V(R"({"bbs":""})"));
    screen().wait(0.3);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(game().pnlMgr.isShow("unionNoticeEdit"));

    // Unchanged text closes without a request.
    const size_t before = sent("ReqSetAllyInfo");
    screen().open("unionNoticeEdit", Value::record({{"type", Value(int64_t{1})}}));
    screen().wait(0.4);
    ASSERT_TRUE(screen().tap("unionNoticeEdit/btn01"));
    screen().wait(0.3);
    // The count is compared with the one taken before, since last() would still find the first
    // save.
    EXPECT_EQ(sent("ReqSetAllyInfo"), before);
    EXPECT_FALSE(game().pnlMgr.isShow("unionNoticeEdit"));
}

TEST_F(UnionSettingsScreens, TheJoinConditionsSendNothingUnchangedAndReadTheLevelStrictly) {
    rank(2);
    screen().open("unionApply");
    screen().wait(0.4);
    auto* automatic = dynamic_cast<eng::CheckBox*>(screen().find("unionApply/ck01"));
    auto* approval = dynamic_cast<eng::CheckBox*>(screen().find("unionApply/ck02"));
    ASSERT_TRUE(automatic && approval);
    EXPECT_FALSE(automatic->isSelected()) << "no stored conditions: approval required";
    EXPECT_TRUE(approval->isSelected());
    EXPECT_EQ(screen().text("unionApply/needNum01"), std::string("0"));

    // Switching away and back and saving sends nothing.
    ASSERT_TRUE(screen().tap("unionApply/ck01"));
    ASSERT_TRUE(screen().tap("unionApply/ck02"));
    // The two boxes work as one choice. A second tap on the chosen one must not clear it, or
    // neither would be selected.
    ASSERT_TRUE(screen().tap("unionApply/ck02"));
    EXPECT_TRUE(approval->isSelected()) << "tapping the chosen box keeps it";
    ASSERT_TRUE(screen().tap("unionApply/btn01"));
    screen().wait(0.3);
    // What counts is the difference from the stored conditions, not whether a box was touched on
    // the way.
    EXPECT_EQ(sent("ReqSetAllyInfo"), 0u);
    EXPECT_FALSE(game().pnlMgr.isShow("unionApply"));

    // Stored conditions replace the defaults at the next opening: automatic approval, and level 30
    // as the number that rejected input falls back to.
    game().data.set("my_ally", "qualification", V(R"({"auto_approve":true,"level":30})"));
    screen().open("unionApply");
    screen().wait(0.4);
    EXPECT_TRUE(automatic->isSelected());
    EXPECT_EQ(screen().text("unionApply/needNum01"), std::string("30"));
    // Each of these begins with digits, so a lenient reader would take 0, 1 or 12 from them. The
    // strict one rejects the whole text and the 30 stays.
    for (const char* junk : {"0x10", "1e2", "12abc"}) {
        type("unionApply/layerBg/needBg01/editLevel", junk);
        EXPECT_EQ(screen().text("unionApply/needNum01"), std::string("30")) << junk;
    }
    type("unionApply/layerBg/needBg01/editLevel", "-5");
    EXPECT_EQ(screen().text("unionApply/needNum01"), std::string("0"));
    // 201 is a plain number and passes the reading; only the save refuses it, with a toast that
    // names the range. The panel stays open, so 200 can be typed right after.
    type("unionApply/layerBg/needBg01/editLevel", "201");
    ASSERT_TRUE(screen().tap("unionApply/btn01"));
    EXPECT_EQ(test::centreToast(game()),
              game().text.lan("只能输入{1}~{2}之间的整数", {Value(int64_t{0}), Value(int64_t{200})}));
    EXPECT_EQ(sent("ReqSetAllyInfo"), 0u);
    type("unionApply/layerBg/needBg01/editLevel", "200");
    ASSERT_TRUE(screen().tap("unionApply/btn01"));
    RecordedRequest* save = last("ReqSetAllyInfo");
    ASSERT_NE(save, nullptr);
    const Value q = save->msg.getTable("qualification");
    // Only the level was typed, but the two conditions travel together in one table, so the stored
    // approval setting is sent with it.
    EXPECT_TRUE(q.getBool("auto_approve"));
    EXPECT_EQ(q.getInt("level"), 200);
    EXPECT_FALSE(save->msg.has("avatar"));
    save->callback(RpcRet{}, Value::newTable());
    screen().wait(0.3);
    EXPECT_EQ(test::centreToast(game()), lan("設置成功"));
    EXPECT_FALSE(game().pnlMgr.isShow("unionApply"));
}

}  // namespace
}  // namespace zq
