// The star-up confirmation and the trainee removal on the screen: what each shows, the one request its
// confirm sends, the hook and marks an OK reply reaches, and a refusal or a close that changes nothing.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/app/GameWiring.h"
#include "game/hero/HeroRedDots.h"
#include "game/net/api/RecordingSink.h"

namespace zq {
namespace {

using test::hero;

// Turns a Value list into a plain vector so it can be compared. Value lists count from 1, so the
// loop runs from 1 up to and including the length; an empty list gives an empty vector.
std::vector<int64_t> ids(const Value& list) {
    std::vector<int64_t> out;
    for (int64_t i = 1; i <= list.len(); ++i) out.push_back(list.get(i).asInt());
    return out;
}

// The reverse of ids: pushes in the given order, and with no numbers gives an empty table, not
// nil.
Value idList(std::initializer_list<int64_t> seqnos) {
    Value v = Value::newTable();
    for (int64_t s : seqnos) v.push(Value(s));
    return v;
}

// Shared ground for the popup tests: four heroes, one piece of equipment, and a recorder in place
// of the request sink. A request gets no answer until a test calls its recorded callback, so each
// test decides what the reply is and when it comes.
struct GrowthPopups : test::ScreenGame {
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
        // Four heroes with the same gid. Hero 1 is the one the tests raise or train and has level
        // 10; heroes 2 to 4 have level 1 and serve as materials.
        for (int64_t s = 1; s <= 4; ++s) game().data.set("my_hero", s, hero(s, 1010202, s == 1 ? 10 : 1));
        // Its gid and level come back in the star-up test, where a reply naming equipment 7 must
        // turn into a gift of id 2021101 and count 3.
        game().data.set("my_equip", 7,
                        Value::record({{"seqno", Value(7)}, {"gid", Value(2021101)}, {"level", Value(3)}}));
    }
    // Hero 1 is the one being raised; the two lists are its major and minor materials. The wait
    // gives the popup time to open before anything is read or tapped.
    void openStarUp(std::initializer_list<int64_t> major, std::initializer_list<int64_t> minor) {
        screen().open("heroStarUp", PanelParams(Value::record({{"seqno", Value(1)},
                                                               {"material1", idList(major)},
                                                               {"material2", idList(minor)}})));
        screen().wait(0.5);
    }
    // A node that isn't found counts as not shown, so a check for false passes for a hidden node
    // and for a missing one.
    bool shown(const std::string& path) {
        eng::Node* n = screen().find(path);
        return n && n->isVisible();
    }
    RecordingRequestSink recorder;
};

TEST_F(GrowthPopups, TheStarUpShowsItsMaterialsAndSendsOneEntry) {
    struct Case {
        std::initializer_list<int64_t> major, minor;
        bool first, middle, last;
    };
    // Two materials show the outer places, one shows the middle, and three or none show no place.
    // Major and minor count together: {2, 3} with {4} makes three.
    for (const Case& c : {Case{{2, 3}, {}, true, false, true}, Case{{}, {2}, false, true, false},
                          Case{{2, 3}, {4}, false, false, false}, Case{{}, {}, false, false, false}}) {
        // Emptied each round, so the first recorded request is the one from this round.
        recorder.sent.clear();
        openStarUp(c.major, c.minor);
        EXPECT_EQ(shown("heroStarUp/nodeMaterial1"), c.first);
        EXPECT_EQ(shown("heroStarUp/nodeMaterial2"), c.middle);
        EXPECT_EQ(shown("heroStarUp/nodeMaterial3"), c.last);
        EXPECT_FALSE(screen().text("heroStarUp/lblHpNow").value_or("").empty());
        // A label that can't be found reads as empty text and fails here too.
        EXPECT_FALSE(screen().text("heroStarUp/lblHpNext").value_or("").empty())
            << "the next tier at the present level";
        ASSERT_TRUE(screen().tap("heroStarUp/btn01"));
        screen().wait(0.1);
        ASSERT_EQ(recorder.sent.size(), 1u);
        EXPECT_EQ(recorder.sent[0].name, "ReqBatchHeroGradate");
        const Value gradate = recorder.sent[0].msg.getTable("gradate");
        // One entry for the one hero raised, even in the round without materials.
        ASSERT_EQ(gradate.len(), 1);
        EXPECT_EQ(gradate.get(1).getInt("uuid"), 1);
        EXPECT_EQ(ids(gradate.get(1).getTable("maj_uuid")), std::vector<int64_t>(c.major));
        EXPECT_EQ(ids(gradate.get(1).getTable("min_uuid")), std::vector<int64_t>(c.minor));
        // Confirm was tapped but never answered, so the popup is still open and must be closed by
        // hand before the next round opens it.
        game().pnlMgr.close("heroStarUp", true);
        screen().wait(0.5);
    }
}

TEST_F(GrowthPopups, AnOkStarUpHandsItsResultToTheScreenAndARefusalKeepsThePopup) {
    std::vector<Value> results;
    // Takes the place of the screen that listens for a star-up and keeps what it is handed. The
    // handle has to stay in scope for as long as the hook is needed.
    OwnerHandle hook = host.runtime.otherHandler.set("compose_starUp", [&](const Value& v) {
        results.push_back(v);
        return Value();
    });
    for (const char* closer : {"heroStarUp/btn02", "heroStarUp/btnClose", ""}) {
        openStarUp({2, 3}, {});
        // An entry that names a node has that node tapped; the remaining one takes the other
        // branch and taps a point near the corner.
        if (*closer)
            ASSERT_TRUE(screen().tap(closer)) << closer;
        else
            screen().tapAt({10, 10});  // the shade outside the popup
        screen().wait(0.5);
        EXPECT_FALSE(game().pnlMgr.isShow("heroStarUp")) << closer;
    }
    EXPECT_TRUE(recorder.sent.empty()) << "closing sends nothing";

    openStarUp({2, 3}, {});
    ASSERT_TRUE(screen().tap("heroStarUp/btn01"));
    screen().wait(0.1);
    ASSERT_EQ(recorder.sent.size(), 1u);
    // The reply is played by hand. Any code other than OK is a refusal, and the popup must neither
    // close nor call the hook.
    recorder.sent[0].callback(RpcRet{.retcode = 1}, Value::newTable());
    screen().wait(0.1);
    EXPECT_TRUE(game().pnlMgr.isShow("heroStarUp")) << "a refusal leaves it open";
    EXPECT_TRUE(results.empty());

    // The same popup is confirmed again, and a second request shows that the refusal left the
    // button working.
    ASSERT_TRUE(screen().tap("heroStarUp/btn01"));
    screen().wait(0.1);
    ASSERT_EQ(recorder.sent.size(), 2u);
    // The reply names the equipment by its seqno alone. The popup looks up number 7 in the store
    // and finds gid 2021101 and level 3, which become the id and count of the gift checked below.
    recorder.sent[1].callback(RpcRet{.retcode = WCODE::OK}, Value::record({{"equips", idList({7})}}));
    screen().wait(0.5);
    EXPECT_FALSE(game().pnlMgr.isShow("heroStarUp"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].getInt("seqno"), 1);
    // The gid hero 1 had before the star-up. The store is not changed by this test, so it is still
    // the gid set up for the hero.
    EXPECT_EQ(results[0].getInt("lastGid"), 1010202);
    const Value ext = results[0].getTable("extGifts");
    ASSERT_EQ(ext.len(), 1);
    EXPECT_EQ(Gift::fromValue(ext.get(1)), (Gift{.category = 8, .id = 2021101, .count = 3, .extra = {}}));
    EXPECT_TRUE(results[0].get("drops").isNil()) << "no drops passed without drops";
}

// The training base redraws from the stored reply by itself (its own screen test); the popup only marks.
TEST_F(GrowthPopups, TheRemovalMarksTheFreedSlotAndCloses) {
    game().data.set("heroTrain", "slots", Value(3));
    // Slot 2 holds hero 1, whose own level is 5 while its stored level is 10. Two different
    // numbers let the test tell the two heads apart.
    game().data.set(
        "heroTrainee", 2,
        Value::record(
            {{"slot", Value(2)}, {"uuid", Value(1)}, {"expired", Value(0)}, {"ori_level", Value(5)}}));
    AppUserDefault& settings = host.runtime.userDefault;
    auto openUnload = [&] {
        screen().open("heroTrainUnload", PanelParams(Value::record({{"slot", Value(2)}})));
        screen().wait(0.5);
    };
    openUnload();
    // The level it trains at, then its own.
    auto level = [&](const char* holder) {
        // Either step may come up empty: the holder may be missing, or the label may be missing or
        // of another type. Both end in an empty string, so the checks fail with a message instead
        // of crashing.
        eng::Node* at = screen().find(std::string("heroTrainUnload/") + holder);
        auto* label = at ? dynamic_cast<eng::Text*>(at->findChildByName("lblLevel_headBag00")) : nullptr;
        return label ? label->getString() : std::string();
    };
    // Looks for the number inside the text, so whatever else the label says around it doesn't
    // matter.
    EXPECT_NE(level("nodeHead1").find("10"), std::string::npos) << level("nodeHead1");
    EXPECT_NE(level("nodeHead2").find("5"), std::string::npos) << level("nodeHead2");
    ASSERT_TRUE(screen().tap("heroTrainUnload/btnCancel"));
    screen().wait(0.5);
    EXPECT_TRUE(recorder.sent.empty());

    // A reply without a trainee record leaves the marks alone.
    openUnload();
    ASSERT_TRUE(screen().tap("heroTrainUnload/btnConfirm"));
    screen().wait(0.1);
    ASSERT_EQ(recorder.sent.size(), 1u);
    EXPECT_EQ(recorder.sent[0].name, "ReqHeroTrain");
    EXPECT_EQ(recorder.sent[0].msg.getInt("action"), 2);
    EXPECT_EQ(recorder.sent[0].msg.getInt("slot"), 2);
    // A removal is action 2 with uuid 0. The fallback of -1 makes sure the field was really sent,
    // since a missing one would not read as 0.
    EXPECT_EQ(recorder.sent[0].msg.getInt("uuid", -1), 0);
    // An OK reply with an empty table: the popup closes, but there is no slot to mark.
    recorder.sent[0].callback(RpcRet{.retcode = WCODE::OK}, Value::newTable());
    screen().wait(0.5);
    EXPECT_EQ(settings.getIntegerForKey("heroTrain_slot_2", 0), 0);
    EXPECT_FALSE(game().pnlMgr.isShow("heroTrainUnload"));

    openUnload();
    ASSERT_TRUE(screen().tap("heroTrainUnload/btnConfirm"));
    screen().wait(0.1);
    ASSERT_EQ(recorder.sent.size(), 2u);
    Value trainee = Value::newTable();
    // The slot number in this record picks the setting that is marked, here heroTrain_slot_2. The
    // uuid of 0 says the slot is free.
    trainee.push(Value::record({{"slot", Value(2)}, {"uuid", Value(0)}, {"expired", Value(99)}}));
    recorder.sent[1].callback(RpcRet{.retcode = WCODE::OK}, Value::record({{"trainee", trainee}}));
    screen().wait(0.5);
    EXPECT_EQ(settings.getIntegerForKey("heroTrain_slot_2", 0), 1);
    EXPECT_FALSE(game().pnlMgr.isShow("heroTrainUnload"));

    // The red dot reads the mark as the removal wrote it, a number.
    game().data.set("heroTrainee", 2,
                    Value::record({{"slot", Value(2)}, {"uuid", Value(0)}, {"expired", Value(0)}}));
    UserDefaultSettings marks(settings);
    EXPECT_EQ(marks.getIntegerForKey("heroTrain_slot_2", 0), 1);
    EXPECT_TRUE(isShowHeroTrainRed(game().rules, marks)) << "a freed slot, cooled down";
    // The slot's record stays as it was; the mark alone goes from 1 to 0, so it is what turns the
    // dot off.
    settings.setIntegerForKey("heroTrain_slot_2", 0);
    EXPECT_FALSE(isShowHeroTrainRed(game().rules, marks)) << "seen ready: no dot";
}

TEST_F(GrowthPopups, TheBatchSendsTheTickedRowsInOrderAndNothingWhenNoneIs) {
    // Two rows with different shapes: hero 1 with major materials 2 and 3, and hero 4 with minor
    // material 2. Each leaves out the other list, and the request must keep them in this order.
    Value plan = Value::newTable();
    plan.push(Value::record({{"uuid", Value(1)}, {"maj_uuid", idList({2, 3})}}));
    plan.push(Value::record({{"uuid", Value(4)}, {"min_uuid", idList({2})}}));
    std::vector<Value> refreshes;
    OwnerHandle hook = host.runtime.otherHandler.set("compose_refresh", [&](const Value& v) {
        refreshes.push_back(v);
        return Value();
    });
    // The row's check box, found by the row index it carries.
    auto box = [&](int row) -> eng::CheckBox* {
        eng::CheckBox* found = nullptr;
        // A std::function and not a plain lambda variable, because the search calls itself. It
        // goes through the whole tree below the list, as the boxes sit somewhere inside the rows.
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            for (const auto& c : n.getChildren()) {
                auto* b = dynamic_cast<eng::CheckBox*>(c.get());
                // The tag carries the row index, counted from 0, while the plan is counted from 1:
                // box(0) belongs to the row of hero 1.
                if (b && c->getName() == "ckSelect" && c->getTag() == row) found = b;
                walk(*c);
            }
        };
        if (eng::Node* list = screen().find("autoComposePop/myTableView1")) walk(*list);
        return found;
    };
    screen().open("autoComposePop",
                  PanelParams(Value::record({{"autoType", Value(1)}, {"costHeroList", plan}})));
    screen().wait(0.5);
    for (int row : {0, 1}) {
        ASSERT_NE(box(row), nullptr) << row;
        EXPECT_TRUE(box(row)->isSelected()) << "every row starts ticked";
        // Unticks the row by a tap at the centre of its box, so the path from touch to check box
        // is tested too.
        screen().tapAt(ScreenDriver::centreOf(*box(row)));
        screen().wait(0.1);
        EXPECT_FALSE(box(row)->isSelected()) << row;
    }
    // With both rows unticked the button sends nothing and shows a toast instead.
    ASSERT_TRUE(screen().tap("autoComposePop/btnAction1"));
    screen().wait(0.1);
    EXPECT_TRUE(recorder.sent.empty());
    EXPECT_EQ(toast(), game().text.lan("没有选择任何组合"));

    // Called as other code would call it, by its key. The rows are ticked again without the popup
    // being reopened, so the next tap sends both.
    host.runtime.otherHandler.call("autoComposePop_refresh", Value::record({{"isFirst", Value(false)}}));
    screen().wait(0.1);
    ASSERT_TRUE(screen().tap("autoComposePop/btnAction1"));
    screen().wait(0.1);
    ASSERT_EQ(recorder.sent.size(), 1u) << "the refresh ticked every row again";
    const Value gradate = recorder.sent[0].msg.getTable("gradate");
    ASSERT_EQ(gradate.len(), 2);
    EXPECT_EQ(gradate.get(1).getInt("uuid"), 1);
    EXPECT_EQ(ids(gradate.get(1).getTable("maj_uuid")), (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(gradate.get(2).getInt("uuid"), 4);
    EXPECT_EQ(ids(gradate.get(2).getTable("min_uuid")), (std::vector<int64_t>{2}));

    // An OK reply without rewards closes the popup, opens no reward panel, and calls
    // compose_refresh once with isFirst set.
    recorder.sent[0].callback(RpcRet{.retcode = WCODE::OK}, Value::newTable());
    screen().wait(0.5);
    EXPECT_FALSE(game().pnlMgr.isShow("autoComposePop"));
    EXPECT_FALSE(game().pnlMgr.isShow("commonGet")) << "nothing to show";
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_TRUE(refreshes[0].getBool("isFirst"));
}

}  // namespace
}  // namespace zq
