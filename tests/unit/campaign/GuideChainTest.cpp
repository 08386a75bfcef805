// The campaign page's tutorial chain over a scripted tutorial: the order of the checks, the first due step
// ending the walk, the union line skipped in a union, absent ids never checked, end callbacks, and the hero
// tutorial's resume that only an executing walk takes.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/campaign/CampaignMap.h"
#include "game/campaign/GuideChain.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/TutorialService.h"

namespace zq {
namespace {

// Runs street2CheckGuideLine against a scripted tutorial that logs each check and answers from a
// set of due steps. A test fills that set and the saved progress, walks the chain once, then reads
// the log, the exec flags and the page callbacks. The log and the kept end callback grow with each
// call, so every walk gets a fresh instance. Calling the kept callback by hand stands for the
// player finishing a step.
struct ChainTutorial final : TutorialService {
    std::set<std::pair<int64_t, int64_t>> due;
    std::vector<std::pair<int64_t, int64_t>> checked;
    std::vector<bool> execs;
    // Stays empty until a due check runs with exec true, which is how the check-only test sees
    // that nothing was shown.
    std::function<void()> lastEnd;
    std::pair<int64_t, int64_t> progress{0, 0};
    bool checkGuideLine(int64_t line, int64_t order, std::function<void()> end, bool exec) override {
        checked.emplace_back(line, order);
        // Kept in step with checked, so entry i of both belongs to the same call.
        execs.push_back(exec);
        // The call is logged before it is answered, so after a walk that stops the last entry is
        // the step that stopped it.
        if (!due.count({line, order})) return false;
        if (exec) lastEnd = std::move(end);
        return true;
    }
    void closeGuideTips() override {}
    std::pair<int64_t, int64_t> getLastGuideLinePro() override { return progress; }
    void checkBlockStory(int64_t, std::function<void()> cb) override { cb(); }
    void checkBlockNodeStory(int64_t, std::function<void()> cb, int) override { cb(); }
    std::pair<bool, int64_t> isExistNewStoryByBlockNodeId(int64_t, int) override { return {false, 0}; }
};

std::vector<int64_t> lines(const ChainTutorial& t) {
    std::vector<int64_t> out;
    for (auto [line, order] : t.checked) out.push_back(line);
    return out;
}

TEST(GuideChain, WalksEveryCheckInOrderWhenNothingIsDue) {
    ChainTutorial t;
    // 777 is a made-up id, so its place in the log shows where softLine is asked.
    EXPECT_FALSE(street2CheckGuideLine({.tutorial = &t, .softLine = 777}, true));
    EXPECT_EQ(lines(t),
              (std::vector<int64_t>{
                  GUIDE_LINE_FIRST_BATTLE_1, GUIDE_LINE_SECOND_BATTLE_1, GUIDE_LINE_THIRD_BATTLE_1,
                  GUIDE_LINE_HERO_1, GUIDE_LINE_HERO_1, GUIDE_LINE_TRIGGER_SUMMON, GUIDE_LINE_TRIGGER_PILLAGE,
                  GUIDE_LINE_TRIGGER_TOWER, GUIDE_LINE_TRIGGER_UINON, GUIDE_LINE_TRIGGER_ARENA, 777,
                  GUIDE_LINE_TRIGGER_CAMP, GUIDE_LINE_TRIGGER_DISPATCH, GUIDE_LINE_TRIGGER_TURNTABLE_NOMAL,
                  GUIDE_LINE_TRIGGER_TRAIN, GUIDE_LINE_TRIGGER_RANK, GUIDE_LINE_TRIGGER_TURNTABLE_HARD}));
    // Index 4 is the second of the two GUIDE_LINE_HERO_1 checks, told apart from the first by its
    // order; index 10 is softLine.
    EXPECT_EQ(t.checked[4].second, 10);
    EXPECT_EQ(t.checked[10].second, 2);
}

TEST(GuideChain, FirstDueStepEndsTheWalkAndUnionLineIsSkippedInAUnion) {
    struct Case {
        std::set<std::pair<int64_t, int64_t>> due;
        bool inUnion;
        int64_t lastChecked;
        int unionChecks;
    };
    // Every row but the last has a second step due further on, so a walk that failed to stop would
    // end on the arena. The tower comes before the union line, hence 0 union checks in the first
    // row.
    const std::vector<Case> cases = {
        {{{GUIDE_LINE_TRIGGER_TOWER, 1}, {GUIDE_LINE_TRIGGER_ARENA, 1}}, false, GUIDE_LINE_TRIGGER_TOWER, 0},
        {{{GUIDE_LINE_TRIGGER_UINON, 1}, {GUIDE_LINE_TRIGGER_ARENA, 1}}, false, GUIDE_LINE_TRIGGER_UINON, 1},
        {{{GUIDE_LINE_TRIGGER_UINON, 1}, {GUIDE_LINE_TRIGGER_ARENA, 1}}, true, GUIDE_LINE_TRIGGER_ARENA, 0},
        {{{GUIDE_LINE_FIRST_BATTLE_1, 1}}, false, GUIDE_LINE_FIRST_BATTLE_1, 0},
    };
    for (const Case& c : cases) {
        ChainTutorial t;
        t.due = c.due;
        EXPECT_TRUE(street2CheckGuideLine({.tutorial = &t, .isJoinUnion = c.inUnion}, true));
        EXPECT_EQ(t.checked.back().first, c.lastChecked);
        const auto l = lines(t);
        EXPECT_EQ(std::count(l.begin(), l.end(), GUIDE_LINE_TRIGGER_UINON), c.unionChecks);
    }
}

TEST(GuideChain, EndCallbackChecksTheNextStep) {
    ChainTutorial t;
    t.due = {{GUIDE_LINE_FIRST_BATTLE_1, 1}};
    ASSERT_TRUE(street2CheckGuideLine({.tutorial = &t}, true));
    ASSERT_TRUE(t.lastEnd);
    // Order 2 is not due, so the double returns before it could overwrite lastEnd, the very
    // function that is running here.
    t.lastEnd();
    EXPECT_EQ(t.checked.back(), (std::pair<int64_t, int64_t>{GUIDE_LINE_FIRST_BATTLE_1, 2}));
    EXPECT_TRUE(t.execs.back());

    int hands = 0;
    ChainTutorial h;
    h.due = {{GUIDE_LINE_HERO_1, 10}};
    ASSERT_TRUE(street2CheckGuideLine({.tutorial = &h, .refreshSpineHand = [&] { ++hands; }}, true));
    h.lastEnd();
    EXPECT_EQ(hands, 1);
}

TEST(GuideChain, CheckOnlyWalkShowsNothingAndNeverLeavesThePage) {
    ChainTutorial t;
    t.due = {{GUIDE_LINE_TRIGGER_RANK, 1}};
    // The same progress makes an executing walk open the hero tab; here the walk must pass it by
    // and get as far as the rank step.
    t.progress = {5, GUIDE_LINE_HERO_1};
    int opened = 0;
    EXPECT_TRUE(street2CheckGuideLine({.tutorial = &t, .openHeroTab = [&] { ++opened; }}, false));
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(t.lastEnd);
    for (bool e : t.execs) EXPECT_FALSE(e);
}

TEST(GuideChain, ResumeOpensTheHeroTabAndEndsTheWalk) {
    struct Case {
        std::pair<int64_t, int64_t> progress;
        bool openGuide;
        int opens;
    };
    // Only line GUIDE_LINE_HERO_1 with a first value of 5 and the guide open resumes. The other
    // rows change one of these each.
    for (const Case& c :
         {Case{{5, GUIDE_LINE_HERO_1}, true, 1}, Case{{4, GUIDE_LINE_HERO_1}, true, 0},
          Case{{5, GUIDE_LINE_THIRD_BATTLE_1}, true, 0}, Case{{5, GUIDE_LINE_HERO_1}, false, 0}}) {
        ChainTutorial t;
        t.progress = c.progress;
        t.due = {{GUIDE_LINE_TRIGGER_SUMMON, 1}};
        int opened = 0;
        street2CheckGuideLine({.tutorial = &t, .isOpenGuide = c.openGuide, .openHeroTab = [&] { ++opened; }},
                              true);
        EXPECT_EQ(opened, c.opens);
        const auto l = lines(t);
        // The due summon step shows whether the walk went on: the rows expect 0, 1, 1, 0, as a
        // resume ends it early and a closed guide never gets there.
        EXPECT_EQ(std::count(l.begin(), l.end(), GUIDE_LINE_TRIGGER_SUMMON),
                  c.openGuide && c.opens == 0 ? 1 : 0);
    }
}

}  // namespace
}  // namespace zq
