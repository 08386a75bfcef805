// Star-up materials, requirement coverage and the two batch plans over a small hand-written roster.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/hero/HeroStarUp.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// Hero lines: A (faction 1) tiers 3, 4, 5 stars; B, C (faction 1) 4 and 5 stars; D (faction 2) 4 stars;
// E (faction 1) 5 and 6 stars. Ids end in star - 1.
class StarUp : public ::testing::Test {
public:
    StarUp() {
        // NextHero links a tier to the one above it, which the smart plan uses to see whether the
        // next tier is already owned. Tiers without the link end their line here.
        w.rows("t_kd_cfg_hero",
               {
                   {{"Id", 1010102}, {"Star", 3}, {"Force", 1}, {"NextHero", 1010103}, {"Order", 5}},
                   {{"Id", 1010103}, {"Star", 4}, {"Force", 1}, {"NextHero", 1010104}, {"Order", 5}},
                   {{"Id", 1010104}, {"Star", 5}, {"Force", 1}, {"Order", 5}},
                   {{"Id", 1010203}, {"Star", 4}, {"Force", 1}, {"NextHero", 1010204}, {"Order", 2}},
                   {{"Id", 1010204}, {"Star", 5}, {"Force", 1}, {"Order", 2}},
                   {{"Id", 1010303}, {"Star", 4}, {"Force", 1}, {"NextHero", 1010304}, {"Order", 3}},
                   {{"Id", 1010304}, {"Star", 5}, {"Force", 1}, {"Order", 3}},
                   {{"Id", 1020403}, {"Star", 4}, {"Force", 2}, {"Order", 1}},
                   {{"Id", 1010504}, {"Star", 5}, {"Force", 1}, {"NextHero", 1010505}, {"Order", 4}},
                   {{"Id", 1010505}, {"Star", 6}, {"Force", 1}, {"Order", 4}},
               });
        // Material1 with No1 asks for copies of one exact id, and Material2 with No2 asks for
        // heroes of that star count in the recipe's Force. The B and C tiers have no recipe here,
        // so they serve as materials and as smart plan targets.
        w.rows("t_kd_cfg_hero_fuse",
               {
                   {{"Id", 1010102}, {"TargetId", 1010103}, {"Force", 1}, {"Material1", 1010102}, {"No1", 2}},
                   {{"Id", 1010103}, {"TargetId", 1010104}, {"Force", 1}, {"Material2", 4}, {"No2", 2}},
                   {{"Id", 1010504}, {"TargetId", 1010505}, {"Force", 1}, {"Material1", 1010504}, {"No1", 1}},
               });
        w.index();
    }
    // Heroes are ranked by level descending first: a lower seqno gets a higher level, so seqno order is
    // rank order unless a test says otherwise.
    void own(int64_t seqno, int64_t gid, int64_t level = 0) {
        // A level of 0 means "derive it": seqno 1 becomes level 999 and seqno 10 level 990. A test
        // therefore cannot ask for a real level of 0 through this helper.
        w.set("my_hero", seqno,
              fmt::format(R"({{"seqno": {}, "gid": {}, "level": {}}})", seqno, gid,
                          level ? level : 1000 - seqno));
    }
    // Uses the seqnos from, from + 1 and so on, in falling rank. Ranges within one roster must not
    // overlap, or the later call overwrites heroes of the earlier one.
    void ownMany(int64_t from, int count, int64_t gid) {
        for (int i = 0; i < count; ++i) own(from + i, gid);
    }
    RuleWorld w;
};

TEST_F(StarUp, MaterialTestSlotsAndCounts) {
    struct Case {
        int64_t gid, material;
        bool ok;
    };
    // A copy slot compares the exact id, while a star slot needs both the star count and the
    // faction to match. A material or a hero without a table row fits no slot.
    for (const Case& c : std::vector<Case>{{1010102, 1010102, true},    // copy slot: the exact id
                                           {1010102, 1010103, false},   // another tier of the line
                                           {1010103, 1010203, true},    // 4 stars, faction 1
                                           {1010103, 1020403, false},   // 4 stars, another faction
                                           {1010103, 1010104, false},   // faction 1, another star
                                           {1010103, 9999999, false},   // no row
                                           {9999999, 1010102, false}})  // no recipe
        EXPECT_EQ(isValidMaterialHeroStarUp(w.ctx, c.gid, c.material), c.ok) << c.gid << " " << c.material;
    EXPECT_EQ(getStarUpMaterialNum(w.ctx, 1010102), 2);
    // A count of 2 becomes two equal slots of one hero each. heroId 0 marks a slot that accepts
    // any hero of the given star and faction.
    EXPECT_EQ(getStarUpMaterialInfo(w.ctx, 1010103),
              (std::vector<HeroFuseSlot>{{.heroId = 0, .star = 4, .force = 1},
                                         {.heroId = 0, .star = 4, .force = 1}}));
    // A hero without a recipe has zero slots, not an error value, and the gid is logged.
    EXPECT_EQ(getStarUpMaterialNum(w.ctx, 9999999), 0);
    EXPECT_TRUE(getStarUpMaterialInfo(w.ctx, 9999999).empty());
    EXPECT_TRUE(w.logged("9999999"));
}

TEST_F(StarUp, CoverageCountsEachHeroOnceForTheLastPendingEntry) {
    own(1, 1010203);
    own(2, 1010203);
    own(3, 1010303);
    // Hero 1 and 2 match both entries; they go to the last pending one first.
    std::vector<HeroNeed> needs = {{.gid = 1010203, .needNum = 1}, {.star = 4, .forceType = 1, .needNum = 2}};
    // The call writes its findings into needs, so the entries are read after it. Heroes 1 and 2
    // fill entry 1, which needs two; hero 3 then meets only entry 0, which wants another id, and
    // the whole list fails.
    EXPECT_FALSE(isHaveHeroByTable(w.ctx, needs));
    EXPECT_TRUE(needs[1].isHave);
    EXPECT_EQ(needs[1].seqnoTable, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(needs[0].seqnoTable, (std::vector<int64_t>{}));
    EXPECT_FALSE(needs[0].isHave) << "hero 3 is another tier";

    // No forceType means any faction, so the three 4-star heroes are enough.
    std::vector<HeroNeed> anyFaction = {{.star = 4, .needNum = 3}, {}};
    EXPECT_TRUE(isHaveHeroByTable(w.ctx, anyFaction));
    EXPECT_TRUE(anyFaction[1].isHave) << "an entry asking for nothing is met";
    std::vector<HeroNeed> none;
    EXPECT_FALSE(isHaveHeroByTable(w.ctx, none)) << "an empty list is not met";

    std::vector<HeroNeed> ignored = {{.star = 4, .forceType = 1, .needNum = 3}};
    // The ignore list holds seqnos, not gids. Without hero 2, heroes 1 and 3 remain, which is one
    // short of three.
    EXPECT_FALSE(isHaveHeroByTable(w.ctx, ignored, {.ignoreList = {2}}));
    EXPECT_EQ(ignored[0].haveNum, 2);
    // Rewrites hero 3 as locked and otherwise usable. Locks count against a hero only when the
    // option asks for it, so the same need is met first and then refused.
    w.set("my_hero", 3, R"({"seqno": 3, "gid": 1010303, "level": 1, "is_lock": true})");
    std::vector<HeroNeed> locked = {{.star = 4, .forceType = 1, .needNum = 3}};
    EXPECT_TRUE(isHaveHeroByTable(w.ctx, locked));
    // The list was already marked as met by the call before, so this also requires each call to
    // start its entries anew.
    EXPECT_FALSE(isHaveHeroByTable(w.ctx, locked, {.isConsiderLockState = true}));
}

TEST_F(StarUp, RecipeCoverageNeverCountsTheHeroRaised) {
    own(1, 1010504);
    EXPECT_FALSE(isCanStarUp_hero(w.ctx, 1010504, {.ignoreList = {1}})) << "the only copy is the hero itself";
    own(2, 1010504);
    EXPECT_TRUE(isCanStarUp_hero(w.ctx, 1010504, {.ignoreList = {1}}));
    // Having no recipe means the hero cannot be raised; it does not count as a recipe with nothing
    // left to ask for.
    EXPECT_FALSE(isCanStarUp_hero(w.ctx, 9999999));
}

// The roster's indexed walk answers as the store walk does, entry by entry, over a mixed roster: heroes
// matching both entries, another faction, a hero without a row, ignored and locked heroes.
TEST_F(StarUp, RosterAnswersAsTheStoreWalk) {
    // Heroes 1, 2, 3, 4, 6 and 9 have 4 stars, with hero 3 in another faction and hero 9 locked.
    // Hero 5 has no table row, and heroes 7 and 8 are a pair of one 3-star tier.
    own(1, 1010203);
    own(2, 1010103);
    own(3, 1020403);
    own(4, 1010203);
    own(5, 8888888);
    own(6, 1010303);
    own(7, 1010102);
    own(8, 1010102);
    w.set("my_hero", 9, R"({"seqno": 9, "gid": 1010203, "level": 1, "is_lock": true})");
    struct Case {
        std::vector<HeroNeed> needs;
        HeroNeedOptions opt;
    };
    // Entry order matters because the last pending entry is served first, so the first and third
    // cases list similar needs in opposite order. Six 4-star heroes exactly meet the need for six,
    // and considering locks leaves five.
    const std::vector<Case> cases = {
        {{{.gid = 1010203, .needNum = 1}, {.star = 4, .forceType = 1, .needNum = 2}}, {}},
        {{{.gid = 1010203, .needNum = 2}, {.star = 4, .forceType = 1, .needNum = 3}}, {}},
        {{{.star = 4, .forceType = 1, .needNum = 2}, {.gid = 1010203, .needNum = 2}}, {}},
        {{{.star = 4, .needNum = 6}}, {}},
        {{{.star = 4, .needNum = 6}}, {.isConsiderLockState = true}},
        {{{.gid = 8888888, .needNum = 1}, {.star = 3, .forceType = 1, .needNum = 2}}, {}},
        {{{.gid = 1010102, .needNum = 2}}, {.ignoreList = {7}}},
        {{{.gid = 1010203, .needNum = 3}, {}}, {.ignoreList = {1, 4}}},
        {{{.gid = 4444444, .needNum = 1}}, {}},
        {{}, {}},
    };
    // Built once after all heroes are written and then used for every case, so one answer must not
    // use up heroes or leave traces that change the next.
    const HeroRoster roster(w.ctx);
    for (size_t i = 0; i < cases.size(); ++i) {
        // Each way gets its own copy, since both write their results into the list they are given.
        std::vector<HeroNeed> walked = cases[i].needs, indexed = cases[i].needs;
        EXPECT_EQ(roster.isHaveHeroByTable(indexed, cases[i].opt),
                  isHaveHeroByTable(w.ctx, walked, cases[i].opt))
            << "case " << i;
        // Comparing the answer alone would hide a different choice of heroes, so the seqnos and
        // their order are compared for each entry as well.
        for (size_t n = 0; n < walked.size(); ++n) {
            EXPECT_EQ(indexed[n].seqnoTable, walked[n].seqnoTable) << "case " << i << " entry " << n;
            EXPECT_EQ(indexed[n].isHave, walked[n].isHave) << "case " << i << " entry " << n;
        }
    }
    // Ignoring 7 removes one of the two copies of 1010102, and ignoring 2 removes a 4-star hero.
    // The last two gids add a hero that is not owned and one without a recipe.
    for (int64_t gid : {1010102, 1010103, 1010504, 9999999})
        for (const std::vector<int64_t>& ignore : {std::vector<int64_t>{}, {7}, {2}})
            EXPECT_EQ(roster.isCanStarUp(gid, {.ignoreList = ignore}),
                      isCanStarUp_hero(w.ctx, gid, {.ignoreList = ignore}))
                << gid;
}

TEST_F(StarUp, OneKeyPlan) {
    // The roster is a function on the fixture, so it is run only after the previous case's heroes
    // have been cleared.
    struct Case {
        const char* name;
        std::function<void(StarUp&)> roster;
        int type;
        std::vector<ComposeRow> rows;
    };
    // With five copies, 1 is raised using 5 and 4. Heroes 2 and 3 stay, because another row would
    // need a target and two materials. With four copies of the 5-star tier one material is enough,
    // so 1 takes 4 and 2 takes 3.
    const std::vector<Case> cases = {
        {"no heroes", [](StarUp&) {}, kComposePlanNone, {}},
        {"five copies of a 3-star tier: the best raised with the two lowest",
         [](StarUp& t) { t.ownMany(1, 5, 1010102); },
         kComposePlanOneKey,
         {{.uuid = 1, .maj_uuid = {5, 4}}}},
        {"a triple beside nine 4-star heroes of one faction: one-key only",
         [](StarUp& t) {
             // Nine 4-star heroes of one faction would be enough for a smart plan on their own.
             // The triple gives a one-key row, and then the plan holds one-key rows only.
             t.ownMany(1, 3, 1010102);
             t.ownMany(10, 9, 1010203);
         },
         kComposePlanOneKey,
         {{.uuid = 1, .maj_uuid = {3, 2}}}},
        {"four copies of a 5-star tier: a with d, b with c",
         [](StarUp& t) { t.ownMany(1, 4, 1010504); },
         kComposePlanOneKey,
         {{.uuid = 1, .maj_uuid = {4}}, {.uuid = 2, .maj_uuid = {3}}}},
        {"rows by the rank of the hero raised",
         [](StarUp& t) {
             // Written first, yet its row comes second: hero 5 has level 995 and hero 1 has level
             // 999, and rows follow the level of the hero raised, not the star or the order of
             // writing.
             t.ownMany(5, 2, 1010504);
             t.ownMany(1, 3, 1010102);
         },
         kComposePlanOneKey,
         {{.uuid = 1, .maj_uuid = {3, 2}}, {.uuid = 5, .maj_uuid = {6}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The world is shared by all cases of this test, so the roster must be emptied or seqnos
        // left from an earlier case would join the plan.
        w.store.setDataByField("my_hero", Value::newTable());
        c.roster(*this);
        const ComposePlan plan = getAutoComposeData(w.ctx);
        EXPECT_EQ(plan.type, c.type);
        EXPECT_EQ(plan.rows, c.rows);
    }
}

// The smart plan covers the 4-star heroes when no one-key row is possible. A row takes one target
// and two materials of a faction, and the materials are in min_uuid instead of maj_uuid.
TEST_F(StarUp, SmartPlan) {
    struct Case {
        const char* name;
        std::function<void(StarUp&)> roster;
        std::vector<ComposeRow> rows;
    };
    // A faction's quota is its 4-star heroes divided by three, rounded down: eight give 2 rows and
    // leave heroes 7 and 8. In the second case heroes 1 to 5 count, which gives 1; hero 6 has 5
    // stars and only shows that the next tier is owned.
    const std::vector<Case> cases = {
        {"eight of a faction: quota 2, two heroes left",
         [](StarUp& t) { t.ownMany(1, 8, 1010203); },
         // One id: targets from the front, materials from what is left, in ranked order.
         {{.uuid = 1, .min_uuid = {3, 4}}, {.uuid = 2, .min_uuid = {5, 6}}}},
        {"an id whose next tier is owned gives the first target",
         [](StarUp& t) {
             t.ownMany(1, 4, 1010203);  // 4 copies, next tier not owned
             t.own(5, 1010303);         // 1 copy, next tier owned
             t.own(6, 1010304);
             t.own(7, 1020403);  // another faction, too few
         },
         // Quota 1: target 5 (its next tier is held) although 1010203 has more copies; the materials
         // come from what is left, in ranked order.
         {{.uuid = 5, .min_uuid = {1, 2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.store.setDataByField("my_hero", Value::newTable());
        c.roster(*this);
        const ComposePlan plan = getAutoComposeData(w.ctx);
        EXPECT_EQ(plan.type, kComposePlanSmart);
        EXPECT_EQ(plan.rows, c.rows);
    }
    // A hero without a row is left out of the plan, logged.
    w.store.setDataByField("my_hero", Value::newTable());
    // Two heroes of a faction are one short of a row, and the third has no table row to supply a
    // star or faction, so it must not complete the group.
    ownMany(1, 2, 1010203);
    own(3, 7777777);
    EXPECT_EQ(getAutoComposeData(w.ctx).type, kComposePlanNone);
    EXPECT_TRUE(w.logged("7777777"));
}

}  // namespace
}  // namespace zq
