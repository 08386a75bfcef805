// The tower's floor rules: floors and checkpoints both ways, golden stages, the bullet count with its
// countdown (a cycle of 0 too), the cylinder's rotation limits, the turn back to current, the step back
// after a win and the completed tower, whole or ending inside a stage.

#include <gtest/gtest.h>

#include "game/config/TowerCfg.h"
#include "game/tower/towerCommon.h"
#include "unit/hero/RuleWorld.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

TEST(TowerFloors, FloorsCheckpointsAndIds) {
    struct Case {
        int64_t floor, stage, checkpoint;
    };
    // A stage holds six floors, so floor 13 is two whole stages (12 floors) plus 1, giving stage
    // 3, checkpoint 1. Zero and negative floors share the answer {1, 0}: the first stage with no
    // checkpoint reached.
    for (const Case& c : {Case{1, 1, 1}, {6, 1, 6}, {7, 2, 1}, {12, 2, 6}, {13, 3, 1}, {0, 1, 0}, {-4, 1, 0}})
        EXPECT_EQ(getTowerCheckpointByFloor(c.floor), std::make_pair(c.stage, c.checkpoint)) << c.floor;
    // The id is 89000 plus the floor, and the floor is (stage - 1) * 6 + checkpoint: stage 3,
    // checkpoint 1 gives 12 + 1 = 13, hence 89013.
    EXPECT_EQ(getTowerGidByCheckpoint(1, 6), 89006);
    EXPECT_EQ(getTowerGidByCheckpoint(3, 1), 89013);
    EXPECT_EQ(getTowerFloorByTowerGid(89006), 6);

    // The hook captures this vector by reference, so the vector is declared first and outlives it.
    // A missing stage or a missing checkpoint each yields id 1 and one log line.
    std::vector<std::string> lines;
    LogHook log{[&](LogHook::Level, std::string_view l) { lines.emplace_back(l); }};
    EXPECT_EQ(getTowerGidByCheckpoint(std::nullopt, 2, log), 1) << "keys no row";
    EXPECT_EQ(getTowerGidByCheckpoint(2, std::nullopt, log), 1);
    EXPECT_EQ(lines.size(), 2u) << "each slip is logged";

    EXPECT_EQ(towerFloorTitle("Trial", 2, 2), "Trial 2-2");
}

// A stage's colour hangs on the first-clear reward of its sixth floor alone. Floor 6 has one, so
// ids 89001 to 89006 are golden; floor 12 has none, so stage 2 stays silver although floor 9
// inside it carries a reward.
TEST(TowerFloors, GoldenStagesFollowTheirBossRow) {
    test::RuleWorld w;
    std::vector<nlohmann::json> rows;
    for (int64_t floor = 1; floor <= 12; ++floor)
        rows.push_back({{"Id", 89000 + floor},
                        {"Level", floor},
                        {"RewardFirst", floor == 6 ? nlohmann::json{{1, 9501, 60}}
                                        : floor == 9 ? nlohmann::json{{1, 9501, 10}}
                                                      : nlohmann::json::array()}});
    w.rowList("t_kd_cfg_tower", rows);
    w.index();
    for (int64_t gid = 89001; gid <= 89006; ++gid) EXPECT_TRUE(isGoldenTurntableByTowerGid(w.cfg, gid)) << gid;
    for (int64_t gid = 89007; gid <= 89012; ++gid)
        EXPECT_FALSE(isGoldenTurntableByTowerGid(w.cfg, gid)) << gid << ": floor 9's own reward does not count";
    // Floor 13 opens stage 3, whose boss would be floor 18, while this table stops at 12.
    EXPECT_FALSE(isGoldenTurntableByTowerGid(w.cfg, 89013)) << "a stage without its boss row is silver";

    // The first-clear board's next reward floor over the same table: reward floors 6 and 9.
    const auto& floors = w.cfg.indexes().getTowerHaveRewardFloorList();
    // The search is strictly above the given floor: 6 leads to 9, 12 leads to nothing, and with no
    // top floor the lowest reward floor, 6, is returned.
    EXPECT_EQ(towerNextRewardFloor(floors, 6), 9) << "a reward floor equal to the top row does not count";
    EXPECT_EQ(towerNextRewardFloor(floors, 12), std::nullopt);
    EXPECT_EQ(towerNextRewardFloor(floors, std::nullopt), 6);
    EXPECT_EQ(w.cfg.indexes().getTowerMaxFloor(), 12);
}

// The first case traced: supplies fell due at 9850, 9910 and 9970, so 3 + 3 = 6 bullets, and the
// next is due at 10030, 30 s after now. The maximum caps refills but does not cut a stored 12 down
// to 10. With a cycle of 0 or less, full is true at 2 of 10, so full means that no countdown runs,
// not that the count has reached the maximum.
TEST(TowerFloors, BulletsAndCountdown) {
    struct Case {
        const char* name;
        const char* record;
        double now;
        int64_t count;
        bool full;
        double countdown;
    };
    const double t = 10'000;
    const Case cases[] = {
        {"three refills due, 30 s into the next", R"({"bullet":3,"bullet_max":10,"next_supply":9850,"cycle_supply":60})",
         t, 6, false, 30},
        {"next due in 10.4 s", R"({"bullet":9,"bullet_max":10,"next_supply":10010.4,"cycle_supply":60})", t, 9,
         false, 10.4},
        {"the due time passed: full", R"({"bullet":9,"bullet_max":10,"next_supply":10010.4,"cycle_supply":60})",
         t + 11, 10, true, 0},
        {"refills stop at the maximum", R"({"bullet":0,"bullet_max":10,"next_supply":1,"cycle_supply":60})", t, 10,
         true, 0},
        {"more than the maximum stands", R"({"bullet":12,"bullet_max":10,"next_supply":0,"cycle_supply":60})", t,
         12, true, 0},
        {"a cycle of 0 never refills", R"({"bullet":2,"bullet_max":10,"next_supply":1,"cycle_supply":0})", t, 2,
         true, 0},
        {"a negative cycle likewise", R"({"bullet":2,"bullet_max":10,"next_supply":1,"cycle_supply":-5})", t, 2,
         true, 0},
        {"an empty record", "{}", t, 0, true, 0},
    };
    for (const Case& c : cases) {
        const TowerBullets b = getTowerBullets(V(c.record), c.now);
        EXPECT_EQ(b.count, c.count) << c.name;
        EXPECT_EQ(b.full, c.full) << c.name;
        // A tolerance is needed because 10010.4 has no exact double, so the difference from 10000
        // is not exactly 10.4.
        EXPECT_NEAR(b.countdown, c.countdown, 1e-6) << c.name;
    }
}

// The level is the last floor won, so the current chamber belongs to the floor after it: level 6
// puts the player on floor 7, stage 2, chamber 1.
TEST(TowerCylinder, RotationLimitsAndBackToCurrent) {
    // Checkpoint 1 of a whole stage: every turn, wrapping round.
    TowerCylinder one = TowerCylinder::fromLevel(6, 120);
    EXPECT_EQ(one.stage, 2);
    EXPECT_EQ(one.current, 1);
    EXPECT_TRUE(one.canRotate(-1));
    EXPECT_EQ(one.turned(-1), 6);
    EXPECT_EQ(TowerCylinder{.selected = 6}.turned(1), 1);
    // The way back is the shorter one round the ring: from 5 it is two steps forward through 6,
    // not four back. From 4 both ways take three steps, and the tie goes backwards.
    for (const auto& [selected, steps] : {std::pair{5, 2}, {6, 1}, {2, -1}, {4, -3}, {1, 0}}) {
        one.selected = selected;
        EXPECT_EQ(one.backToCurrentSteps(), steps) << "from chamber " << selected;
    }

    // Checkpoint 4: only chambers 4 to 6.
    TowerCylinder four = TowerCylinder::fromLevel(3, 120);
    EXPECT_EQ(four.current, 4);
    // With chambers 1 to 3 already passed the ring is no longer closed, so turns stop at both
    // ends. The limit counts from the selected chamber: 4 + 2 is allowed, 4 + 3 is not, and from 6
    // the way back is -2, never forward through 1.
    EXPECT_FALSE(four.canRotate(-1));
    EXPECT_TRUE(four.canRotate(2));
    EXPECT_FALSE(four.canRotate(3));
    four.selected = 6;
    EXPECT_FALSE(four.canRotate(1));
    EXPECT_EQ(four.backToCurrentSteps(), -2);

    // A table ending at floor 9 (stage 2, checkpoint 3): chambers 4 to 6 of stage 2 hold nothing.
    TowerCylinder partial = TowerCylinder::fromLevel(6, 9);
    // Stage 2 starts at floor 7, so a top floor of 9 leaves it chambers 1 to 3.
    EXPECT_EQ(partial.last(), 3);
    EXPECT_FALSE(partial.canRotate(-1)) << "no wrap into chambers past the table";
    EXPECT_TRUE(partial.canRotate(2));
    EXPECT_FALSE(partial.canRotate(3));
}

TEST(TowerCylinder, StepBackAndCompletion) {
    TowerCylinder c = TowerCylinder::fromLevel(3, 12);  // won floor 3, now on 4
    c.stepBack();
    EXPECT_EQ(std::make_pair(c.stage, c.current), std::make_pair(int64_t{1}, int64_t{3}));
    EXPECT_EQ(c.selected, 3);
    // Stepping back from chamber 1 lands on chamber 6 of the stage before, not on chamber 0 of the
    // same stage.
    TowerCylinder across = TowerCylinder::fromLevel(6, 12);  // won floor 6, now on 7
    across.stepBack();
    EXPECT_EQ(std::make_pair(across.stage, across.current), std::make_pair(int64_t{1}, int64_t{6}));

    struct Case {
        int64_t level, maxFloor;
        bool completed;
        std::pair<int64_t, int64_t> inView;
    };
    // A tower is completed once the level reaches the top floor. Level 12 of 12 would put the
    // player on floor 13, so the view stays on the last real floor, {2, 6}; an empty table counts
    // as completed and shows {1, 0}.
    for (const Case& k : {Case{11, 12, false, {2, 6}}, {12, 12, true, {2, 6}}, {9, 9, true, {2, 3}},
                         {8, 9, false, {2, 3}}, {0, 0, true, {1, 0}}}) {
        const TowerCylinder t = TowerCylinder::fromLevel(k.level, k.maxFloor);
        EXPECT_EQ(t.completed(), k.completed) << "level " << k.level << " of " << k.maxFloor;
        EXPECT_EQ(t.inView(), k.inView) << "level " << k.level << " of " << k.maxFloor;
        if (k.completed) {
            EXPECT_FALSE(t.canRotate(1));
        }
    }
    TowerCylinder won = TowerCylinder::fromLevel(12, 12);
    won.stepBack();
    EXPECT_FALSE(won.completed()) << "mode 3 shows the last floor until its shot";
}

// Neighbours stand 130 apart around a centre of 344, so four cells start at 344 - 1.5 * 130 = 149.
// Counts of 0 and 6 give no positions at all.
TEST(TowerCells, CentresByCount) {
    EXPECT_EQ(towerCellXs(1), (std::vector<float>{344}));
    EXPECT_EQ(towerCellXs(3), (std::vector<float>{214, 344, 474}));
    EXPECT_EQ(towerCellXs(4), (std::vector<float>{149, 279, 409, 539}));
    EXPECT_TRUE(towerCellXs(0).empty());
    EXPECT_TRUE(towerCellXs(6).empty());
}

}  // namespace
}  // namespace zq
