// The star-up screen's candidate list, cell taps and star-up button over a small hand-written roster.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>

#include "game/growth/ComposeRules.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// Tiers (id: star, line maximum, code): 1103 3/5 and 1104 4/5 and 1105 5/5 (code 11); 1206 6/10 and
// 1207 7/10 (code 12); 1301 2/5; 1403 3/5 (code 14); 1505 5/10 without a recipe (code 15). All faction 1
// but 2104 4/5 (faction 2). Names are their ids' words.
class Compose : public ::testing::Test {
public:
    Compose() {
        // Name is the id as a number, and the tests read it back as text such as "1206". The
        // faction defaults to 1, so only 2104 passes another.
        auto hero = [](int64_t id, int64_t star, int64_t maxStar, int64_t code, int64_t order,
                       int64_t force = 1) {
            return nlohmann::json{{"Id", id},     {"Star", star},   {"MaxStarNow", maxStar},
                                  {"Code", code}, {"Order", order}, {"Force", force},
                                  {"Name", id}};
        };
        w.rows("t_kd_cfg_hero",
               {hero(1103, 3, 5, 11, 1), hero(1104, 4, 5, 11, 1), hero(1105, 5, 5, 11, 1),
                hero(1206, 6, 10, 12, 2), hero(1207, 7, 10, 12, 2), hero(1301, 2, 5, 13, 3),
                hero(1403, 3, 5, 14, 4), hero(1505, 5, 10, 15, 5), hero(2104, 4, 5, 21, 6, 2)});
        // Material1 with No1 asks for copies of one hero, Material2 with No2 for heroes of that
        // star in the faction. So 1104 needs one more 1104 and one Star-4 hero, while 1206 needs
        // only one Star-5 hero. 1105, 1301 and 1505 have no row, which makes them heroes without a
        // recipe.
        w.rows("t_kd_cfg_hero_fuse",
               {
                   {{"Id", 1103}, {"TargetId", 1104}, {"Force", 1}, {"Material1", 1103}, {"No1", 2}},
                   {{"Id", 1104},
                    {"TargetId", 1105},
                    {"Force", 1},
                    {"Material1", 1104},
                    {"No1", 1},
                    {"Material2", 4},
                    {"No2", 1}},
                   {{"Id", 1206}, {"TargetId", 1207}, {"Force", 1}, {"Material2", 5}, {"No2", 1}},
                   {{"Id", 1207}, {"TargetId", 1208}, {"Force", 1}, {"Material2", 5}, {"No2", 1}},
                   {{"Id", 1403}, {"TargetId", 1404}, {"Force", 1}, {"Material1", 1403}, {"No1", 2}},
                   {{"Id", 2104}, {"TargetId", 2105}, {"Force", 2}, {"Material1", 2104}, {"No1", 2}},
               });
        w.index();
    }
    // Adds one owned hero to my_hero under its seqno. The doubled braces are fmt's way of writing
    // a plain brace in the JSON.
    void own(int64_t seqno, int64_t gid, int64_t level = 1, int64_t power = 0) {
        w.set("my_hero", seqno,
              fmt::format(R"({{"seqno": {}, "gid": {}, "level": {}, "hero_power": {}}})", seqno, gid, level,
                          power));
    }
    // Keyed by seqno, so the order of the list is lost on purpose; the sorting has its own test.
    std::map<int64_t, int> states() {
        std::map<int64_t, int> out;
        for (const ComposeCandidate& c : getComposeCandidates(w.ctx)) out[c.seqno] = c.state1;
        return out;
    }
    // Builds the list anew on each call, so the candidate reflects the roster at that moment.
    // ADD_FAILURE does not stop the test, so an unknown seqno fails it and hands back an empty
    // candidate.
    ComposeCandidate candidate(int64_t seqno) {
        for (const ComposeCandidate& c : getComposeCandidates(w.ctx))
            if (c.seqno == seqno) return c;
        ADD_FAILURE() << "no candidate " << seqno;
        return {};
    }
    RuleWorld w;
};

// As the rows show, state 1 is recommended, 2 can star up but is not recommended, 3 lacks
// materials and 4 is at its maximum.
TEST_F(Compose, CandidateStatesAndTheStarSixRule) {
    struct Case {
        const char* what;
        std::vector<std::pair<int64_t, int64_t>> roster;  // seqno, gid
        std::map<int64_t, int> want;
    };
    // 1105 is in the first three rosters as the Star-5 material of 1206 and 1207. Without it, two
    // 1206 copies fall to state 3, since a Star-6 hero does not serve as a Star-5 one. Two 1403
    // copies also get 3: each needs two others and finds one.
    const std::vector<Case> cases = {
        {"two Star-6 copies, none higher: both recommended",
         {{1, 1206}, {2, 1206}, {3, 1105}},
         {{1, 1}, {2, 1}, {3, 4}}},
        {"a lone Star-6 copy is not recommended", {{1, 1206}, {3, 1105}}, {{1, 2}, {3, 4}}},
        {"Star-6 copies under a Star-7 copy are not; the Star-7 one is whatever its copies",
         {{1, 1206}, {2, 1206}, {4, 1207}, {3, 1105}},
         {{1, 2}, {2, 2}, {4, 1}, {3, 4}}},
        {"materials missing; below three stars never listed; no recipe counts as missing",
         {{5, 1403}, {6, 1403}, {7, 1301}, {8, 1505}},
         {{5, 3}, {6, 3}, {8, 3}}},
        {"a hero is never its own material", {{1, 1206}, {2, 1206}}, {{1, 3}, {2, 3}}},
    };
    for (const Case& c : cases) {
        // Empties the roster, or the heroes of the row before would count as materials.
        w.store.setDataByField("my_hero", Value::newTable());
        for (auto [seqno, gid] : c.roster) own(seqno, gid);
        EXPECT_EQ(states(), c.want) << c.what;
    }
}

TEST_F(Compose, SortPutsStatesFirstThenStrengthAndTraineesLast) {
    own(1, 1103, 5, 100);  // three copies: each can star up
    own(2, 1103, 5, 200);
    own(3, 1103, 5, 100);   // equal to 1 but for 1 being a trainee
    own(4, 1103, 9, 50);    // higher level first
    own(5, 1207, 1, 0);     // state 1 at 7 stars comes before the 3-star ones
    own(6, 1105, 60, 999);  // at its maximum: last whatever its strength
    own(7, 1505, 30, 0);    // no recipe: state 3
    // The trainee slot points at hero 1 by uuid. This sets its state2 and puts it behind hero 3,
    // which is otherwise equal.
    w.set("heroTrainee", 1, R"({"slot": 1, "uuid": 1})");
    std::vector<int64_t> order;
    for (const ComposeCandidate& c : getComposeCandidates(w.ctx)) order.push_back(c.seqno);
    // Hero 5 leads with state 1 and seven stars. Among the 1103 copies, level 9 beats level 5
    // despite the lower power, then power 200 beats 100, then the trainee comes last. State 3 and
    // state 4 close the list, so hero 6 is last even at level 60.
    const std::vector<int64_t> want{5, 4, 2, 3, 1, 7, 6};
    EXPECT_EQ(order, want);
    EXPECT_EQ(candidate(1).state2, 1);
    // The second argument is the faction, and the whole roster here belongs to faction 1.
    EXPECT_EQ(filterComposeCandidates(getComposeCandidates(w.ctx), 2).size(), 0u);
    EXPECT_EQ(filterComposeCandidates(getComposeCandidates(w.ctx), 1).size(), 7u);
}

TEST_F(Compose, TapsChooseTheMainHeroAndFillSlotsInOrder) {
    own(1, 1103);
    own(2, 1103);
    own(3, 1103);
    own(4, 1105);
    own(5, 2104);
    // One selection lives through the whole test, and each tap changes it, so the order of the
    // taps matters.
    ComposeSelection sel;
    EXPECT_EQ(tapComposeCandidate(w.ctx, sel, candidate(4)).toast, "品阶已达到最高");
    EXPECT_FALSE(sel.main);

    ComposeTapResult r = tapComposeCandidate(w.ctx, sel, candidate(1));
    EXPECT_TRUE(r.redraw);
    ASSERT_TRUE(sel.main);
    // The recipe of 1103 asks for two copies and nothing else.
    EXPECT_EQ(composeNeedMaterialNum(w.ctx, sel), 2);
    // 2104 is neither a copy of 1103 nor wanted by another slot, so the cell is locked and a tap
    // on it gives only a toast.
    EXPECT_TRUE(isComposeCellLocked(w.ctx, sel, candidate(5)));
    EXPECT_EQ(tapComposeCandidate(w.ctx, sel, candidate(5)).toast, "不满足进阶材料要求");

    EXPECT_TRUE(tapComposeCandidate(w.ctx, sel, candidate(2)).toast.empty());
    EXPECT_TRUE(tapComposeCandidate(w.ctx, sel, candidate(3)).toast.empty());
    // Keys are slot numbers from 1, values the seqno of the hero placed there.
    EXPECT_EQ(sel.selectedList, (std::map<int, int64_t>{{1, 2}, {2, 3}}));
    // Added only now, as a third copy for a recipe with two slots that are both taken.
    own(6, 1103);
    EXPECT_EQ(tapComposeCandidate(w.ctx, sel, candidate(6)).toast, "材料已满");

    // Emptying slot 1 keeps slot 2; the next pick goes back into slot 1.
    tapComposeCandidate(w.ctx, sel, candidate(2));
    EXPECT_EQ(sel.selectedList, (std::map<int, int64_t>{{2, 3}}));
    tapComposeCandidate(w.ctx, sel, candidate(6));
    EXPECT_EQ(sel.selectedList, (std::map<int, int64_t>{{1, 6}, {2, 3}}));

    // Tapping the main hero again drops it together with its materials.
    r = tapComposeCandidate(w.ctx, sel, candidate(1));
    EXPECT_TRUE(r.redraw);
    EXPECT_FALSE(sel.main);
    EXPECT_TRUE(sel.selectedList.empty());
}

TEST_F(Compose, AHeroWithoutARecipeCannotBeTheMainHero) {
    own(1, 1505);
    ComposeSelection sel;
    // 1505 stands at 5 of 10 stars, so the toast speaks of materials and not of the maximum.
    EXPECT_EQ(tapComposeCandidate(w.ctx, sel, candidate(1)).toast, "升星材料不足");
    EXPECT_FALSE(sel.main);
}

TEST_F(Compose, StarUpButtonSplitsSlotsAndAsksBothWarningsInOrder) {
    own(1, 1104);
    own(2, 1104);
    own(3, 1104);
    own(4, 1206);
    own(5, 1505);
    own(6, 1207);
    ComposeSelection sel;
    // With no main hero chosen the button gives the same toast as with missing materials.
    EXPECT_EQ(checkComposeStarUp(w.ctx, sel).toast, "升星材料不足");

    // 1104: one copy slot, then one faction slot.
    tapComposeCandidate(w.ctx, sel, candidate(1));
    tapComposeCandidate(w.ctx, sel, candidate(2));
    EXPECT_EQ(checkComposeStarUp(w.ctx, sel).toast, "升星材料不足");
    // A third 1104 also fits the faction slot, being a Star-4 hero of faction 1.
    tapComposeCandidate(w.ctx, sel, candidate(3));
    ComposeStarUpCheck check = checkComposeStarUp(w.ctx, sel);
    EXPECT_TRUE(check.toast.empty());
    // Materials are split by slot number: the first No1 slots go into material1, the rest into
    // material2. Heroes 2 and 3 are the same kind, so only their slots tell them apart.
    EXPECT_EQ(check.material1, std::vector<int64_t>{2});
    EXPECT_EQ(check.material2, std::vector<int64_t>{3});
    EXPECT_FALSE(check.higherCopyName);  // below Star 6, however high its copies stand
    EXPECT_TRUE(check.legendaryNames.empty());

    // A Star-6 hero while a Star-7 copy is owned, raised with a ten-star line's hero: both warnings.
    sel.clear();
    tapComposeCandidate(w.ctx, sel, candidate(4));
    tapComposeCandidate(w.ctx, sel, candidate(5));
    check = checkComposeStarUp(w.ctx, sel);
    // The recipe of 1206 has no copy slot, so its first slot already belongs to the second
    // material.
    EXPECT_TRUE(check.material1.empty());
    EXPECT_EQ(check.material2, std::vector<int64_t>{5});
    // The name given is that of the hero being raised; the higher copy that causes the warning is
    // 1207, which shares its code.
    EXPECT_EQ(check.higherCopyName, "1206");
    // What counts is the line's maximum of 10, not the five stars that 1505 has now. The 1104
    // materials above, with a maximum of 5, raised no such warning.
    EXPECT_EQ(check.legendaryNames, "1505");
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(ComposeStars, AnimationNamesByStar) {
    struct Case {
        int64_t from;
        const char* idle;
        const char* upgrade;
        // An empty optional means that there is no extra animation at that star.
        std::optional<std::string> extraIdle, extraUpgrade;  // at `from`, and up to from + 1
    };
    // The idle number is 100 plus the star, held between 103 and 111: 9 gives 109, 15 gives 111.
    // From star 3 the upgrade number is 201 plus the star left behind, up to 212: 3 gives 204, 15
    // gives 212. Below star 3 it is 103 like the idle one. The extra names appear only beyond star
    // 11.
    for (const Case& c : std::vector<Case>{{0, "103", "103", {}, {}},
                                           {2, "103", "103", {}, {}},
                                           {3, "103", "204", {}, {}},
                                           {9, "109", "210", {}, {}},
                                           {10, "110", "211", {}, {}},
                                           {11, "111", "212", {}, "11"},
                                           {15, "111", "212", "42", "51"}}) {
        EXPECT_EQ(composeStarIdleAnim(c.from), c.idle) << c.from;
        EXPECT_EQ(composeStarUpgradeAnim(c.from), c.upgrade) << c.from;
        EXPECT_EQ(composeStarExtraIdleAnim(c.from), c.extraIdle) << c.from;
        // This function takes the star being reached, while composeStarUpgradeAnim takes the one
        // being left, hence the + 1. From 11 it is asked about 12 and answers "11".
        EXPECT_EQ(composeStarExtraUpgradeAnim(c.from + 1), c.extraUpgrade) << c.from;
    }
}

}  // namespace
}  // namespace zq
