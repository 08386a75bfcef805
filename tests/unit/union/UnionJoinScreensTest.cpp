// Finding and joining a union through its screens with real touches and recorded requests: the union
// list's modes, its search and paging, its rank and applied marks, the automatic join and the founding
// button; another union's page, its header, groups, button states, applying, withdrawing and the
// immediate join of an automatic union.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/Language.h"
#include "game/ui/ScreenDriver.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "unit/app/CentreToast.h"
#include "unit/app/RecordingScreenGame.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

// One union-list entry.
Value entry(int64_t id, std::string_view flag, int64_t rank = 0, bool applying = false, int64_t minLevel = 0) {
    // The ally and qualification tables must already stand in this template, because the code
    // below fetches each of them and writes the varying fields into it. A fetched table shares its
    // contents with the entry, so setting the name on ally changes e as well.
    Value e = V(R"({"ally":{"level":3,"avatar":2},"activity":12345,"cur_member":5,"max_member":20,
                    "qualification":{"auto_approve":false}})");
    Value ally = e.get("ally");
    ally.set("ally_id", Value(id));
    ally.set("name", Value("U" + std::to_string(id)));
    ally.set("flag", Value(std::string(flag)));
    e.get("qualification").set("level", Value(minLevel));
    e.set("rank", Value(rank));
    e.set("is_applying", Value(applying));
    return e;
}

// Ids and ranks both run on from the starting number, so two pages built back to back never
// overlap: entries(1, 20) gives ids 9001 to 9020 with ranks 1 to 20, and entries(21, 20) gives
// 9021 to 9040 with ranks 21 to 40.
Value entries(int64_t from, int64_t count) {
    Value list = Value::newTable();
    for (int64_t i = 0; i < count; ++i) list.push(entry(9000 + from + i, "ABC", from + i));
    return list;
}

// The fixture opens either screen from hand-built records, reads the result back from the drawn
// widgets, and plays the server by calling the callbacks of recorded requests. The lookups answer
// a missing widget with a null, -1 or a marker string, so a wrong path shows up as a failed
// comparison.
struct UnionJoinScreens : test::RecordingScreenGame {
    void SetUp() override {
        RecordingScreenGame::SetUp();
        // Level 30 passes the minimum of 10 that the row test applies against; that test lowers
        // the level to 5 to fall under it and later puts 30 back.
        game().data.set("user", "usr_level", Value(int64_t{30}));
        game().data.set("user", "user_name", Value("Me"));
    }
    void openList(Value data, int64_t type = 1) {
        Value p = Value::record({{"data", std::move(data)}});
        // The type is left out for the ordinary view, so those tests also cover how the screen
        // treats a missing type. Type 2 gives the ranking-only view.
        if (type != 1) p.set("type", Value(type));
        screen().open("unionList", PanelParams(p));
        screen().wait(0.5);
    }
    TableViewWithBar* table(std::string_view path) {
        // A dynamic_cast of a null pointer gives null, so a missing path and a node of another
        // class both end as nullptr here.
        return dynamic_cast<TableViewWithBar*>(screen().find(path));
    }
    TableViewWithBar* list() { return table("unionList/layerBg/list/myTableView"); }
    // Counts the rows the table is configured for, drawn or not. No list at all gives -1, which
    // keeps a closed screen apart from an empty list with 0 rows.
    int rows() {
        TableViewWithBar* l = list();
        return l ? l->params().TableViewConfig->CELL_NUM.value_or(0) : -1;
    }
    // Needs the list to be on screen: unlike rows(), it has no answer for an absent one.
    float offset() { return list()->tableView()->getContentOffset().y; }
    // Searches just the cells the table has in use, with idx counted from 0. A row scrolled out of
    // view gives nullptr like an unknown child name, so tests scroll and run a frame before they
    // read rows far down.
    eng::Node* inCell(TableViewWithBar* l, int idx, std::string_view name) {
        if (!l) return nullptr;
        for (eng::TableViewCell* cell : l->tableView()->cellsInUse())
            if (cell->getIdx() == idx) return cell->findChildByName(name);
        return nullptr;
    }
    // The marker differs from an empty string, so a test that expects "" also proves that the
    // label exists.
    std::string cellText(int idx, std::string_view name) {
        auto* t = dynamic_cast<eng::Text*>(inCell(list(), idx, name));
        return t ? t->getString() : std::string("<none>");
    }
    // False covers a hidden child as well as a row or child that is not there, so a check for
    // false means something only while the row is in view.
    bool cellShown(int idx, std::string_view name) {
        eng::Node* n = inCell(list(), idx, name);
        return n && n->isVisible();
    }
    std::string rankPic(int idx) {
        auto* i = dynamic_cast<eng::ImageView*>(inCell(list(), idx, "rankNum"));
        return i && i->isVisible() ? i->getTextureName() : std::string();
    }
    // The list's mode is read from the picture on its back button: image/details.png in the
    // recommended list, image/union/back2.png in the ranking.
    std::string modePic() {
        auto* b = dynamic_cast<eng::Button*>(screen().find("unionList/back"));
        return b ? b->getNormalPicture().name : std::string();
    }
    // The touch lands on the middle of the row as it is drawn and takes the ordinary touch path. A
    // row out of view returns false, so that the caller's ASSERT_TRUE stops the test at the cause.
    bool tapRow(int idx) {
        eng::Node* n = inCell(list(), idx, "nodeBlockBg");
        if (!n) return false;
        screen().tapAt(ScreenDriver::centreOf(*n));
        screen().wait(0.1);
        return true;
    }
    // What the list's bounce at its bottom end calls.
    void pastBottom() {
        // An ASSERT macro returns from the function it stands in, which is why this helper returns
        // void; the calling test goes on after a failure here.
        ASSERT_NE(list(), nullptr);
        list()->params().bounceToBottomCallback();
        screen().frame();
    }
    // Runs the edit box through a whole edit, from the start of editing to the return key, because
    // the search button later sends what the box holds. The box is found by its tag, 99, under the
    // search bar. Nothing is sent by this helper itself; the tests tap the search button
    // afterwards.
    void typeSearch(const std::string& text) {
        eng::Node* bar = screen().find("unionList/searchBar");
        ASSERT_NE(bar, nullptr);
        auto* box = dynamic_cast<eng::EditBox*>(bar->getChildByTag(99));
        ASSERT_NE(box, nullptr);
        box->beginEditing();
        box->typeText(text);
        box->pressReturn();
        screen().frame();
    }
    // What the storing flow keeps of a union detail reply; the recorded replies here skip it.
    void storeUnion(int64_t allyId, int64_t level, const char* name, const char* flag) {
        // Call this before delivering the reply that opens the union's home: the home takes its
        // name and level from these stored fields, and the replies in these tests do not write
        // them.
        game().data.set("my_ally", "ally_id", Value(allyId));
        game().data.set("my_ally", "level", Value(level));
        game().data.set("my_ally", "name", Value(std::string(name)));
        game().data.set("my_ally", "flag", Value(std::string(flag)));
    }
    // Answers the newest request of that name and leaves it recorded, so one request can be
    // answered twice, first with a refusal and then with success, without another tap. A settle of
    // 0 returns before any time passes, for tests that look at the state right after the reply.
    void reply(std::string_view name, const Value& msg, RpcRet ret = RpcRet{}, double settle = 0.1) {
        RecordedRequest* r = last(name);
        ASSERT_NE(r, nullptr) << name;
        // The record is copied before its callback runs, because an answer may itself send a
        // request into the recorder, as the automatic join does when it asks for the union's
        // detail. The running callback then does not depend on the recorder's own entry.
        RecordedRequest(*r).callback(ret, msg);
        if (settle > 0) screen().wait(settle);
    }
    std::string joinPic() {
        auto* b = dynamic_cast<eng::Button*>(screen().find("unionInfo/btnJoin"));
        return b ? b->getNormalPicture().name : std::string();
    }
    TableViewWithBar* members() { return table("unionInfo/layerBg/pnlList/myTableView"); }
    int memberRows() {
        TableViewWithBar* l = members();
        return l ? l->params().TableViewConfig->CELL_NUM.value_or(0) : -1;
    }
    std::string memberText(int idx, std::string_view name) {
        auto* t = dynamic_cast<eng::Text*>(inCell(members(), idx, name));
        return t ? t->getString() : std::string("<none>");
    }
    // The info record has the shape of a union-list entry. Members and war gods default to nil,
    // and isJoin is set just for an invitation, so the ordinary case opens without that key.
    void openPage(const Value& info, const Value& memberList = Value(), bool isJoin = false, const Value& mars = Value()) {
        Value p = Value::record({{"info", info}, {"members", memberList}, {"mars", mars}});
        if (isJoin) p.set("isJoin", Value(true));
        screen().open("unionInfo", PanelParams(p));
        screen().wait(0.5);
    }
};

TEST_F(UnionJoinScreens, ModesTitlesPicturesAndMarks) {
    Value data = Value::newTable();
    // The two entries differ in what the list must tell apart: the first has a three-byte tag and
    // an application, the second a four-byte tag and none.
    data.push(entry(1, "ABC", 0, true));
    data.push(entry(2, "ABCD"));
    openList(data);
    EXPECT_EQ(screen().text("unionList/nodeTitle"), lan("联盟列表"));
    EXPECT_EQ(modePic(), "image/details.png");
    EXPECT_TRUE(screen().visible("unionList/btnCreate"));
    EXPECT_EQ(screen().text("unionList/inputLabel"), lan("输入联盟名称"));
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cellText(0, "unionName"), "[ABC]U1");
    EXPECT_EQ(cellText(1, "unionName"), "U2") << "a tag of four bytes shows no brackets";
    // Level 3, 5 of 20 members and activity 12345 come from the template in entry(); the activity
    // is drawn with a thousands separator.
    EXPECT_EQ(cellText(0, "unionLv"), "Lv.3");
    EXPECT_EQ(cellText(0, "label02"), "5/20");
    EXPECT_EQ(cellText(0, "label03"), "12,345");
    EXPECT_TRUE(cellShown(0, "right")) << "the applied mark";
    EXPECT_FALSE(cellShown(1, "right"));
    EXPECT_EQ(rankPic(0), "") << "no rank marks in the recommended list";
    EXPECT_FALSE(cellShown(0, "rankNum2"));

    // A bounce at the bottom of the recommended list asks nothing.
    const size_t before = recorder.sent.size();
    pastBottom();
    // The count covers requests of every name, so this rules out any traffic and not merely
    // another list query.
    EXPECT_EQ(recorder.sent.size(), before);

    // The same button switches both ways: this tap goes from the recommended list to the ranking,
    // and the later one goes back.
    ASSERT_TRUE(screen().tap("unionList/back"));
    EXPECT_EQ(screen().text("unionList/nodeTitle"), lan("联盟排名"));
    EXPECT_EQ(modePic(), "image/union/back2.png");
    RecordedRequest* ranking = last("ReqAllyList");
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->msg.getInt("reason"), 11);
    // The default of -1 tells a field sent as 0 from a field not sent at all. A last_rank of 0
    // asks for the ranking from its start.
    EXPECT_EQ(ranking->msg.getInt("last_rank", -1), 0);
    // Rank pictures on the first three rows whatever their rank fields, the place as text after.
    Value page = Value::newTable();
    // The ranks 40 to 44 are chosen to disagree with the positions. Row 3 carries rank 43 and must
    // still read "4", so a screen that drew the rank field would fail here.
    for (int64_t i = 0; i < 5; ++i) page.push(entry(100 + i, "XYZ", 40 + i, i == 0));
    reply("ReqAllyList", Value::record({{"list", page}}));
    ASSERT_EQ(rows(), 5);
    EXPECT_EQ(rankPic(0), "image/tower/rank01.png");
    EXPECT_EQ(rankPic(2), "image/tower/rank03.png");
    EXPECT_EQ(cellText(2, "lblMedal"), "3") << "the place is drawn over its picture";
    EXPECT_EQ(rankPic(3), "");
    EXPECT_EQ(cellText(3, "rankNum2"), "4");
    EXPECT_FALSE(cellShown(0, "rankNum2"));
    EXPECT_TRUE(cellShown(0, "right")) << "the list view's ranking still shows applications";

    // Back to the recommended list: reason 0, the first picture, the marks gone.
    ASSERT_TRUE(screen().tap("unionList/back"));
    EXPECT_EQ(last("ReqAllyList")->msg.getInt("reason", -1), 0);
    EXPECT_EQ(modePic(), "image/details.png");
    // The five ranking rows are still shown when this arrives, so the count of 0 proves that the
    // reply replaced them.
    reply("ReqAllyList", V("{}"));
    EXPECT_EQ(rows(), 0) << "a reply without list is an empty list";
}

TEST_F(UnionJoinScreens, TheRankingOnlyViewPagesFromTheFirstBounceAppendingAndGliding) {
    Value first = entries(1, 20);
    // Without an applied entry in the data, the check below that the mark stays hidden would prove
    // nothing.
    first.get(1).set("is_applying", Value(true));
    openList(first, 2);
    EXPECT_EQ(screen().text("unionList/nodeTitle"), lan("联盟排名"));
    EXPECT_FALSE(screen().visible("unionList/bottom"));
    EXPECT_FALSE(screen().visible("unionList/btnApply"));
    EXPECT_FALSE(cellShown(0, "right")) << "never the applied mark in the ranking-only view";
    EXPECT_EQ(rankPic(0), "image/tower/rank01.png");
    // The last rank follows the rows drawn: scroll to the end so every rank is seen.
    list()->tableView()->setContentOffset({0, 0});
    // The frame draws the last rows before the bounce. Without it the rows up to rank 20 might not
    // have been drawn yet, and the request would carry a smaller last_rank.
    screen().frame();
    pastBottom();
    RecordedRequest* page = last("ReqAllyList");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->msg.getInt("reason"), 11);
    EXPECT_EQ(page->msg.getInt("last_rank"), 20);

    const float rowHeight = list()->params().TableViewConfig->CELL_HEIGHT.value_or(0);
    const float before = offset();
    // No settling time, because the offset has to be read before the glide begins; the wait
    // further down then lets the glide finish.
    reply("ReqAllyList", Value::record({{"list", entries(21, 20)}}), RpcRet{}, 0);
    ASSERT_EQ(rows(), 40) << "appended";
    // The offset is measured from the bottom end, so rows added below push the old ones up by
    // their height. With a row height of 100 and an offset of 0 before, the same rows are in view
    // at 0 - 20 * 100 = -2000, and the glide ends at -1970.
    const float kept = before - 20 * rowHeight;
    EXPECT_NEAR(offset(), kept, 1) << "the rows in view stay where they were";
    screen().wait(0.6);
    EXPECT_NEAR(offset(), kept + 30, 1) << "then glide 30 px towards the new rows";
    EXPECT_EQ(cellText(20, "rankNum2"), "21");

    // An empty page changes nothing.
    const float at = offset();
    pastBottom();
    // Here the list is present and empty. The forty rows stay, and the offset shows that no glide
    // starts either.
    reply("ReqAllyList", Value::record({{"list", Value::newTable()}}));
    EXPECT_EQ(rows(), 40);
    EXPECT_FLOAT_EQ(offset(), at);
}

TEST_F(UnionJoinScreens, SearchSendsTheTextByItsLengthAndTheHintIsNoText) {
    openList(Value::newTable());
    // Nothing has been typed yet, so the box shows just its hint; the tap must give the toast and
    // send no request.
    ASSERT_TRUE(screen().tap("unionList/search"));
    EXPECT_EQ(test::centreToast(game()), lan("输入内容不能为空"));
    EXPECT_EQ(sent("ReqAllyList"), 0u);

    struct Case {
        std::string text;
        int64_t reason;
    };
    // The reason depends on the length in bytes, not in characters: "abc" and a single three-byte
    // UTF-8 character both give 1, while "abcd" gives 4. The last case types the hint's own words,
    // which then count as a real search text and are sent like any other.
    for (const Case& c : {Case{"abc", 1}, Case{"\xe9\xbe\x99", 1}, Case{"abcd", 4}, Case{lan("输入联盟名称"), 4}}) {
        typeSearch(c.text);
        ASSERT_TRUE(screen().tap("unionList/search"));
        RecordedRequest* r = last("ReqAllyList");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->msg.getInt("reason"), c.reason) << c.text;
        // The text goes out in both the flag and the name field whatever the reason is.
        EXPECT_EQ(r->msg.getString("ally_flag"), c.text);
        EXPECT_EQ(r->msg.getString("ally_name"), c.text);
        EXPECT_EQ(r->msg.getInt("ally_id", -1), 0);
        EXPECT_EQ(r->msg.getInt("last_rank", -1), 0);
    }
    Value found = Value::newTable();
    found.push(entry(7, "ABC"));
    reply("ReqAllyList", Value::record({{"list", found}}));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(screen().text("unionList/nodeTitle"), lan("联盟列表")) << "a search keeps the mode";
    // A mode switch after a search brings the hint back.
    ASSERT_TRUE(screen().tap("unionList/back"));
    EXPECT_EQ(screen().text("unionList/inputLabel"), lan("输入联盟名称"));
}

TEST_F(UnionJoinScreens, ARowOpensItsPageWhichAppliesAndMarksTheRowThroughItsCallback) {
    Value data = Value::newTable();
    // At level 30 the player meets the minimum of 10 on this row, so the application below gets
    // through the level test.
    data.push(entry(5, "ABC", 0, false, 10));
    data.push(entry(6, "DEF", 0, false, 99));
    openList(data);
    ASSERT_TRUE(tapRow(0));
    RecordedRequest* query = last("ReqGetAllyMember");
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->msg.getInt("ally_id"), 5);
    EXPECT_EQ(query->msg.getInt("ally_rank", -1), 0);
    // The member query's record has no counts or application: the row's fill them.
    reply("ReqGetAllyMember", V(R"({"list":{"activity":77,"ally":{"declaration":"We fight",
        "ally":{"ally_id":5,"name":"U5","flag":"ABC","level":4}}},
        "member":[{"user_id":2,"ally_rank":3,"user":{"user_id":2,"name":"Lead","usr_lvl":40}}]})"), RpcRet{}, 0.5);
    ASSERT_TRUE(isShown("unionInfo"));
    // The reply holds no member counts, so 5/20 can come just from the tapped row. The activity
    // next to it is the reply's 77 and not the row's 12345: what the reply does hold wins.
    EXPECT_EQ(screen().text("unionInfo/personNum"), "5/20");
    EXPECT_EQ(screen().text("unionInfo/activeNum"), "77");
    EXPECT_EQ(screen().text("unionInfo/noticeDetails"), "We fight");
    EXPECT_EQ(screen().text("unionInfo/needLbl"), lan("最小入盟等级") + ": 10");
    EXPECT_EQ(screen().text("unionInfo/applyText"), lan("申请联盟"));
    EXPECT_EQ(joinPic(), "image/btn02Green.png");

    ASSERT_TRUE(screen().tap("unionInfo/btnJoin"));
    RecordedRequest* apply = last("ReqUserAllyApplyAction");
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(apply->msg.getInt("action"), 1);
    EXPECT_EQ(apply->msg.getInt("target"), 5);
    // A refusal must leave the action unchanged too: the button goes on offering to apply.
    reply("ReqUserAllyApplyAction", V("{}"), RpcRet{.retcode = WCODE::ERR});
    EXPECT_EQ(screen().text("unionInfo/applyText"), lan("申请联盟")) << "a refusal keeps the button";
    const size_t lists = sent("ReqAllyList");
    // This answers the same recorded request again, now with success; no second tap lies between
    // the two replies.
    reply("ReqUserAllyApplyAction", V(R"({"action":1,"target":5})"));
    EXPECT_EQ(screen().text("unionInfo/applyText"), lan("取消申请"));
    EXPECT_EQ(joinPic(), "image/btn02Purple.png");
    EXPECT_TRUE(cellShown(0, "right")) << "the row's applied mark, through the page's callback";
    EXPECT_EQ(sent("ReqAllyList"), lists) << "without a new list request";

    // Withdrawing is not held back by the level test, even when the union's minimum rose above the player.
    game().data.set("user", "usr_level", Value(int64_t{5}));
    // The level is now 5, under the minimum of 10, and the request still goes out. The button
    // sends 9 while an application is pending and 1 otherwise.
    ASSERT_TRUE(screen().tap("unionInfo/btnJoin"));
    EXPECT_EQ(last("ReqUserAllyApplyAction")->msg.getInt("action"), 9);
    reply("ReqUserAllyApplyAction", V(R"({"action":9,"target":5})"));
    EXPECT_EQ(screen().text("unionInfo/applyText"), lan("申请联盟"));
    EXPECT_FALSE(cellShown(0, "right"));
    // Applying below the minimum level: the toast and no request.
    const size_t applies = sent("ReqUserAllyApplyAction");
    // With the application withdrawn the button applies again, and this time 5 is held against the
    // minimum of 10.
    ASSERT_TRUE(screen().tap("unionInfo/btnJoin"));
    EXPECT_EQ(test::centreToast(game()), lan("未达到最小入盟等级要求"));
    EXPECT_EQ(sent("ReqUserAllyApplyAction"), applies);

    // A reply after the list closed reaches no list.
    game().data.set("user", "usr_level", Value(int64_t{30}));
    // The level is back at 30 so that the request really goes out; it is still unanswered when the
    // list closes. The page must change its own button although the row it would mark is gone.
    ASSERT_TRUE(screen().tap("unionInfo/btnJoin"));
    game().pnlMgr.close("unionList");
    screen().wait(0.5);
    reply("ReqUserAllyApplyAction", V(R"({"action":1,"target":5})"));
    EXPECT_EQ(screen().text("unionInfo/applyText"), lan("取消申请"));
}

TEST_F(UnionJoinScreens, AnAutomaticUnionTakesThePlayerAtOnceAndItsHomeReplacesListAndPage) {
    Value data = Value::newTable();
    data.push(entry(5, "ABC"));
    openList(data);
    ASSERT_TRUE(tapRow(0));
    reply("ReqGetAllyMember", V(R"({"member":[]})"), RpcRet{}, 0.5);
    ASSERT_TRUE(isShown("unionInfo")) << "a reply without list uses the row's record";
    EXPECT_EQ(screen().text("unionInfo/lblTitle"), "[ABC]U5");
    ASSERT_TRUE(screen().tap("unionInfo/btnJoin"));
    // The my_ally record in the reply is what marks an immediate join. The same reply without it,
    // as in the row test, merely turns the button into a withdrawal; with it the client goes on to
    // ask for the union's detail.
    reply("ReqUserAllyApplyAction", V(R"({"action":1,"target":5,"my_ally":{"ally_rank":1}})"));
    RecordedRequest* detail = last("ReqGetAllyDetail");
    ASSERT_NE(detail, nullptr);
    // The rank and the union's fields are stored before the detail arrives, because the home opens
    // from that reply and reads them then.
    game().data.set("user", "ally_rank", Value(int64_t{1}));
    storeUnion(5, 3, "U5", "ABC");
    reply("ReqGetAllyDetail",
          V(R"({"detail":{"ally":{"ally":{"ally_id":5,"level":3,"name":"U5","flag":"ABC"}}}})"));
    screen().wait(0.5);
    EXPECT_TRUE(isShown("unionMain"));
    EXPECT_EQ(screen().text("unionMain/lblName"), "[ABC]U5") << "the home reads the joined union";
    EXPECT_EQ(screen().text("unionMain/lblLevel"), "lv.3");
    EXPECT_FALSE(isShown("unionList"));
    EXPECT_FALSE(isShown("unionInfo"));
}

TEST_F(UnionJoinScreens, TheAutoJoinAndFoundingButtons) {
    openList(Value::newTable());
    // The founding screen is opened and closed first, so that the quick-join button below is
    // tapped on the bare list.
    ASSERT_TRUE(screen().tap("unionList/btnCreate"));
    screen().wait(0.5);
    EXPECT_TRUE(isShown("unionCreate"));
    game().pnlMgr.close("unionCreate");
    screen().wait(0.5);
    ASSERT_TRUE(screen().tap("unionList/btnApply"));
    reply("ReqAllyAutoJoin", V("{}"), RpcRet{.retcode = WCODE::ERR});
    EXPECT_TRUE(isShown("unionList")) << "a refusal keeps the list";
    game().data.set("user", "ally_rank", Value(int64_t{1}));
    storeUnion(5, 2, "U5", "ABC");
    // Answers the request that was refused above. This reply already carries the union's detail,
    // so the home opens from it directly, without the apply step of the other path.
    reply("ReqAllyAutoJoin",
          V(R"({"detail":{"ally":{"ally":{"ally_id":5,"level":2,"name":"U5","flag":"ABC"}}}})"));
    screen().wait(0.5);
    EXPECT_TRUE(isShown("unionMain"));
    EXPECT_EQ(screen().text("unionMain/lblName"), "[ABC]U5") << "quick join's home reads the union";
    EXPECT_EQ(screen().text("unionMain/lblLevel"), "lv.2");
    EXPECT_FALSE(isShown("unionList"));
}

TEST_F(UnionJoinScreens, ThePagesHeaderGroupsAndButtonStates) {
    Value info = entry(8, "AB", 0, true);
    info.get("ally").set("avatar", Value(int64_t{999}));
    info.get("ally").set("language", Value(int64_t{1}));
    info.get("qualification").set("auto_approve", Value(true));
    // This declaration sits beside the ally table, not inside it as in the member reply of the row
    // test, and the notice still shows the stock sentence.
    info.set("declaration", Value("x"));
    // The roster has no officer and three members who separate the sort keys: levels 10, 20 and
    // 20, with powers 700 and 800 between the equal levels. One name is empty. An online_time of 0
    // means online now.
    const Value roster = V(R"([
        {"user_id":1,"ally_rank":3,"power":900,"online_time":0,"user":{"user_id":1,"name":"Lead","usr_lvl":30}},
        {"user_id":3,"ally_rank":1,"power":100,"online_time":5,"user":{"user_id":3,"name":"Low","usr_lvl":10}},
        {"user_id":4,"ally_rank":1,"power":700,"online_time":9,"user":{"user_id":4,"name":"","usr_lvl":20}},
        {"user_id":5,"ally_rank":1,"power":800,"online_time":0,"user":{"user_id":5,"name":"Mid","usr_lvl":20}}])");
    openPage(info, roster, false, V(R"([{"slot":1,"user_id":1,"expired":0}])"));
    EXPECT_EQ(screen().text("unionInfo/lblTitle"), "U8") << "a two-byte tag: the name alone";
    EXPECT_EQ(screen().text("unionInfo/unionName"), "U8");
    EXPECT_EQ(screen().text("unionInfo/noticeDetails"), lan("盟主很懒，没都没留下"));
    EXPECT_EQ(screen().text("unionInfo/needLbl2"), lan("入盟申请类型") + ": " + lan("自动审批"));
    EXPECT_EQ(screen().text("unionInfo/language"), std::string(getLanName(1)));
    EXPECT_EQ(screen().text("unionInfo/applyText"), lan("取消申请"));
    EXPECT_EQ(joinPic(), "image/btn02Purple.png");
    EXPECT_FALSE(screen().visible("unionInfo/noticeEdit"));
    EXPECT_TRUE(screen().visible("unionInfo/bottomBtnBg"));
    // Leader open, officers (none) and members folded: three titles and the leader.
    ASSERT_EQ(memberRows(), 4);
    EXPECT_EQ(memberText(0, "lblCount"), "1/1");
    EXPECT_EQ(memberText(1, "lblName"), "Lead");
    ASSERT_NE(inCell(members(), 1, "imgMar"), nullptr);
    EXPECT_TRUE(inCell(members(), 1, "imgMar")->isVisible()) << "the leader holds this union's war-god slot";
    EXPECT_EQ(memberText(2, "lblCount"), "0/0") << "a rank without members";
    // The count reads online over total. Of the three members just Mid has an online_time of 0;
    // the others have 5 and 9.
    EXPECT_EQ(memberText(3, "lblCount"), "1/3");
    // Members open: by level, then power, high first; an empty name reads as a new player.
    auto* arrow = inCell(members(), 3, "btnArrow");
    ASSERT_NE(arrow, nullptr);
    screen().tapAt(ScreenDriver::centreOf(*arrow));
    screen().wait(0.1);
    // Three titles, the leader and three members make seven rows.
    ASSERT_EQ(memberRows(), 7);
    // Scrolls to the end so that rows 4 to 6 have cells in use; inCell finds nothing for a row
    // outside the view.
    members()->tableView()->setContentOffset({0, 0});
    screen().frame();
    // Mid and the unnamed member share level 20, so power decides, 800 before 700. Low comes last
    // with level 10.
    EXPECT_EQ(memberText(4, "lblName"), "Mid");
    EXPECT_EQ(memberText(5, "lblName"), lan("新玩家"));
    EXPECT_EQ(memberText(6, "lblName"), "Low");
    EXPECT_EQ(memberText(4, "lblPower"), "800");
    EXPECT_FALSE(inCell(members(), 4, "imgMar")->isVisible());

    // Tapping the own head does nothing; another's opens the card.
    game().data.set("user", "user_id", Value(int64_t{5}));
    // Row 4 is Mid, whose id 5 has just been made the player's own.
    auto* head = inCell(members(), 4, "nodeHead");
    ASSERT_NE(head, nullptr);
    screen().tapAt(ScreenDriver::centreOf(*head));
    screen().wait(0.3);
    EXPECT_FALSE(isShown("friendInfo2"));
    head = inCell(members(), 6, "nodeHead");
    ASSERT_NE(head, nullptr);
    screen().tapAt(ScreenDriver::centreOf(*head));
    screen().wait(0.3);
    EXPECT_TRUE(isShown("friendInfo2"));
    game().pnlMgr.close("friendInfo2");
    game().pnlMgr.close("unionInfo");
    screen().wait(0.5);

    // The members group stays open for the next union; a player in a union sees no button; without a
    // member list the groups are empty.
    rank(1);
    openPage(entry(9, "ABC"));
    EXPECT_EQ(screen().text("unionInfo/lblTitle"), "[ABC]U9");
    EXPECT_FALSE(screen().visible("unionInfo/bottomBtnBg"));
    // Just the three titles: the open groups have nobody to list when no members are given.
    ASSERT_EQ(memberRows(), 3);
    EXPECT_EQ(memberText(2, "lblCount"), "0/0");
    EXPECT_EQ(screen().text("unionInfo/noticeDetails"), lan("盟主很懒，没都没留下"));
    EXPECT_EQ(screen().text("unionInfo/needLbl2"), lan("入盟申请类型") + ": " + lan("需要审批"));
    game().pnlMgr.close("unionInfo");
    screen().wait(0.5);

    // Opened from an invitation: the green join button.
    rank(0);
    openPage(entry(9, "ABC"), Value(), true);
    // The entry does not approve automatically, yet the button reads as joining and not as
    // applying: the invitation decides the wording.
    EXPECT_EQ(screen().text("unionInfo/applyText"), lan("加入联盟"));
    EXPECT_EQ(joinPic(), "image/btn02Green.png");
}

}  // namespace
}  // namespace zq
