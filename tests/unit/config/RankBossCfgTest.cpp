// Rank bands and their labels; faction and union bosses, the best-damage row and the damage bar; union
// levels.

#include <gtest/gtest.h>

#include "IndexWorld.h"
#include "game/config/BossCfg.h"
#include "game/config/LeagueCfg.h"
#include "game/config/RankCfg.h"

namespace zq {
namespace {

// Checks rank reward bands, boss rows with their damage bar, and union level rules on the mode
// fixtures. The rank and boss tests fetch a sorted table from the indexes and hand it to free
// functions that find the matching entry; the union functions read the catalogue directly. Row
// lookups answer null when nothing matches, while the bars return plain values that tests compare
// whole.
TEST(RankCfg, BandOfARankAndItsLabel) {
    IndexWorld w;
    const auto& bands = w.idx().getRankRewardData(kRankEventArena, 1);
    struct Case {
        int64_t rank;
        int64_t band;  // 0: none
    };
    // Bands include both ends: ranks 4 and 10 share 11104. Rank 1000 still belongs to 11113, and
    // 1001 starts the last band, which has no upper end, so 50000 stays in it. Rank 0 lies before
    // the first band.
    const Case cases[] = {{1, 11101},    {4, 11104},     {10, 11104}, {1000, 11113},
                          {1001, 11114}, {50000, 11114}, {0, 0}};
    for (const Case& c : cases) {
        const auto* band = rankBand(bands, c.rank);
        EXPECT_EQ(band ? band->Id : 0, c.band) << "rank " << c.rank;
    }
    // A band of a single rank gives the number and no text; a wider one gives 0 and the text to
    // show.
    EXPECT_EQ(rankBandLabel(*bands[0]), (RankBandLabel{1, ""}));
    EXPECT_EQ(rankBandLabel(*bands[3]), (RankBandLabel{0, "4-10"}));
    EXPECT_EQ(rankBandLabel(*bands[13]), (RankBandLabel{0, "1000+"})) << "open band: Bottom - 1 and a plus";
    EXPECT_EQ(rankingId(12, 0, 3), 12003);
}

TEST(BossCfg, BossesAndTheDamageBar) {
    IndexWorld w;
    const CfgMgr& cfg = w.loaded();
    ASSERT_NE(forceBossOf(cfg, 2), nullptr);
    EXPECT_EQ(forceBossOf(cfg, 2)->Id, 1004);
    EXPECT_EQ(forceBossOf(cfg, 4), nullptr);
    EXPECT_EQ(unionBossOfType(cfg, unionBossType(2))->Id, 1002);
    const auto* best = unionBossBestDamageRow(cfg, 101, 1);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->Reward1, 80000);
    EXPECT_EQ(unionBossRewardId(101, 1), 101002);
    EXPECT_EQ(forceBossRewardId(1003, 17), 100317);

    const auto& steps = *w.idx().getUnionBossRewardTable(1);
    struct Case {
        const char* name;
        int64_t damage;
        BossDamageBar want;
    };
    // Each expected bar holds a position from 1, the threshold already reached and the next one.
    // With thresholds 5000 and 90000, damage 60000 stands at position 2 between them. Past the
    // last, both ends are 90000, so a fill computed from their distance would divide by zero.
    const Case cases[] = {
        {"no damage", 0, {1, 0, 5000}},
        {"exactly a threshold reaches it", 5000, {2, 5000, 90000}},
        {"between steps", 60000, {2, 5000, 90000}},
        {"past the last", 100000, {3, 90000, 90000}},
    };
    for (const Case& c : cases) EXPECT_EQ(bossDamageBar(steps, c.damage), c.want) << c.name;
}

TEST(LeagueCfg, CapsSlotsAndTheBar) {
    IndexWorld w;
    const CfgMgr& cfg = w.loaded();
    EXPECT_EQ(unionPlainMemberCap(*cfg.get_t_kd_cfg_leag_level_by(1)), 27);
    EXPECT_EQ(unionWarGodSlots(1), 3);
    EXPECT_EQ(unionWarGodSlots(3), 4);
    EXPECT_EQ(unionWarGodSlots(10), 7);
    // 1500 fills half the bar, so level 1 asks for 3000 in total.
    EXPECT_EQ(unionLevelBar(cfg, 1, 1500), (UnionLevelBar{0.5, false}));
    EXPECT_EQ(unionLevelBar(cfg, 10, 0), (UnionLevelBar{1.0, true})) << "the last level is full";
    EXPECT_EQ(unionLevelBar(cfg, 10, 123456), (UnionLevelBar{1.0, true}));
    EXPECT_EQ(unionLevelBar(cfg, 7, 10), UnionLevelBar{}) << "an unknown level";
    EXPECT_FALSE(unionOfficialRaised(cfg, 2));
    EXPECT_TRUE(unionOfficialRaised(cfg, 3));
    EXPECT_FALSE(unionOfficialRaised(cfg, 1)) << "no level before it";
}

}  // namespace
}  // namespace zq
