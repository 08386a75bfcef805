// Player levels, function unlocks and tutorial step conditions over the hero fixture world.

#include "game/config/LevelCfg.h"

#include <gtest/gtest.h>

#include "HeroCfgWorld.h"

namespace zq {
namespace {

// Checks player level rows, function unlocks and tutorial step conditions against the hero fixture
// world. The level lookups take the world's log and answer nullopt for a level without a row, so
// the first test also counts log lines. Unlocks compare the last cleared node with the function's
// own node, and the tutorial conditions build on the same comparison through the step's button.
TEST(PlayerLevel, ExperienceAndLevelUpGift) {
    HeroCfgWorld w;
    EXPECT_EQ(playerLevelExp(w.cfg, w.log, 1), 200);
    EXPECT_EQ(playerLevelExp(w.cfg, w.log, 11), 4950);
    EXPECT_EQ(levelUpGift(w.cfg, w.log, 2), (Gift{.category = 2, .id = 0, .count = 10, .extra = {}}))
        << "reaching level 2 shows 10 diamonds";
    EXPECT_EQ(levelUpGift(w.cfg, w.log, 1), std::nullopt) << "level 1 has an empty reward";
    EXPECT_TRUE(w.lines.empty());

    EXPECT_EQ(playerLevelExp(w.cfg, w.log, 12), std::nullopt);
    EXPECT_EQ(levelUpGift(w.cfg, w.log, 12), std::nullopt);
    // The list was empty before these two asks, so one line comes from the experience lookup and
    // one from the gift lookup.
    EXPECT_EQ(w.lines.size(), 2u) << "each ask for a level without a row logs once";
}

TEST(PlayerLevel, FunctionUnlockByLastClearedNode) {
    struct Case {
        const char* name;
        int64_t funcType, clrNode;
        // Decides what happens on the exact node: with 1040612 cleared, the arena is open under
        // Cleared but closed under Passed, which needs 1040613.
        UnlockTest test;
        bool open;
    };
    const Case cases[] = {
        {"a type without a row is open", 123456, 0, UnlockTest::Cleared, true},
        {"type 0 is open", 0, 0, UnlockTest::Cleared, true},
        {"Unlock 0 is open from the start", 114033, 0, UnlockTest::Cleared, true},
        {"the arena opens at its node", 114008, 1040612, UnlockTest::Cleared, true},
        {"the arena is closed one node before", 114008, 1040611, UnlockTest::Cleared, false},
        {"a later node keeps it open", 114008, 1151882, UnlockTest::Cleared, true},
        {"a speed function needs a node past it", 114008, 1040612, UnlockTest::Passed, false},
        {"and opens after it", 114008, 1040613, UnlockTest::Passed, true},
        {"9999999 never opens by progress", 114021, 9999999, UnlockTest::Cleared, false},
    };
    HeroCfgWorld w;
    for (const auto& c : cases)
        EXPECT_EQ(isFuncUnlocked(w.cfg, c.funcType, c.clrNode, c.test), c.open) << c.name;
}

TEST(PlayerLevel, GuideStepWaitsForItsNodeAndFunction) {
    HeroCfgWorld w;
    // Built by hand, so each condition can be tried without the other; only the fields set below
    // matter.
    conf::t_kd_cfg_guide_row step;
    step.StagePoint = 1010313;
    EXPECT_FALSE(guideStepConditionsMet(w.cfg, step, 1010312)) << "not before its node is cleared";
    EXPECT_TRUE(guideStepConditionsMet(w.cfg, step, 1010313));

    // Clearing the node condition leaves the function as the only thing to wait for. Its node is
    // 1040612, so 1040611 fails and 1040612 passes.
    step.StagePoint = 0;
    step.ButtonId = 114008;
    EXPECT_FALSE(guideStepConditionsMet(w.cfg, step, 1040611)) << "not while its function is closed";
    EXPECT_TRUE(guideStepConditionsMet(w.cfg, step, 1040612));

    struct Case {
        int64_t id;
        bool sends;
    };
    // 1011006 resumes at order 7 but is never reported; 1011001 has no resume order.
    for (const auto& c : {Case{1011006, false}, Case{1011001, false}}) {
        const auto* row = w.cfg.get_t_kd_cfg_guide_by(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(guideStepSendsProgress(*row), c.sends) << c.id;
    }
    // A nonzero Step is enough for a row with nothing else set to be reported, in contrast to the
    // two fixture rows above.
    conf::t_kd_cfg_guide_row reported;
    reported.Step = 3;
    EXPECT_TRUE(guideStepSendsProgress(reported));
}

}  // namespace
}  // namespace zq
