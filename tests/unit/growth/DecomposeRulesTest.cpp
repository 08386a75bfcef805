// The dismiss, reset and rollback screen's candidates, slots, auto-fill and rollback choice.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "game/data/DataViews.h"
#include "game/growth/DecomposeRules.h"
#include "unit/hero/RuleWorld.h"

namespace zq {
namespace {

using test::RuleWorld;

// Tiers (id: star, line maximum, code): 101 1/2 and 102 2/2 (code 1); 305 5/10, 307 7/10, 309 9/10
// (code 3); 407 7/9 (code 4); 507 7/8 (code 5). Faction 2 for 102, else 1.
class Decompose : public ::testing::Test {
public:
    // Rows go in before index() is called, so each test starts with the tier table ready and adds
    // its own heroes through own().
    Decompose() {
        auto hero = [](int64_t id, int64_t star, int64_t maxStar, int64_t code, int64_t force = 1) {
            return nlohmann::json{
                {"Id", id}, {"Star", star}, {"MaxStarNow", maxStar}, {"Code", code}, {"Force", force}};
        };
        w.rows("t_kd_cfg_hero",
               {hero(101, 1, 2, 1), hero(102, 2, 2, 1, 2), hero(305, 5, 10, 3), hero(307, 7, 10, 3),
                hero(309, 9, 10, 3), hero(407, 7, 9, 4), hero(507, 7, 8, 5)});
        w.index();
    }
    // The text in extra is pasted straight after the level value, so it has to begin with a comma
    // and hold whole JSON members, as in , "ori_level": 1.
    void own(int64_t seqno, int64_t gid, int64_t level = 1, const char* extra = "") {
        w.set("my_hero", seqno,
              fmt::format(R"({{"seqno": {}, "gid": {}, "level": {}{}}})", seqno, gid, level, extra));
    }
    // Keeps the order getDecomposeCandidates returns, so a caller that compares the result
    // directly checks the sorting too.
    std::vector<int64_t> seqnos(HeroMode mode) {
        std::vector<int64_t> out;
        for (const DecomposeCandidate& c : getDecomposeCandidates(w.ctx, mode)) out.push_back(c.seqno);
        return out;
    }
    RuleWorld w;
};

// Copies count only if they qualify themselves: 307 with 309 makes two, and the lower star is
// offered; 307 with 305 leaves one, which is too few.
TEST_F(Decompose, RollbackListsTheLowestOfTwoOrMoreQualifyingCopies) {
    struct Case {
        const char* what;
        std::vector<std::pair<int64_t, int64_t>> roster;
        std::vector<int64_t> want;
    };
    for (const Case& c : std::vector<Case>{
             {"7 + 7: both", {{1, 307}, {2, 307}}, {1, 2}},
             {"7 + 9: only the 7", {{1, 307}, {2, 309}}, {1}},
             {"7 + 5: the 5 does not qualify, so nothing", {{1, 307}, {2, 305}}, {}},
             {"a line reaching nine stars qualifies, one reaching eight never",
              {{1, 407}, {2, 407}, {3, 507}, {4, 507}},
              {1, 2}},
         }) {
        // The cases reuse seqnos from 1 up, so the roster is emptied first; a hero left from the
        // case before would count as a further copy.
        w.store.setDataByField("my_hero", Value::newTable());
        for (auto [seqno, gid] : c.roster) own(seqno, gid);
        std::vector<int64_t> got = seqnos(HeroMode::HeroModeReturn);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.want) << c.what;
    }
}

// Dismissal lists the 1-star and 2-star heroes whatever their level. Reset needs a level above 1,
// which leaves out hero 2, and it judges a trainee by ori_level: hero 3 shows 30 but came in at 1,
// so only 4 and 1 remain.
TEST_F(Decompose, DismissAndResetCandidatesAndTheTraineeLevel) {
    own(1, 101, 5);
    own(2, 102, 1);
    own(3, 307, 30, R"(, "ori_level": 1)");  // a trainee trained up from level 1
    own(4, 307, 20);
    w.set("heroTrainee", 1, R"({"slot": 1, "uuid": 3})");
    EXPECT_EQ(seqnos(HeroMode::HeroModeDecompose), (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(seqnos(HeroMode::HeroModeReset), (std::vector<int64_t>{4, 1}));
    EXPECT_EQ(filterDecomposeCandidates(getDecomposeCandidates(w.ctx, HeroMode::HeroModeDecompose), 2).size(),
              1u);
}

// The screen syncs the training levels at every opening; the walk is kept until the heroes or the slots
// are written to, and each such write reaches the levels at the next sync.
TEST_F(Decompose, SyncedTrainingLevelsFollowEveryWriteToTheHeroesOrTheSlots) {
    own(1, 307, 30);
    own(2, 307, 40);
    struct Step {
        const char* what;
        std::function<void()> write;
        std::optional<int64_t> ori1, ori2;
    };
    // The steps share one world and build on each other. In the fourth, own() rewrites hero 2
    // without ori_level while the slot record stays as it was, so the sync has to put the 7 back:
    // a write to the heroes alone must make it walk again.
    for (const Step& step : std::vector<Step>{
             {"hero 1 enters a slot",
              [&] { w.set("heroTrainee", 1, R"({"slot": 1, "uuid": 1, "ori_level": 5})"); }, 5, std::nullopt},
             {"nothing written", [] {}, 5, std::nullopt},
             {"the slot moves to hero 2",
              [&] { w.set("heroTrainee", 1, R"({"slot": 1, "uuid": 2, "ori_level": 7})"); }, std::nullopt, 7},
             {"hero 2 written anew, without its training level", [&] { own(2, 307, 41); }, std::nullopt, 7},
             {"the slot emptied", [&] { w.set("heroTrainee", 1, R"({"slot": 1, "uuid": 0})"); }, std::nullopt,
              std::nullopt},
         }) {
        step.write();
        syncHeroOriLevel(w.ctx);
        EXPECT_EQ(findHero(w.store, 1)->ori_level(), step.ori1) << step.what;
        EXPECT_EQ(findHero(w.store, 2)->ori_level(), step.ori2) << step.what;
    }
}

TEST_F(Decompose, SlotsTakeTheLowestEmptyAndAutoFillTopsUp) {
    std::vector<DecomposeCandidate> shown;
    // Ten candidates for eight slots, so two are left over to be refused once the slots are full.
    for (int64_t s = 1; s <= 10; ++s) shown.push_back({.seqno = s, .level = s});
    DecomposeSlots slots;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(tapDecomposeCandidate(slots, shown[i]).empty());
    // Tapping a placed candidate takes it out and leaves a gap; the others don't move up, so the
    // next tap lands in slot 3 and not in slot 6.
    tapDecomposeCandidate(slots, shown[2]);  // slot 3 empties
    tapDecomposeCandidate(slots, shown[7]);
    ASSERT_TRUE(slots[2]);
    EXPECT_EQ(slots[2]->seqno, 8);

    // Auto-fill goes through the list from the front and skips what is placed: 3, 6 and 7 take
    // slots 6 to 8, while 8 already sits in slot 3.
    EXPECT_TRUE(autoFillDecompose(slots, shown, true).empty());
    EXPECT_EQ(decomposeSlotSeqnos(slots), (std::vector<int64_t>{1, 2, 8, 4, 5, 3, 6, 7}));
    EXPECT_EQ(autoFillDecompose(slots, shown, true), "最多只能放置八个头目");
    EXPECT_EQ(tapDecomposeCandidate(slots, shown[9]), "最多只能放置八个头目");

    DecomposeSlots none;
    EXPECT_EQ(autoFillDecompose(none, {}, false), "没有多余头目可以遣散");
    EXPECT_EQ(autoFillDecompose(none, {}, true), "没有多余头目可以遣散");  // filtered away
}

// All four heroes are of the same tier, so all are listed for rollback; heroes 2, 3 and 4 each
// differ from hero 1 in a single point that has them refused.
TEST_F(Decompose, RollbackChoiceRefusesTraineesLevelledAndEquippedHeroes) {
    own(1, 307, 1);
    own(2, 307, 1, R"(, "ori_level": 1)");
    own(3, 307, 4);
    own(4, 307, 1, R"(, "equip_2": 55)");
    w.set("heroTrainee", 1, R"({"slot": 1, "uuid": 2})");
    std::optional<int64_t> chosen;
    // A seqno that isn't listed fails the test by its number and yields an empty candidate, so the
    // remaining checks still run.
    auto cell = [&](int64_t seqno) {
        for (const DecomposeCandidate& c : getDecomposeCandidates(w.ctx, HeroMode::HeroModeReturn))
            if (c.seqno == seqno) return c;
        ADD_FAILURE() << seqno;
        return DecomposeCandidate{};
    };
    EXPECT_EQ(tapRollbackCandidate(w.ctx, chosen, cell(2)), "请先将该头目从特训基地中卸下");
    EXPECT_EQ(tapRollbackCandidate(w.ctx, chosen, cell(3)), "请先重置头目，并先确定头目没有穿戴装备");
    EXPECT_EQ(tapRollbackCandidate(w.ctx, chosen, cell(4)), "请先重置头目，并先确定头目没有穿戴装备");
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(tapRollbackCandidate(w.ctx, chosen, cell(1)).empty());
    EXPECT_EQ(chosen, 1);
    // Hero 3 would be refused for its level too; this message shows that the check for an earlier
    // choice comes first.
    EXPECT_EQ(tapRollbackCandidate(w.ctx, chosen, cell(3)), "一次只能放置一个头目");
    // A second tap on the chosen hero takes the choice back.
    EXPECT_TRUE(tapRollbackCandidate(w.ctx, chosen, cell(1)).empty());
    EXPECT_FALSE(chosen);
}

}  // namespace
}  // namespace zq
