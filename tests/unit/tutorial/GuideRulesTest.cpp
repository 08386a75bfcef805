// The tutorial's rules over the shipped guide table: which step may run for a stored progress, the records
// a step is kept as, the driver's outcomes and what closing a step records and sends, and the tip bubble's
// side and size.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/tutorial/GuideLines.h"
#include "game/tutorial/GuideRules.h"
#include "game/tutorial/TutorialService.h"
#include "unit/app/AppFixture.h"

namespace zq {
namespace {

// Exercises the guide rules in two layers over one started game. The first fixture writes progress
// records straight into the game's data and asks the rules whether a step may run; the second puts
// a real line driver on top, with itself as the hooks, and follows a step from check to show to
// close. Both layers share the stored records, so what a closed step writes decides which step is
// due next. Within a test the order of calls matters, because checks and closes change that state.
constexpr int64_t kSlgDefeat = GUIDE_LINE_TRIGGER_SLG_BATTLE_DEFEAT;  // step 3 has StartPoint 1

// Flattens a record to category, key and value, so one comparison covers all three and a failure
// prints them together.
std::tuple<int64_t, int64_t, int64_t> fields(const InfoUserKeyValue& r) {
    return {r.cat, r.key, r.val};
}

// The game starts in the constructor, and a new fixture is built for each test, so records set in
// one test do not reach the next.
struct GuideRules : test::HostedGame {
    GuideRules() : HostedGame("guide-rules-") { start({}); }

    dataMgr& data() { return game().data; }
    const RuleContext& rules() { return game().rules; }
    void setMain(int64_t line, int64_t step) {
        data().setOneValue("userKeyValue", {KeyRef(int64_t{0}), KeyRef(int64_t{1})},
                           Value(line * 1000 + step));
    }
    // Other lines have a record each, category 1 keyed by the line, whose value is the bare step.
    // Soft lines are set the same way.
    void setLine(int64_t line, int64_t step) {
        data().setOneValue("userKeyValue", {KeyRef(int64_t{1}), KeyRef(line)}, Value(step));
    }
    // With the default gates the guide is open and the soft line flag is down; tests pass their
    // own gates to change either.
    bool valid(int64_t line, int64_t step, GuideGates gates = {}) {
        return isValidGuideStep(rules(), gates, line, step);
    }
};

TEST_F(GuideRules, LineKindsAndProgressRecords) {
    // The pairs sit on both sides of each limit: 500000 is the last main line, 1000000 the last
    // soft one.
    EXPECT_EQ(getGuideLineType(500000), MainGuideLineType);
    EXPECT_EQ(getGuideLineType(500001), SoftGuideLineType);
    EXPECT_EQ(getGuideLineType(1000000), SoftGuideLineType);
    EXPECT_EQ(getGuideLineType(1000001), TriggerGuideLineType);

    const auto main = guideKeyValue(GUIDE_LINE_FIRST_BATTLE_1, 6);
    ASSERT_TRUE(main);
    EXPECT_EQ(fields(main->at(0)), std::make_tuple(int64_t{0}, int64_t{1}, int64_t{11000006}));
    const auto top = guideKeyValue(MainGuideLineMaxId, 999);
    EXPECT_EQ(top->at(0).val, int64_t{500000999}) << "the largest main value";
    EXPECT_EQ(fields(guideKeyValue(GUIDE_LINE_TRIGGER_TOWER, 5)->at(0)),
              std::make_tuple(int64_t{1}, GUIDE_LINE_TRIGGER_TOWER, int64_t{5}));
    EXPECT_FALSE(guideKeyValue(GUIDE_LINE_SOFT_BATTLE, 1)) << "soft lines are never sent";
    EXPECT_FALSE(guideKeyValue(0, 0));
    EXPECT_EQ(guideStepEventText(11000, 6), "11000,1,6,1");

    EXPECT_EQ(getLastGuideLinePro(data()), std::make_pair(int64_t{0}, int64_t{0})) << "a new account";
    setMain(GUIDE_LINE_SECOND_BATTLE_1, 3);
    setLine(GUIDE_LINE_TRIGGER_TOWER, 4);
    // The result is the step first and then the line, the reverse of the argument order used
    // elsewhere here.
    EXPECT_EQ(getLastGuideLinePro(data()), std::make_pair(int64_t{3}, GUIDE_LINE_SECOND_BATTLE_1));
    EXPECT_EQ(getLastGuideLinePro(data(), GUIDE_LINE_FIRST_BATTLE_1), getLastGuideLinePro(data()))
        << "any main line reads the one main record";
    EXPECT_EQ(getLastGuideLinePro(data(), GUIDE_LINE_TRIGGER_TOWER),
              std::make_pair(int64_t{4}, GUIDE_LINE_TRIGGER_TOWER));
    // A line with no record answers step 0 together with the line asked for, whereas the call
    // without a line gives 0 for both on a new account.
    EXPECT_EQ(getLastGuideLinePro(data(), GUIDE_LINE_TRIGGER_ARENA),
              std::make_pair(int64_t{0}, GUIDE_LINE_TRIGGER_ARENA));
}

// Each row stores one main progress and tests one step against it. A line gives way to the next
// only when its last step is stored: 11000 at step 7 lets the second battle start at step 1, while
// 11000 at step 6 does not.
TEST_F(GuideRules, MainLinesRunInOrderFromTheStoredProgress) {
    struct Case {
        int64_t line, step;  // stored main progress; line 0: none
        int64_t tested, order;
        bool valid;
        const char* what;
    };
    const int64_t hero = GUIDE_LINE_HERO_1;
    const Case cases[] = {
        {0, 0, GUIDE_LINE_FIRST_BATTLE_1, 1, true, "a new account starts the smallest line"},
        {0, 0, GUIDE_LINE_FIRST_BATTLE_1, 2, false, "not out of order"},
        {0, 0, GUIDE_LINE_SECOND_BATTLE_1, 1, false, "not the line after it"},
        {11000, 7, GUIDE_LINE_SECOND_BATTLE_1, 1, true, "the line before is finished"},
        {11000, 7, GUIDE_LINE_SECOND_BATTLE_1, 2, false, "a new line starts at step 1"},
        {11000, 7, GUIDE_LINE_FIRST_BATTLE_1, 7, false, "a step done is not repeated"},
        {11000, 6, GUIDE_LINE_SECOND_BATTLE_1, 1, false, "the line before is not finished"},
        {12000, 0, GUIDE_LINE_THIRD_BATTLE_1, 1, true, "a line saved at step 0 counts as passed"},
        {12000, 3, GUIDE_LINE_FIRST_BATTLE_1, 1, false, "an earlier line is finished"},
        {hero, 5, hero, 6, true, "the next step"},
        {hero, 5, hero, 10, false, "a later step without StartPoint"},
        {hero, 10, GUIDE_LINE_FIRST_BATTLE_1, 1, false, "after the last main line nothing"},
        {hero, 10, GUIDE_LINE_THIRD_BATTLE_1, 1, false, "after the last main line nothing"},
    };
    for (const Case& c : cases) {
        if (c.line)
            setMain(c.line, c.step);
        else
            data().del("userKeyValue");
        EXPECT_EQ(valid(c.tested, c.order), c.valid) << c.what << " (" << c.tested << ", " << c.order << ")";
    }
    EXPECT_FALSE(valid(GUIDE_LINE_FIRST_BATTLE_1, 1, GuideGates{.isOpenGuide = false})) << "switch off";
    EXPECT_FALSE(valid(GUIDE_LINE_FIRST_BATTLE_1, 99)) << "a step without a row";
}

TEST_F(GuideRules, TriggerLinesSkipAheadOnlyWithStartPointAndGatesHold) {
    setLine(GUIDE_LINE_TRIGGER_SUMMON, 3);
    EXPECT_TRUE(valid(GUIDE_LINE_TRIGGER_SUMMON, 4));
    EXPECT_FALSE(valid(GUIDE_LINE_TRIGGER_SUMMON, 6)) << "no StartPoint";
    EXPECT_FALSE(valid(GUIDE_LINE_TRIGGER_SUMMON, 3)) << "never repeated";
    EXPECT_TRUE(valid(GUIDE_LINE_TRIGGER_SUMMON_WISH, 1)) << "a line never started";
    // No record exists for this line yet, so step 1 would be next; step 3 passes only because its
    // row has a StartPoint.
    EXPECT_TRUE(valid(kSlgDefeat, 3)) << "skipped ahead to with StartPoint";
    setLine(kSlgDefeat, 3);
    EXPECT_FALSE(valid(kSlgDefeat, 3)) << "not repeated even with StartPoint";
    EXPECT_FALSE(valid(GUIDE_LINE_TRIGGER_PILLAGE, 1)) << "its function is still locked";
}

TEST_F(GuideRules, SoftLineStartsAfreshAndItsLaterStepsNeedTheFlag) {
    setLine(GUIDE_LINE_SOFT_BATTLE, 2);
    // This check also writes: the stored step 2 becomes 1, which is what makes step 2 the next
    // step in the checks below. They depend on running after it.
    EXPECT_TRUE(valid(GUIDE_LINE_SOFT_BATTLE, 1));
    EXPECT_EQ(getLastGuideLinePro(data(), GUIDE_LINE_SOFT_BATTLE).first, 1)
        << "testing step 1 resets the line";
    EXPECT_TRUE(valid(GUIDE_LINE_SOFT_BATTLE, 2, GuideGates{.softLineFlag = true}));
    EXPECT_FALSE(valid(GUIDE_LINE_SOFT_BATTLE, 2)) << "another line's step came between";
    resetSoftGuideLineData(data(), GUIDE_LINE_TRIGGER_TOWER);
    EXPECT_EQ(getLastGuideLinePro(data(), GUIDE_LINE_TRIGGER_TOWER).first, 0) << "only soft lines reset";
}

// The first two rows differ by one unit of x: at 360 the bubble goes right with offset 60, at 361
// it goes left with -60. The third has a natural width of 400, so the wrapped 218 is used: 218 +
// 61 = 279 wide, 72 + 36 = 108 high, and y is 28 + 20 = 48.
TEST_F(GuideRules, TipBubbleSideAndSize) {
    struct Case {
        float x, natural, wrappedW, wrappedH;
        int64_t offX, offY;
        TipBubbleLayout want;
    };
    const Case cases[] = {
        {360, 150, 150, 24, 60, 0, {true, 60, 28, 211, 60}},
        {361, 150, 150, 24, 60, 0, {false, -60, 28, 211, 60}},
        {100, 400, 218, 72, 60, 20, {true, 60, 48, 279, 108}},
    };
    for (const Case& c : cases) {
        // The call takes the offsets before the text sizes, unlike the field order of the rows.
        const TipBubbleLayout b = tipBubbleLayout(c.x, c.offX, c.offY, c.natural, c.wrappedW, c.wrappedH);
        EXPECT_EQ(b.right, c.want.right) << c.x;
        EXPECT_FLOAT_EQ(b.x, c.want.x);
        EXPECT_FLOAT_EQ(b.y, c.want.y);
        EXPECT_FLOAT_EQ(b.width, c.want.width);
        EXPECT_FLOAT_EQ(b.height, c.want.height);
    }
}

// A driver over the game's rules whose overlay, sender and analytics are recorders.
struct GuideDriver : GuideRules, GuideHooks {
    GuideAnimState anim;
    // Must stay declared after anim, since members are built in declaration order and this one is
    // given anim. The base fixture has already started the game by then, so its rules exist.
    GuideLines lines{anim, &game().rules};
    std::vector<GuideStepParams> shown;
    std::vector<KeyValueList> sentLists;
    std::vector<std::string> events;
    int removed = 0;

    GuideDriver() { lines.hooks = this; }
    // Marks the step as playing, as a shown overlay would; without this call the driver's playing
    // state would not be set by the check.
    void showGuideTips(const GuideStepParams& p) override {
        shown.push_back(p);
        lines.setPlaying();
    }
    void removeOverlay() override { ++removed; }
    void sendKeyValue(KeyValueList l) override { sentLists.push_back(std::move(l)); }
    void recordNewTaskEvent(const std::string& e) override { events.push_back(e); }
};

TEST_F(GuideDriver, ChecksShowOneStepAtATimeAndTestOnlyChangesNothing) {
    // The last argument false asks only whether the step is due, so nothing is shown and no step
    // becomes current.
    const auto probe = lines.checkGuideLine(GuideStepParams{GUIDE_LINE_FIRST_BATTLE_1, 1}, false);
    ASSERT_TRUE(probe);
    EXPECT_TRUE(probe->due);
    EXPECT_EQ(probe->specialType, 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(lines.shownStep());

    // Two kinds of refusal differ here: a result with due false means the step was tested and
    // turned down, while an empty result, as for a line of 0 or while another step shows, means it
    // was not tested at all.
    EXPECT_FALSE(lines.checkGuideLine(GuideStepParams{GUIDE_LINE_FIRST_BATTLE_1, 2})->due) << "invalid";
    ASSERT_TRUE(lines.checkGuideLine(GuideStepParams{GUIDE_LINE_FIRST_BATTLE_1, 1})->due);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(anim.isPlayingGuideAnim());
    EXPECT_FALSE(lines.checkGuideLine(GuideStepParams{GUIDE_LINE_TRIGGER_SUMMON, 1}))
        << "skipped while showing";
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(lines.checkGuideLine(GuideStepParams{0, 1})) << "a name without an id";

    // Closing is what stores the progress and reports the event, so step 2 becomes the next step
    // only from here on.
    lines.closeGuideTips();
    EXPECT_FALSE(anim.isPlayingGuideAnim());
    EXPECT_EQ(getLastGuideLinePro(data()), std::make_pair(int64_t{1}, GUIDE_LINE_FIRST_BATTLE_1));
    EXPECT_EQ(events, std::vector<std::string>{"11000,1,1,1"});
    EXPECT_TRUE(sentLists.empty()) << "Step 0: kept until a later step is sent";

    const int before = removed;
    lines.closeGuideTips();
    EXPECT_EQ(events.size(), 1u) << "no step: nothing recorded";
    EXPECT_EQ(removed, before + 1) << "a stray overlay still goes";

    // Step 2 would be due now that step 1 is stored, so the refusal comes from the switch alone.
    lines.isOpenGuide = false;
    EXPECT_FALSE(lines.checkGuideLine(GuideStepParams{GUIDE_LINE_FIRST_BATTLE_1, 2})->due);
}

TEST_F(GuideDriver, ProgressTravelsWithTheActionOrItsOwnRequest) {
    setMain(GUIDE_LINE_FIRST_BATTLE_1, 5);
    ASSERT_TRUE(lines.checkGuideLine(GuideStepParams{GUIDE_LINE_FIRST_BATTLE_1, 6})->due);
    // The progress can be read for a request only while the step is current, so it is fetched
    // before the close.
    const auto kv = lines.getKeyValueFormatDataByLineIdAndOrder();
    ASSERT_TRUE(kv);
    EXPECT_EQ(kv->at(0).val, 11000006);
    lines.closeGuideTips();
    EXPECT_TRUE(sentLists.empty()) << "SpecialStep 1: the fight request carried it";
    EXPECT_FALSE(lines.getKeyValueFormatDataByLineIdAndOrder()) << "no step current";

    // Step 4 of the hero line is a save point (Step 4, SpecialStep 0): closing it sends the progress.
    setMain(GUIDE_LINE_HERO_1, 3);
    ASSERT_TRUE(lines.checkGuideLine(GuideStepParams{GUIDE_LINE_HERO_1, 4})->due);
    lines.closeGuideTips();
    ASSERT_EQ(sentLists.size(), 1u);
    EXPECT_EQ(fields(sentLists[0].at(0)), std::make_tuple(int64_t{0}, int64_t{1}, int64_t{14000004}));

    setLine(GUIDE_LINE_SOFT_BATTLE, 0);
    ASSERT_TRUE(lines.checkGuideLine(GuideStepParams{GUIDE_LINE_SOFT_BATTLE, 1})->due);
    EXPECT_FALSE(lines.getKeyValueFormatDataByLineIdAndOrder()) << "a soft step travels nowhere";
    lines.closeGuideTips();
    // The one list is still the hero step's; closing the soft step added none.
    EXPECT_EQ(sentLists.size(), 1u);
    EXPECT_EQ(getLastGuideLinePro(data(), GUIDE_LINE_SOFT_BATTLE).first, 1) << "the reset's value stays";
    EXPECT_EQ(events.back(), "501000,1,1,1") << "reported all the same";
}

TEST_F(GuideDriver, SoftFlagFollowsTheOverlayAndRestartClearsUnrecorded) {
    ASSERT_TRUE(lines.checkGuideLine(GuideStepParams{GUIDE_LINE_FIRST_BATTLE_1, 1})->due);
    // Drops the shown step without the work of a close: the flag and current step are cleared, but
    // no event or progress is written, so the stored place is still that of a new account.
    lines.resetForRestart();
    EXPECT_FALSE(anim.isPlayingGuideAnim());
    EXPECT_FALSE(lines.shownStep());
    EXPECT_TRUE(events.empty()) << "a restart records nothing";
    EXPECT_EQ(getLastGuideLinePro(data()), std::make_pair(int64_t{0}, int64_t{0}));
}

}  // namespace
}  // namespace zq
