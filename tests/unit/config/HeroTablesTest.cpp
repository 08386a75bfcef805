// The shipped hero, skill, faction, progression and training rows (res/conf): every row reads, the tables
// given whole hold their full count, and composed keys and cost curves follow their rules.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CfgTestFiles.h"
#include "engine/assets/FileUtils.h"
#include "game/config/CfgMgr.h"
#include "game/config/FactionCfg.h"
#include "game/config/HeroCfg.h"
#include "game/config/HeroTrainCfg.h"

namespace zq {
namespace {

// Checks the shipped rows through the real catalogue: first how many each table holds, then how
// their columns depend on one another. Both tests make their own Shipped, whose Init in phone mode
// loads nothing, so a table is read when its accessor is called. The catalogue's log lines collect
// in `logs`, which is looked at last, because a skipped row can show there only after its table
// has been read.
struct Shipped : ShippedCatalogue {
    Shipped() : ShippedCatalogue(/*phone=*/true) { (void)cfg.Init(); }  // a phone: loads nothing yet
};

TEST(HeroTables, EveryShippedRowReadsAndWholeTablesAreComplete) {
    Shipped s;
    struct Case {
        const char* table;
        size_t rows;
        size_t want;  // 0: the designers' data, only required not to be empty
    };
    const Case cases[] = {
        {"t_kd_cfg_player_level", s.cfg.t_kd_cfg_player_level().size(), 0},
        {"t_kd_cfg_button_unlock", s.cfg.t_kd_cfg_button_unlock().size(), 46},
        {"t_kd_cfg_guide", s.cfg.t_kd_cfg_guide().size(), 0},
        {"t_kd_cfg_hero", s.cfg.t_kd_cfg_hero().size(), 0},
        {"t_kd_cfg_hero_level", s.cfg.t_kd_cfg_hero_level().size(), 0},
        {"t_kd_cfg_hero_fuse", s.cfg.t_kd_cfg_hero_fuse().size(), 0},
        {"t_kd_cfg_hero_awaken", s.cfg.t_kd_cfg_hero_awaken().size(), 0},
        {"t_kd_cfg_hero_skill", s.cfg.t_kd_cfg_hero_skill().size(), 0},
        {"t_kd_cfg_skill", s.cfg.t_kd_cfg_skill().size(), 0},
        {"t_kd_cfg_skill_comic", s.cfg.t_kd_cfg_skill_comic().size(), 72},
        {"t_kd_cfg_effect", s.cfg.t_kd_cfg_effect().size(), 0},
        {"t_kd_cfg_hero_revert", s.cfg.t_kd_cfg_hero_revert().size(), 60},
        {"t_kd_cfg_train_slot", s.cfg.t_kd_cfg_train_slot().size(), 30},
        {"t_kd_cfg_train_upgrade", s.cfg.t_kd_cfg_train_upgrade().size(), 100},
        {"t_kd_cfg_force", s.cfg.t_kd_cfg_force().size(), 6},
        {"t_kd_cfg_halo", s.cfg.t_kd_cfg_halo().size(), 9},
        {"t_kd_cfg_relation", s.cfg.t_kd_cfg_relation().size(), 16},
        {"t_kd_cfg_gallery", s.cfg.t_kd_cfg_gallery().size(), 52},
        {"t_kd_cfg_gallery_leader", s.cfg.t_kd_cfg_gallery_leader().size(), 4},
        {"t_kd_cfg_nation", s.cfg.t_kd_cfg_nation().size(), 0},
    };
    for (const auto& c : cases) {
        if (c.want)
            EXPECT_EQ(c.rows, c.want) << c.table;
        else
            EXPECT_GT(c.rows, 0u) << c.table;
    }
    // The message after << is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(s.logs.empty()) << "no row skipped, no table failed: " << s.logs.front();
}

TEST(HeroTables, ComposedKeysAndCurvesHold) {
    Shipped s;
    for (const auto& r : s.cfg.t_kd_cfg_hero_revert()) EXPECT_EQ(r.Id, heroRevertId(r.Force, r.Star)) << r.Id;
    // Dividing by 100 drops the last two digits, so ids that differ only there, such as 1020805
    // and 1020807, compare equal.
    for (const auto& r : s.cfg.t_kd_cfg_hero()) EXPECT_EQ(r.Id / 100, heroIdOf(r.Code, 0) / 100) << r.Id;
    for (const auto& r : s.cfg.t_kd_cfg_gallery())
        EXPECT_EQ(r.HeroId / 100, heroIdOf(r.Code, 0) / 100) << r.Id;

    // Bond places run 1, 2, 3 ... within each faction, and the id is composed from them.
    std::map<int64_t, int64_t> places;
    // A faction's counter starts at 0 on first use, so its first row must hold 1 and the next 2.
    // Rows must stand in that order within a faction, though factions may interleave.
    for (const auto& r : s.cfg.t_kd_cfg_relation()) {
        EXPECT_EQ(r.Id, relationIdOf(r.Force, r.MaxLev)) << r.Id;
        EXPECT_EQ(r.MaxLev, ++places[r.Force]) << r.Id;
    }

    int64_t level = 0;
    for (const auto& r : s.cfg.t_kd_cfg_hero_level())
        EXPECT_EQ(r.level, ++level) << "level keys without a gap";

    // Slots 1 to 3 need their own case, since the formula would give slot 1 a price of -50; slot 4
    // gives 25 * 4 * 1 = 100.
    for (const auto& r : s.cfg.t_kd_cfg_train_slot())
        EXPECT_EQ(r.Cost, r.Slot <= 3 ? 0 : 25 * r.Slot * (r.Slot - 3)) << "slot " << r.Slot;
    // The division comes last so that nothing is cut off: step 2 costs 2 * 3 * 1400 / 24 = 350,
    // while 1400 / 24 alone would lose its fraction.
    for (const auto& r : s.cfg.t_kd_cfg_train_upgrade()) {
        const int64_t n = r.Id;
        EXPECT_EQ(r.Cost, n * (n + 1) * (n * n + 197 * n + 1002) / 24) << "step " << n;
    }
    EXPECT_TRUE(s.logs.empty());
}

}  // namespace
}  // namespace zq
