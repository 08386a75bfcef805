/*
 * Checks the rules that pick three suggestions after a lost fight and place their buttons. Members
 * flagged as roster heroes first get their seqnos lifted into a separate range; choosePromotes
 * then asks four predicates about the remaining heroes and falls back on a random pick when none
 * of them answers yes. The tests use fake predicates and seeded generators, so each run gives the
 * same result.
 */
#include "game/battle/DefeatRules.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/core/Define.h"
#include "game/core/Random.h"

namespace zq {
namespace {

// Holds its own copy of the set, but asked is a plain pointer and must outlive the predicate. A
// seqno is noted even when the answer is no.
std::function<bool(int64_t)> only(std::set<int64_t> yes, std::vector<int64_t>* asked = nullptr) {
    return [yes, asked](int64_t s) {
        if (asked) asked->push_back(s);
        return yes.count(s) > 0;
    };
}

// Only a flagged seqno below the range is raised, which is what makes a repeated call harmless.
TEST(DefeatRules, RosterSeqnosAreLiftedOnce) {
    std::vector<DefeatMember> m = {{1, 2, 1}, {2, 7, 0}, {3, PillageHeroMinSeqno + 4, 1}};
    liftRosterSeqnos(m);
    EXPECT_EQ(m[0].seqno, 2 + PillageHeroMinSeqno);
    EXPECT_EQ(m[1].seqno, 7);
    EXPECT_EQ(m[2].seqno, PillageHeroMinSeqno + 4);
    liftRosterSeqnos(m);  // a second refresh leaves them alone
    EXPECT_EQ(m[0].seqno, 2 + PillageHeroMinSeqno);
}

// Slot 1 depends on the line-up size: four heroes give the fill suggestion, five the adjust one.
// The first two predicates decide slot 2 and the last two slot 3. Each case has a hit in both
// pairs, so the seed does not matter.
TEST(DefeatRules, SuggestionSlots) {
    Random random(7);
    const std::vector<DefeatMember> four = {
        {1, 11, 0}, {2, 12, 0}, {3, MercenaryHeroMinSeqno + 3, 0}, {4, 14, 0}};
    const std::vector<DefeatMember> five = {{1, 11, 0}, {2, 12, 0}, {3, 13, 0}, {4, 14, 0}, {5, 15, 0}};
    struct Case {
        const char* name;
        const std::vector<DefeatMember>* members;
        PromoteChecks checks;
        std::vector<Promote> want;
    } cases[] = {
        {"short line-up, level and equipment",
         &four,
         {only({12}), only({11}), only({14}), only({11})},
         {{1, kPromoteFillTeam}, {2, kPromoteLevelUp}, {3, kPromoteEquip}}},
        {"full line-up, star-up and strengthen",
         &five,
         {only({}), only({15}), only({}), only({13})},
         {{1, kPromoteAdjustTeam}, {2, kPromoteStarUp}, {3, kPromoteStrengthen}}},
        // A level-up of a later hero beats a star-up of an earlier one.
        {"first test over every hero first",
         &five,
         {only({15}), only({11}), only({12}), only({})},
         {{1, kPromoteAdjustTeam}, {2, kPromoteLevelUp}, {3, kPromoteEquip}}},
    };
    for (const Case& c : cases) EXPECT_EQ(choosePromotes(*c.members, c.checks, random), c.want) << c.name;
}

TEST(DefeatRules, BorrowedAndRosterHeroesAreNotExamined) {
    std::vector<DefeatMember> m = {{1, MercenaryHeroMinSeqno + 1, 0}, {2, 3, 1}};
    liftRosterSeqnos(m);
    std::vector<int64_t> asked;
    PromoteChecks checks{only({}, &asked), only({}, &asked), only({}, &asked), only({}, &asked)};
    std::set<int64_t> seconds, thirds;
    Random random(1);
    // With no hit the mode is drawn at random, so forty draws are used to see both choices of each
    // pair.
    for (int i = 0; i < 40; ++i) {
        const auto got = choosePromotes(m, checks, random);
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0], (Promote{1, kPromoteFillTeam}));
        seconds.insert(got[1].promoteMode);
        thirds.insert(got[2].promoteMode);
    }
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(seconds, (std::set<int64_t>{kPromoteLevelUp, kPromoteStarUp}));
    EXPECT_EQ(thirds, (std::set<int64_t>{kPromoteEquip, kPromoteStrengthen}));
    EXPECT_TRUE(choosePromotes({}, checks, random).empty());
}

// The layout switches between two neighbouring ids: 1020981 still gets the first set of places,
// 1020982 the second.
TEST(DefeatRules, ButtonPlacesByCampaignProgress) {
    EXPECT_EQ(promoteButtonXs(1020981), (std::vector<float>{230, 490, 980}));
    EXPECT_EQ(promoteButtonXs(1020982), (std::vector<float>{140, 360, 580}));
}

}  // namespace
}  // namespace zq
