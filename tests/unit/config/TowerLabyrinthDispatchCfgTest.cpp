// Tower floors and checkpoints, golden stages and the next reward floor; labyrinth treasures and whom they
// count for; dispatch qualities, levels and star requirements.

#include <gtest/gtest.h>

#include <vector>

#include "IndexWorld.h"
#include "game/config/DispatchCfg.h"
#include "game/config/LabyrinthCfg.h"
#include "game/config/TowerCfg.h"

namespace zq {
namespace {

// Checks three features that mostly work by arithmetic on ids and by small table lookups: tower
// floors, labyrinth treasures and dispatch tasks. The free functions take either plain numbers or
// rows fetched from an IndexWorld, and the rows are dereferenced directly, so the fixture has to
// contain each id named here. Floors, checkpoints and ids are composed by formula, while golden
// stages, reward floors, treasure effects and star demands come from the tables.
TEST(TowerCfg, FloorsCheckpointsAndRewardFloors) {
    struct Case {
        int64_t floor, stage, point;
    };
    // A stage has six checkpoints: stage is (floor - 1) / 6 + 1 and point is (floor - 1) % 6 + 1.
    // Floor 12 gives 11 / 6 + 1 = 2 and 11 % 6 + 1 = 6, floor 13 starts stage 3. Both directions
    // must agree.
    const Case cases[] = {{1, 1, 1}, {5, 1, 5}, {6, 1, 6}, {7, 2, 1}, {12, 2, 6}, {13, 3, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(towerStageOf(c.floor), c.stage) << "floor " << c.floor;
        EXPECT_EQ(towerPointOf(c.floor), c.point) << "floor " << c.floor;
        EXPECT_EQ(towerFloorOf(c.stage, c.point), c.floor) << "floor " << c.floor;
    }
    EXPECT_EQ(towerOfferedFloor(0), 1);
    EXPECT_EQ(towerFloorId(towerFloorOf(2, 1)), 89007);

    IndexWorld w;
    EXPECT_TRUE(towerStageGolden(w.loaded(), 1));
    EXPECT_FALSE(towerStageGolden(w.loaded(), 2)) << "no checkpoint-6 row";
    // The first flag is the stage being left, the second the one being entered.
    EXPECT_EQ(towerTransition(false, true), TowerTransition::SilverToGolden);
    EXPECT_EQ(towerTransition(true, false), TowerTransition::GoldenToSilver);
    EXPECT_EQ(towerTransition(false, false), TowerTransition::SilverToSilver);

    const auto& floors = w.idx().getTowerHaveRewardFloorList();  // {3, 6}
    EXPECT_EQ(towerNextRewardFloor(floors, std::nullopt), 3) << "an empty board names the first";
    // The search is strictly above the given floor, so 3 leads to 6 and not to itself; past the
    // last there is none.
    EXPECT_EQ(towerNextRewardFloor(floors, 3), 6);
    EXPECT_EQ(towerNextRewardFloor(floors, 6), std::nullopt);
}

TEST(LabyrinthCfg, TreasuresGradesAndWhomTheyCountFor) {
    IndexWorld w;
    const CfgMgr& cfg = w.loaded();
    const auto& any = *cfg.get_t_kd_cfg_maze_treasure_by(labyrinthTreasureId(4, 1));
    for (const TeamHero h : {TeamHero{1, 1}, TeamHero{8, 4}, TeamHero{32, 2}})
        EXPECT_TRUE(treasureCountsFor(any, h)) << "Force 0 counts for every hero";
    const auto& forFaction2 = *cfg.get_t_kd_cfg_maze_treasure_by(50402);
    // A hero is given as faction, then class, both as bit values.
    EXPECT_TRUE(treasureCountsFor(forFaction2, {2, 8}));
    EXPECT_FALSE(treasureCountsFor(forFaction2, {1, 8}));
    const auto& forClass = *cfg.get_t_kd_cfg_maze_treasure_by(51101);
    EXPECT_TRUE(treasureCountsFor(forClass, {1, 4})) << "its class, another faction";

    const std::vector<int64_t> held = {50401, 50402, 50705, 51101, 59999};
    const std::vector<TeamHero> team = {{1, 1}};
    // For a hero of faction 1 and class 1, 50401 counts under grade 4 and 50705 under grade 7.
    // 50402 wants faction 2, 51101 another class, and 59999 adds nothing. Grades without a count
    // are left out of the map.
    EXPECT_EQ(treasureCountsByGrade(cfg, held, team), (std::map<int64_t, int64_t>{{4, 1}, {7, 1}}));

    EXPECT_EQ(treasureViewParams(forFaction2), (std::vector<std::string>{"2%", "5%"}));
    // There are two entries even for a single effect, the second being empty, so a text with two
    // places can be filled.
    EXPECT_EQ(treasureViewParams(any), (std::vector<std::string>{"25%", ""}));
    EXPECT_EQ(treasureGradeColor(7), TaskDispatchQualityLevelTable[2].color);
    EXPECT_EQ(treasureGradeIcon(11), "image/street/peBuffIc01.png");
    EXPECT_EQ(treasureGradeColor(5), std::nullopt);
    EXPECT_EQ(treasurePicture(530001), "image/special/ui_game/530001.png");
}

TEST(DispatchCfg, QualitiesLevelsAndStars) {
    EXPECT_EQ(dispatchStarRank(2), 1);
    EXPECT_EQ(dispatchStarRank(22), 6);
    // Qualities are sparse values, not ranks: 2 is the lowest and 22 the sixth.
    EXPECT_EQ(dispatchStarRank(3), 1) << "any other value is rank 1";
    EXPECT_EQ(dispatchQualityLevel(16).name, "传说");
    EXPECT_EQ(sendTaskId(2, 15), 630215);

    IndexWorld w;
    const CfgMgr& cfg = w.loaded();
    EXPECT_EQ(dispatchMaxLevel(cfg), 3);
    EXPECT_TRUE(dispatchLevelPopupOpens(cfg, 2));
    EXPECT_FALSE(dispatchLevelPopupOpens(cfg, 3)) << "at the maximum level";
    EXPECT_EQ(dispatchOfferedQualities(*cfg.get_t_kd_cfg_send_level_by(1)), (std::vector<int64_t>{2, 4}));
    EXPECT_EQ(dispatchOfferedQualities(*cfg.get_t_kd_cfg_send_level_by(3)),
              (std::vector<int64_t>{7, 11, 16, 22}));

    const auto& twoOfThree = *cfg.get_t_kd_cfg_send_task_by(630201);
    // The task wants two heroes of at least 3 stars: 3 and 5 pass, while 3 and 2 leave only one.
    EXPECT_TRUE(sendTaskStarsMet(twoOfThree, std::vector<int64_t>{3, 5}));
    EXPECT_FALSE(sendTaskStarsMet(twoOfThree, std::vector<int64_t>{3, 2}));
    const auto& noStars = *cfg.get_t_kd_cfg_send_task_by(630202);
    EXPECT_TRUE(sendTaskStarsMet(noStars, std::vector<int64_t>{}))
        << "Star 0 asks for nothing, whatever Number";
}

}  // namespace
}  // namespace zq
