// Hero readers: composed ids, the walk to a line's top, levelled attributes, level costs and refunds,
// and star-up materials, over the hero fixture world.

#include "game/config/HeroCfg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeroCfgWorld.h"
#include "game/config/FactionCfg.h"
#include "game/config/HeroTrainCfg.h"
#include "game/config/SkillCfg.h"

namespace zq {
namespace {

// Checks how hero, skill, revert and bond ids are composed, and then the readers that follow a
// hero line to its top, compute attributes for a level, total up level costs and dismissal
// returns, and match star-up materials. The id functions are plain arithmetic; the others look up
// rows in the fixture catalogue. Many of them report a missing row through the log hook passed in,
// so tests that count log lines build a new HeroCfgWorld for each case.
TEST(HeroCfg, ComposedIdsFollowTheirRules) {
    struct Case {
        const char* name;
        int64_t got;
        int64_t want;
    };
    // A hero id is 1000000 plus the line code times 100 plus the tier: 102 at tier 0 is 1010200.
    // The code itself is faction times 100 plus number. Rollback swaps the last two digits, so
    // 1020807 becomes 1020805. A skill id is 7000000 plus code times 100, then a slot digit
    // (attack 0, active 1, first passive 2) and a level digit: active level 2 ends in 12. Revert
    // ids are 30000 and bond ids 3000, plus faction times 100 plus the star or the bond number.
    const Case cases[] = {
        {"1-star tier of 102", heroIdOf(102, 0), 1010200},
        {"tier 10 of 1602", heroIdOf(1602, 10), 1160210},
        {"code of faction 16, number 2", heroCodeOf(16, 2), 1602},
        {"rollback tier of 1020807", heroTierOf(1020807, kHeroRollbackTier), 1020805},
        {"attack of 102", skillIdOf(102, SkillSlot::Attack, 1), 7010201},
        {"active level 2 of 102", skillIdOf(102, SkillSlot::Active, 2), 7010212},
        {"passive 1 of 102", skillIdOf(102, SkillSlot::Pas1, 1), 7010221},
        {"revert faction 1 star 7", heroRevertId(1, 7), 30107},
        {"revert faction 16 star 7", heroRevertId(16, 7), 31607},
        {"revert faction 32 star 16", heroRevertId(32, 16), 33216},
        {"second bond of faction 1", relationIdOf(1, 2), 3102},
        {"fourth bond of faction 8", relationIdOf(8, 4), 3804},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(HeroCfg, TierRowNamesItsLineAndNextTier) {
    HeroCfgWorld w;
    const auto* row = w.cfg.get_t_kd_cfg_hero_by(1010200);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Star, 1);
    EXPECT_EQ(row->Code, 102);
    EXPECT_EQ(row->NextHero, 1010201);
    EXPECT_EQ(row->ShowSkill, (std::vector<std::vector<int64_t>>{{9303, 160}, {9301, 100}}));
    // The message may call front() on the log because gtest evaluates streamed text only when the
    // check fails, and then the log has an entry.
    EXPECT_TRUE(w.harness.logs.empty()) << "every fixture row reads: " << w.harness.logs.front();
}

TEST(HeroCfg, LineTopWalkEndsAtZeroAndStopsOnBrokenLines) {
    struct Case {
        const char* name;
        int64_t start;
        std::optional<int64_t> top;
    };
    // A top tier is a row whose NextHero is 0. The walk must also end on a row that names itself
    // and on two rows that name each other, and it then gives no top at all, not the last tier
    // reached.
    const Case cases[] = {
        {"walks three tiers up", 1010200, 1010203},
        {"a top tier is its own top", 1010203, 1010203},
        {"NextHero is the row itself", 1099000, std::nullopt},
        {"two tiers name each other", 1099100, std::nullopt},
        {"next tier has no row", 1099200, std::nullopt},
        {"start has no row", 1234567, std::nullopt},
    };
    for (const auto& c : cases) {
        HeroCfgWorld w;
        EXPECT_EQ(heroLineTop(w.cfg, w.log, c.start), c.top) << c.name;
        // The world is new for each case, so the count belongs to this walk alone.
        EXPECT_EQ(w.lines.size(), c.top ? 0u : 1u) << c.name << ": a broken line logs exactly once";
    }
}

TEST(HeroCfg, FirstStarTierAndCodeIndex) {
    HeroCfgWorld w;
    EXPECT_EQ(heroFirstStarId(w.cfg, 102), 1010200);
    // 0 stands both for a line without a 1-star tier and for an unknown line, so the caller cannot
    // tell the two apart.
    EXPECT_EQ(heroFirstStarId(w.cfg, 112), 0) << "line 112 has only a 6-star tier";
    EXPECT_EQ(heroFirstStarId(w.cfg, 555), 0);

    HeroCodeIndex index(w.cfg);
    EXPECT_EQ(index.heroIdByCode(102), 1010200);
    EXPECT_EQ(index.heroIdByCode(116), 1011602) << "the lowest id of the line";
    EXPECT_EQ(index.heroIdByCode(555), std::nullopt);
}

TEST(HeroCfg, LevelledAttributes) {
    struct Case {
        const char* name;
        int64_t hero;
        std::optional<int64_t> level;
        HeroLevelledAttrs want;
    };
    // 1010200: HP 687 / 687, ATK 68 / 68, DEF 80 / 80, SPD 386 / 20, COM 15 / 15 (growth in tenths).
    const Case cases[] = {
        {"level 1 is the base", 1010200, 1, {687, 68, 80, 386, 15}},
        {"level 2 adds a tenth of the growth", 1010200, 2, {755.7, 74.8, 88, 388, 16.5}},
        {"level 11 scales HP and ATK by 1.01",
         1010200,
         11,
         {(687 + 68.7 * 10) * 1.01, (68 + 6.8 * 10) * 1.01, 80 + 8 * 10, 386 + 2 * 10, 15 + 1.5 * 10}},
        {"beyond the table reads the last row",
         1010200,
         500,
         {(687 + 68.7 * 499) * 1.01, (68 + 6.8 * 499) * 1.01, 80 + 8 * 499, 386 + 2 * 499, 15 + 1.5 * 499}},
        {"no level takes MaxLev 100",
         1010200,
         std::nullopt,
         {(687 + 68.7 * 99) * 1.01, (68 + 6.8 * 99) * 1.01, 80 + 8 * 99, 386 + 2 * 99, 15 + 1.5 * 99}},
    };
    for (const auto& c : cases) {
        HeroCfgWorld w;
        auto got = heroLevelledAttrs(w.cfg, w.log, c.hero, c.level);
        ASSERT_TRUE(got) << c.name;
        // Products such as 68.7 * 499 are not exact in binary, so the comparison allows the few
        // units of rounding that EXPECT_DOUBLE_EQ accepts.
        EXPECT_DOUBLE_EQ(got->HP, c.want.HP) << c.name;
        EXPECT_DOUBLE_EQ(got->ATK, c.want.ATK) << c.name;
        EXPECT_DOUBLE_EQ(got->DEF, c.want.DEF) << c.name;
        EXPECT_DOUBLE_EQ(got->SPD, c.want.SPD) << c.name;
        EXPECT_DOUBLE_EQ(got->COM, c.want.COM) << c.name;
    }
    HeroCfgWorld w;
    EXPECT_EQ(heroLevelledAttrs(w.cfg, w.log, 1234567, 2), std::nullopt);
    EXPECT_TRUE(w.logged("There is not this gid in Hero : 1234567"));
}

TEST(HeroCfg, LevelUpCostSumsTheRowsPassed) {
    struct Case {
        const char* name;
        int64_t from, to;
        std::optional<HeroLevelCost> want;
    };
    // Row n prices the step from n to n + 1, so going from 1 to 4 adds rows 1, 2 and 3 and leaves
    // row 4 out. From 12 to 14 needs row 13, which is absent, and then there is no price at all,
    // not the part already added. Equal levels give a price of zero, which differs from no price.
    const Case cases[] = {
        {"one step costs its own row", 1, 2, HeroLevelCost{.exp = 100, .gold = 50, .dust = 0}},
        {"three steps add rows 1 to 3", 1, 4, HeroLevelCost{.exp = 350, .gold = 380, .dust = 0}},
        {"the last row prices the last step", 12, 13, HeroLevelCost{.exp = 555, .gold = 1920, .dust = 0}},
        {"a step without a row has no price", 12, 14, std::nullopt},
        {"no step costs nothing", 5, 5, HeroLevelCost{}},
    };
    for (const auto& c : cases) {
        HeroCfgWorld w;
        EXPECT_EQ(heroLevelUpCost(w.cfg, w.log, c.from, c.to), c.want) << c.name;
        EXPECT_EQ(w.lines.size(), c.want ? 0u : 1u) << c.name;
    }
}

TEST(HeroCfg, DismissReturnsLevelAndHeroRecycleItemsOnly) {
    auto item = [](int64_t id, int64_t n) { return Gift{.category = 1, .id = id, .count = n, .extra = {}}; };
    struct Case {
        const char* name;
        int64_t hero, level;
        GiftList want;
        size_t logLines;
    };
    // Level 3 gives back what levels 1 and 2 took, so level 1 gives an empty list. Items of the
    // hero row are merged by id: 1002 goes from 215 to 225 in its place, and the new id 9503 is
    // added at the end. The entry that is no item is skipped with one log line and the rest still
    // counts.
    const Case cases[] = {
        {"level 3 returns the sums of levels 1 and 2", 1010202, 3, {item(1002, 215), item(1001, 170)}, 0},
        {"level 1 returns nothing of its level", 1010202, 1, {}, 0},
        {"the hero row adds its items, skipping a non-item",
         1010203,
         3,
         {item(1002, 225), item(1001, 170), item(9503, 5)},
         1},
    };
    for (const auto& c : cases) {
        HeroCfgWorld w;
        auto got = heroDismissReturns(w.cfg, w.log, c.hero, c.level);
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(*got, c.want) << c.name;
        EXPECT_EQ(w.lines.size(), c.logLines) << c.name;
    }
    HeroCfgWorld w;
    // An unknown hero gives no list at all, unlike the empty list of a level 1 hero.
    EXPECT_EQ(heroDismissReturns(w.cfg, w.log, 1234567, 3), std::nullopt);
}

TEST(HeroCfg, FuseMaterialsMatchByIdOrByStarAndFaction) {
    HeroCfgWorld w;
    struct CountCase {
        int64_t hero, count;
    };
    for (const auto& c : {CountCase{1011602, 2}, CountCase{1011603, 2}, CountCase{1011604, 1}}) {
        const auto* fuse = heroFuseRow(w.cfg, w.log, c.hero);
        ASSERT_NE(fuse, nullptr) << c.hero;
        EXPECT_EQ(heroFuseMaterialCount(*fuse), c.count) << c.hero;
    }

    struct Case {
        const char* name;
        int64_t fuse, candidate;
        bool accepted;
    };
    // The row of 1011602 names one exact hero id, so another tier or another line is refused. The
    // row of 1011603 asks for star 4 of faction 1, so a hero of a different line fits as long as
    // both match.
    const Case cases[] = {
        {"star 4 of faction 1, same line", 1011603, 1011603, true},
        {"star 4 of faction 1, other line", 1011603, 1017703, true},
        {"star 4 of faction 2", 1011603, 1020403, false},
        {"star 3 of faction 1", 1011603, 1011602, false},
        {"an exact copy", 1011602, 1011602, true},
        {"another tier of the line", 1011602, 1011603, false},
        {"the right star but not the named id", 1011602, 1017703, false},
    };
    for (const auto& c : cases) {
        const auto* fuse = heroFuseRow(w.cfg, w.log, c.fuse);
        ASSERT_NE(fuse, nullptr) << c.name;
        EXPECT_EQ(heroFuseAccepts(w.cfg, w.log, *fuse, c.candidate), c.accepted) << c.name;
    }
    // A refused candidate is an ordinary answer and logs nothing. This has to stand before the
    // calls below, which log on purpose.
    EXPECT_TRUE(w.lines.empty());

    // One slot is listed per hero needed, so two equal slots mean two copies. A heroId of 0 marks
    // a slot that is matched by star and faction.
    EXPECT_EQ(heroFuseSlots(*heroFuseRow(w.cfg, w.log, 1011602)),
              (std::vector<HeroFuseSlot>{{.heroId = 1011602}, {.heroId = 1011602}}));
    EXPECT_EQ(heroFuseSlots(*heroFuseRow(w.cfg, w.log, 1011603)),
              (std::vector<HeroFuseSlot>{{.heroId = 0, .star = 4, .force = 1},
                                         {.heroId = 0, .star = 4, .force = 1}}));

    // A candidate without a hero row is refused and also logged, unlike the refusals above.
    EXPECT_FALSE(heroFuseAccepts(w.cfg, w.log, *heroFuseRow(w.cfg, w.log, 1011603), 1234567));
    EXPECT_TRUE(w.logged("There is not this gid in Hero : 1234567"));
    EXPECT_EQ(heroFuseRow(w.cfg, w.log, 1010200), nullptr);
    EXPECT_TRUE(w.logged("t_kd_cfg_hero_fuse has no hero 1010200"));
}

}  // namespace
}  // namespace zq
