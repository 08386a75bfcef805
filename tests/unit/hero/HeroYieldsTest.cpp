// Dismiss, reset and rollback previews and the top tier of a line, over hand-written rows.

#include <gtest/gtest.h>

#include "game/hero/HeroYields.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// Previews what dismissing, resetting or rolling back a hero gives, and follows hero lines to
// their top tier, over small tables. The fixture writes the tables, builds the indexes, then
// stores heroes and equipment, and the tests ask by seqno. The small gift builders fix the
// categories 1, 5 and 8, so an expected list reads as items, heroes and equipment. Order within
// the list counts, as well as the amounts.
Gift item(int64_t id, int64_t count) {
    return Gift{.category = 1, .id = id, .count = count, .extra = {}};
}
Gift hero(int64_t id) {
    return Gift{.category = 5, .id = id, .count = 1, .extra = {}};
}
Gift equip(int64_t id) {
    return Gift{.category = 8, .id = id, .count = 1, .extra = {}};
}

// A new fixture, and so a new world, is built for each test, so store writes and logs do not carry
// over between them.
class Yields : public ::testing::Test {
protected:
    Yields() {
        w.rows("t_kd_cfg_hero",
               {
                   {{"Id", 1010100}, {"Star", 1}, {"Force", 1}, {"Recycle", {{1, 2001, 5}}}},
                   {{"Id", 1010200}, {"Star", 1}, {"Force", 1}, {"Recycle", {{1, 2001, 3}, {1, 2002, 1}}}},
                   {{"Id", 1010306}, {"Star", 7}, {"Force", 1}},
                   {{"Id", 1010305}, {"Star", 6}, {"Force", 1}},
               });
        w.rows("t_kd_cfg_hero_level",
               {
                   {{"level", 1}},
                   // A hero refund other than an item is left out of the preview.
                   {{"level", 2}, {"Recycle", {{1, 1002, 100}, {1, 1001, 50}, {2, 0, 9}}}},
               });
        // Matches hero 4, whose tier 1010306 has Force 1 and Star 7; no other stored hero is at
        // that star.
        w.rows("t_kd_cfg_hero_revert",
               {{{"Id", 1}, {"Force", 1}, {"Star", 7}, {"Self", 1}, {"Reward", {{1, 3001, 1}}}}});
        // Has to follow the table rows, since the indexes are built from what is written so far.
        w.index();
        w.set("my_hero", 1, R"({"seqno": 1, "gid": 1010100, "level": 1})");
        w.set("my_hero", 2, R"({"seqno": 2, "gid": 1010200, "level": 1})");
        // Equipment sits in slots 1 and 3 with slot 2 left out, so the preview has to skip a gap.
        w.set("my_hero", 3, R"({"seqno": 3, "gid": 1010100, "level": 2, "equip_1": 41, "equip_3": 43})");
        w.set("my_hero", 4, R"({"seqno": 4, "gid": 1010306, "level": 1})");
        w.set("my_hero", 5, R"({"seqno": 5, "gid": 1010100, "level": 77})");
        w.set("my_equip", 41, R"({"seqno": 41, "gid": 510001})");
        w.set("my_equip", 43, R"({"seqno": 43, "gid": 530001})");
    }
    RuleWorld w;
};

TEST_F(Yields, DismissAndResetPreviews) {
    struct Case {
        const char* name;
        std::vector<int64_t> seqnos;
        int mode;
        GiftList want;
    };
    // Items with the same id are summed, 5 + 3 = 8 of item 2001, but heroes are not: resetting two
    // heroes of one gid lists it twice. Hero 5's tier would also refund 5 of item 2001, so the
    // last case would show 10 if a hero without a level row were only partly skipped.
    const std::vector<Case> cases = {
        {"two level-1 heroes: their tiers' items summed",
         {1, 2},
         kRecycleDismiss,
         {item(2001, 8), item(2002, 1)}},
        {"equipment in slot order, level refund, tier refund",
         {3},
         kRecycleDismiss,
         {equip(510001), equip(530001), item(1002, 100), item(1001, 50), item(2001, 5)}},
        {"reset of a level-1 hero: only the hero", {1}, kRecycleReset, {hero(1010100)}},
        {"reset leaves out the dismissal gifts; heroes first",
         {3, 1},
         kRecycleReset,
         {hero(1010100), hero(1010100), equip(510001), equip(530001), item(1002, 100), item(1001, 50)}},
        {"a hero not held and a level without a row are left out",
         {99, 5, 1},
         kRecycleDismiss,
         {item(2001, 5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(getHeroRecycleBySeqnoTable(w.ctx, c.seqnos, c.mode), c.want);
    }
    // The cases share one world and its log, so the messages are looked for after the loop.
    EXPECT_TRUE(w.logged("99"));
    EXPECT_TRUE(w.logged("level 77"));
}

TEST_F(Yields, RollbackAndTopTier) {
    // The rollback returns the hero one star lower, 1010305 for 1010306, followed by the reward of
    // the matching row.
    EXPECT_EQ(getHeroReturnBySeqno(w.ctx, 4), (GiftList{hero(1010305), item(3001, 1)}));
    EXPECT_TRUE(getHeroReturnBySeqno(w.ctx, 1).empty()) << "below 7 stars there is no row";
    EXPECT_TRUE(getHeroReturnBySeqno(w.ctx, 99).empty());

    // A separate world, because the fixture has already written its own hero table and a table's
    // rows must be set before its first read.
    RuleWorld lines;
    lines.rows("t_kd_cfg_hero", {
                                    {{"Id", 100}, {"NextHero", 101}},
                                    {{"Id", 101}, {"NextHero", 102}},
                                    {{"Id", 102}},
                                    {{"Id", 200}, {"NextHero", 200}},
                                    {{"Id", 300}, {"NextHero", 301}},
                                    {{"Id", 301}, {"NextHero", 300}},
                                });
    lines.index();
    // The walk goes from 100 over 101 to 102, which names no next hero and so ends the line. Asked
    // for 102 itself, it returns 102, so an empty result is left for lines that never end.
    EXPECT_EQ(getHeroMaxStarGidByGid(lines.ctx, 100), 102);
    EXPECT_EQ(getHeroMaxStarGidByGid(lines.ctx, 102), 102);
    EXPECT_EQ(getHeroMaxStarGidByGid(lines.ctx, 200), std::nullopt) << "a self-reference";
    EXPECT_EQ(getHeroMaxStarGidByGid(lines.ctx, 300), std::nullopt) << "a longer loop ends too";
    EXPECT_TRUE(lines.logged("300"));
}

}  // namespace
}  // namespace zq
