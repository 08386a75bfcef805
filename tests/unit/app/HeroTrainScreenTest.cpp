// The training base on the screen: the counter, a cooling slot's countdown (whole in its cell) turning into
// the add button on the virtual clock, the red dot of a freed slot, the toast of a later locked slot, the
// close that clears the flags of the slots it saw ready, the trainee's head asking to unload its slot, and
// the redraw from the stored training records, which reaches nothing once the base has closed.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/core/AppUserDefault.h"
#include "game/net/api/RecordingSink.h"
#include "game/ui/LayoutCheck.h"
#include "unit/app/ScreenFixture.h"

namespace zq {
namespace {

struct HeroTrainScreen : test::ScreenGame {
    void SetUp() override {
        test::ScreenGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
        const int64_t now = static_cast<int64_t>(game().getServerTime());
        game().data.setType("heroTrain", std::optional<KeyRef>("slots"), Value(3));
        auto trainee = [](int64_t slot, int64_t expired) {
            return Value::record({{"slot", Value(slot)},
                                  {"uuid", Value(0)},
                                  {"expired", Value(expired)},
                                  {"ori_level", Value(0)}});
        };
        game().data.set("heroTrainee", 1, trainee(1, now + 3));  // cooling for three seconds
        game().data.set("heroTrainee", 2, trainee(2, 0));        // ready, freed by a removal
        settings().setIntegerForKey("heroTrain_slot_1", 1);
        settings().setIntegerForKey("heroTrain_slot_2", 1);
    }
    AppUserDefault& settings() { return host.runtime.userDefault; }
    // Four slots open, a level-57 hero trained in the fourth (its own level 1).
    void trainInSlotFour() {
        game().data.setType("heroTrain", std::optional<KeyRef>("slots"), Value(4));
        game().data.set(
            "my_hero", 7,
            Value::record(
                {{"seqno", Value(7)}, {"uuid", Value(7)}, {"gid", Value(1010202)}, {"level", Value(57)}}));
        game().data.set(
            "heroTrainee", 4,
            Value::record(
                {{"slot", Value(4)}, {"uuid", Value(7)}, {"expired", Value(0)}, {"ori_level", Value(1)}}));
    }
    eng::Node* item(int slot) {
        eng::Node* list = screen().find("heroTrain/myTableView");
        eng::Node* found = nullptr;
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            for (const auto& c : n.getChildren()) {
                if (c->getName().rfind("item", 0) == 0 && c->getTag() == slot && c->isVisible())
                    found = c.get();
                if (!found) walk(*c);
            }
        };
        if (list) walk(*list);
        return found;
    }
    bool shown(int slot, const char* child) {
        eng::Node* i = item(slot);
        eng::Node* n = i ? i->findChildByName(child) : nullptr;
        return n && n->isVisible();
    }
    RecordingRequestSink recorder;
};

TEST_F(HeroTrainScreen, SlotsShowTheirStatesAndClosingClearsReadySlotsFlags) {
    screen().open("heroTrain");
    screen().wait(0.5);
    EXPECT_EQ(screen().text("heroTrain/lblHeroNum"), "0/3");
    ASSERT_NE(item(1), nullptr);
    auto* time = dynamic_cast<eng::Text*>(item(1)->findChildByName("lblTime"));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->getString().rfind(game().text.lan("冷却中"), 0), 0u) << time->getString();
    for (const LayoutFault& fault : checkLayout(game().pnlMgr.isExist("heroTrain")->node(), "heroTrain",
                                                game().host.director.getVisibleSize()))
        ADD_FAILURE() << describe(fault);
    EXPECT_FALSE(shown(1, "btnAdd"));
    EXPECT_FALSE(shown(1, "imgRed")) << "no dot while cooling";
    EXPECT_TRUE(shown(2, "btnAdd"));
    EXPECT_TRUE(shown(2, "imgRed")) << "freed by a removal, not yet seen";
    EXPECT_TRUE(shown(3, "btnAdd")) << "an open slot without a record is ready";
    EXPECT_FALSE(shown(3, "imgRed"));
    EXPECT_TRUE(shown(4, "imgLock"));

    ASSERT_NE(item(5), nullptr);
    screen().tapAt(ScreenDriver::centreOf(*item(5)->findChildByName("pnlState")));
    screen().wait(0.2);
    EXPECT_EQ(toast(), game().text.lan("需先解锁前面的槽位"));

    screen().wait(4);
    EXPECT_TRUE(shown(1, "btnAdd")) << "the countdown ended";
    EXPECT_TRUE(shown(1, "imgRed"));

    game().pnlMgr.close("heroTrain");
    screen().wait(0.5);
    EXPECT_EQ(settings().getIntegerForKey("heroTrain_slot_1", -1), 0);
    EXPECT_EQ(settings().getIntegerForKey("heroTrain_slot_2", -1), 0);
}

TEST_F(HeroTrainScreen, ASlotStillCoolingKeepsItsFlag) {
    screen().open("heroTrain");
    screen().wait(0.5);
    game().pnlMgr.close("heroTrain");
    screen().wait(0.5);
    EXPECT_EQ(settings().getIntegerForKey("heroTrain_slot_1", -1), 1);
    EXPECT_EQ(settings().getIntegerForKey("heroTrain_slot_2", -1), 0);
}

TEST_F(HeroTrainScreen, AnOccupiedSlotShowsItsTraineeAndLaterLockedSlotsAreDimmed) {
    trainInSlotFour();
    screen().open("heroTrain");
    screen().wait(0.5);
    ASSERT_NE(item(4), nullptr);
    EXPECT_TRUE(shown(4, "nodeHead"));
    EXPECT_FALSE(shown(4, "btnAdd"));
    auto* level = dynamic_cast<eng::Text*>(item(4)->findChildByName("lblLevel_headBag00"));
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->isVisible());
    EXPECT_EQ(level->getString(), "Lv.57") << "the trainee's own head, not the blank cell";

    ASSERT_NE(item(6), nullptr);
    eng::Node* lock = item(6)->findChildByName("imgLock");
    ASSERT_NE(lock, nullptr);
    EXPECT_LT(lock->getDisplayedOpacity(), 255) << "the dimming reaches the children";
    eng::Node* next = item(5)->findChildByName("imgLock");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getDisplayedOpacity(), 255) << "the next slot to open is not dimmed";
}

// The trainee's head is what a player taps to take the hero out: the tap lands on the head's picture,
// which takes the touches, and asks to unload that slot.
TEST_F(HeroTrainScreen, TappingTheTraineesHeadAsksToUnloadItsSlot) {
    trainInSlotFour();
    screen().open("heroTrain");
    screen().wait(0.5);
    ASSERT_NE(item(4), nullptr);
    eng::Node* face = item(4)->findChildByName("nodeCardImg");
    ASSERT_NE(face, nullptr);
    screen().tapAt(ScreenDriver::centreOf(*face));
    screen().wait(0.5);
    ASSERT_TRUE(game().pnlMgr.isShow("heroTrainUnload"));
    EXPECT_EQ(game().pnlMgr.get("heroTrainUnload")->params().getInt("slot"), 4);
}

// What the removal's reply stores is all the base needs: nobody calls it, and the freed slot shows ready with
// the dot the popup's mark raises.
TEST_F(HeroTrainScreen, TheStoredRemovalAloneRedrawsTheBaseAndNotOnceItHasClosed) {
    trainInSlotFour();
    const size_t watchers = game().data.subscriberCount("heroTrainee");
    screen().open("heroTrain");
    screen().wait(0.5);
    ASSERT_TRUE(shown(4, "nodeHead"));
    screen().tapAt(ScreenDriver::centreOf(*item(4)->findChildByName("nodeCardImg")));
    screen().wait(0.5);
    ASSERT_TRUE(screen().tap("heroTrainUnload/btnConfirm"));
    screen().wait(0.1);
    ASSERT_EQ(recorder.sent.size(), 1u);
    const Value freed = Value::record(
        {{"slot", Value(4)}, {"uuid", Value(0)}, {"expired", Value(0)}, {"ori_level", Value(0)}});
    game().data.set("heroTrainee", 4, freed);  // as storing the reply writes it
    Value trainee = Value::newTable();
    trainee.push(freed);
    recorder.sent[0].callback(RpcRet{.retcode = WCODE::OK}, Value::record({{"trainee", trainee}}));
    screen().wait(0.1);
    EXPECT_FALSE(game().pnlMgr.isShow("heroTrainUnload"));
    EXPECT_FALSE(shown(4, "nodeHead"));
    EXPECT_TRUE(shown(4, "btnAdd")) << "redrawn from the store";
    EXPECT_TRUE(shown(4, "imgRed")) << "with the mark the reply set";

    // The base is released at its close; what it watched must go with it.
    game().pnlMgr.close("heroTrain");
    screen().wait(0.5);
    EXPECT_EQ(game().pnlMgr.isExist("heroTrain"), nullptr) << "fixture: the base is built at every open";
    EXPECT_EQ(game().data.subscriberCount("heroTrainee"), watchers);
    game().data.setType("heroTrain", std::optional<KeyRef>("slots"), Value(6));
    game().data.set("heroTrainee", 4, freed);
    screen().wait(0.5);
    EXPECT_EQ(test::errorReports(host), 0u) << "a write after the close reaches nothing";
}

}  // namespace
}  // namespace zq
