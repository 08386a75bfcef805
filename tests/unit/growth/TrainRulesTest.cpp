// The training base's slot list, slot states, counter and hero picker.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/growth/TrainRules.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// The list has 30 entries even with no slot open. A slot's state then follows from its place
// against the open count: the first one past it is next to unlock, the rest are locked further.
TEST(TrainRules, NoOpenSlotsShowAnEmptyCounterAndOnlyTheFirstToUnlock) {
    RuleWorld w;
    w.index();
    EXPECT_EQ(heroTrainCounterText(w.ctx), "0/0");
    const std::vector<TrainSlot> slots = getHeroTrainSlots(w.ctx);
    ASSERT_EQ(slots.size(), 30u);
    EXPECT_EQ(heroTrainSlotState(w.ctx, slots[0]), TrainSlotState::nextToUnlock);
    EXPECT_EQ(heroTrainSlotState(w.ctx, slots[1]), TrainSlotState::lockedFurther);
    EXPECT_EQ(heroTrainSlotState(w.ctx, slots[29]), TrainSlotState::lockedFurther);
}

TEST(TrainRules, SlotStatesFollowTheRecordsAndTheClock) {
    RuleWorld w;
    w.index();
    w.set("heroTrain", "slots", "4");
    w.set("heroTrainee", 1, R"({"slot": 1, "uuid": 7, "ori_level": 40})");
    // A uuid of 0 means nobody is in the slot, and the expiry decides: 90 seconds ahead of the
    // world's clock is cooling, one second behind it is ready.
    w.set("heroTrainee", 2, fmt::format(R"({{"slot": 2, "uuid": 0, "expired": {}}})", w.now + 90));
    w.set("heroTrainee", 3, fmt::format(R"({{"slot": 3, "uuid": 0, "expired": {}}})", w.now - 1));
    // Slot 4 is open without a record: free and cooled.
    const std::vector<TrainSlot> slots = getHeroTrainSlots(w.ctx);
    const std::vector<TrainSlotState> want{TrainSlotState::occupied,     TrainSlotState::cooling,
                                           TrainSlotState::ready,        TrainSlotState::ready,
                                           TrainSlotState::nextToUnlock, TrainSlotState::lockedFurther};
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(heroTrainSlotState(w.ctx, slots[i]), want[i]) << i + 1;
    EXPECT_EQ(slots[0].seqno, 7);
    EXPECT_EQ(slots[0].ori_level, 40);
    EXPECT_EQ(heroTrainSlotCoolLeft(w.ctx, slots[1]), 90);
    // An expiry already past gives 0, not -1.
    EXPECT_EQ(heroTrainSlotCoolLeft(w.ctx, slots[2]), 0);
    // Occupied slots over open ones; the cooling slot doesn't count as taken.
    EXPECT_EQ(heroTrainCounterText(w.ctx), "1/4");
    // The clock now stands exactly on slot 2's expiry, which already counts as ready. The slots
    // were read before the clock moved, so the state is worked out at the call and not kept in the
    // TrainSlot.
    w.now += 90;
    EXPECT_EQ(heroTrainSlotState(w.ctx, slots[1]), TrainSlotState::ready);
}

// Level decides first, then stars, then power: 6 leads with level 30, 4 beats 5 on stars despite
// its lower power, and 5 beats 3 on power alone.
TEST(TrainRules, PickerLeavesOutTrainersAndTraineesStrongestFirst) {
    RuleWorld w;
    w.rows("t_kd_cfg_hero",
           {{{"Id", 11}, {"Star", 3}, {"Order", 2}}, {{"Id", 12}, {"Star", 5}, {"Order", 1}}});
    w.index();
    auto own = [&](int64_t seqno, int64_t gid, int64_t level, int64_t power) {
        w.set("my_hero", seqno,
              fmt::format(R"({{"seqno": {}, "gid": {}, "level": {}, "hero_power": {}}})", seqno, gid, level,
                          power));
    };
    // At level 50 the trainer would head the list, so a missing exclusion would show at once.
    own(1, 11, 50, 0);  // trainer
    own(2, 11, 10, 0);  // trainee
    own(3, 11, 20, 0);
    own(4, 12, 20, 0);   // same level, more stars
    own(5, 11, 20, 99);  // same level and stars as 3, stronger
    own(6, 11, 30, 0);
    w.set("heroTrainer", 1, R"({"slot": 1, "uuid": 1})");
    w.set("heroTrainee", 1, R"({"slot": 1, "uuid": 2})");
    EXPECT_EQ(getHeroTrainPickerList(w.ctx), (std::vector<int64_t>{6, 4, 5, 3}));
}

}  // namespace
}  // namespace zq
