// The battle screen's controls as rules: the bar's arrangement and the skip's answer per battle type,
// overview field and rights; the speed cycle of the button and the quick-pick toggles with their toasts;
// and the boss bar's tier climb on a stepped clock.

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleControls.h"

namespace zq {
namespace {

using enum BattleType;
// kX4 opens x2 as well, so its cycle can stop at 50 on the way to 25; kSkip opens the skip and
// neither speed.
constexpr BattleRights kNone{}, kX2{.x2 = true}, kX4{.x2 = true, .x4 = true}, kSkip{.skip = true},
    kAll{.x2 = true, .x4 = true, .skip = true};

TEST(BattleControls, TheBarAndTheSkipFollowTypeFieldAndRights) {
    struct Case {
        const char* what;
        BattleType type;
        bool field4;
        BattleRights rights;
        BottomBar bar;
        bool endsAtOnce;      // a tap before any countdown ran down
        bool endsAfterCount;  // a tap once the countdown is over
    };
    // Read beside the row names, the bar's three flags say that a skip button is there, that it is
    // bright and not grey, and that it runs a countdown: {true, true, true} is a bright button
    // counting down, {true, false, false} a grey one.
    const Case cases[] = {
        {"hero trial, nothing unlocked", BattleTypeForShow, false, kNone, {true, true, false}, true, true},
        {"union boss replay, no skip, no x4",
         BattleTypeUnionBossVideo,
         false,
         kNone,
         {true, true, false},
         false,
         false},
        {"union boss replay with x4: no countdown started",
         BattleTypeUnionBossVideo,
         false,
         kX4,
         {true, true, false},
         true,
         true},
        {"championship replay follows the live rules",
         BattleTypeMatchVideo,
         false,
         kNone,
         {true, false, false},
         false,
         false},
        {"field 4, x4 without skip: the countdown",
         BattleTypeArena,
         true,
         kX4,
         {true, true, true},
         false,
         true},
        {"field 4 without x4: no skip button",
         BattleTypeArena,
         true,
         kX2,
         {false, true, false},
         false,
         false},
        {"field 4 with skip and x4: the countdown shows yet a tap ends",
         BattleTypeArena,
         true,
         kAll,
         {true, true, true},
         true,
         true},
        {"field 4 with skip but no x4: no skip button",
         BattleTypeArena,
         true,
         kSkip,
         {false, true, false},
         true,
         true},
        {"live fight, no skip, no x4: grey",
         BattleTypeBlock,
         false,
         kNone,
         {true, false, false},
         false,
         false},
        {"live fight with skip", BattleTypeBlock, false, kSkip, {true, true, false}, true, true},
        {"live fight with x4: bright again with the countdown",
         BattleTypeBlock,
         false,
         kX4,
         {true, true, true},
         false,
         true},
    };
    for (const Case& c : cases) {
        const BottomBar bar = bottomBarFor(c.type, c.field4, c.rights);
        EXPECT_EQ(bar, c.bar) << c.what;
        // The first tap is judged at the full countdown only where the bar itself asks for one.
        // Elsewhere it is judged at 0 already, so the rows without a countdown hold the same
        // answer in both columns.
        const int64_t tick = bar.countdown ? kSkipCountdown : 0;
        EXPECT_EQ(skipEnds(c.type, c.rights, tick), c.endsAtOnce) << c.what;
        EXPECT_EQ(skipEnds(c.type, c.rights, 0), c.endsAfterCount) << c.what << " (countdown over)";
    }
}

TEST(BattleControls, TheSpeedButtonCyclesByWhatIsOpen) {
    // Feeds the speed and the nextSpeed flag of one tap into the next, as the button would, and
    // writes a word per tap: "t4:50" is an x4 toast with the speed left at 50.
    auto run = [](BattleRights r, int taps) {
        std::string out;
        int64_t speed = 100;
        bool next = false;
        for (int i = 0; i < taps; ++i) {
            const SpeedStep s = speedTap(speed, r, next);
            speed = s.speed;
            next = s.nextSpeed;
            out += (s.toast == SpeedToast::X2   ? "t2:"
                    : s.toast == SpeedToast::X4 ? "t4:"
                                                : "") +
                   std::to_string(speed) + " ";
        }
        return out;
    };
    EXPECT_EQ(run(kX4, 4), "50 25 100 50 ");
    // Taps 2 and 3 both start at speed 50 with the same rights, yet one toasts and the other
    // returns to 100: the carried nextSpeed flag tells them apart. Seven taps cover two full
    // cycles of three and the start of a third.
    EXPECT_EQ(run(kX2, 7), "50 t4:50 100 50 t4:50 100 50 ");
    EXPECT_EQ(run(kNone, 2), "t2:100 t2:100 ");
}

TEST(BattleControls, TheQuickPickSetsAnOpenSpeedAndToastsALockedOne) {
    // The arguments are the picked speed, the speed now in force, the rights and the nextSpeed
    // flag. A refused pick returns the speed in force and not the picked one.
    EXPECT_EQ(boxTap(25, 100, kX4, false), (SpeedStep{.speed = 25}));
    EXPECT_EQ(boxTap(25, 50, kX2, false), (SpeedStep{.speed = 50, .toast = SpeedToast::X4}));
    EXPECT_EQ(boxTap(50, 100, kNone, false), (SpeedStep{.speed = 100, .toast = SpeedToast::X2}));
    // Normal speed needs no right, and the nextSpeed flag handed in comes back unchanged.
    EXPECT_EQ(boxTap(100, 25, kNone, true), (SpeedStep{.speed = 100, .nextSpeed = true}));
}

// The bar works on raw pointers to the four nodes. It is declared after them, so it is destroyed
// first and its pointers stay valid for its whole life.
struct BarStage {
    eng::Director director;
    eng::ScenePtr scene = eng::Scene::create();
    std::shared_ptr<eng::Text> level = eng::Text::create(), label = eng::Text::create();
    std::shared_ptr<eng::LoadingBar> fast = eng::LoadingBar::create(), slow = eng::LoadingBar::create();
    BossBar bar;
    BarStage() {
        director.runWithScene(scene);
        for (auto n : std::initializer_list<eng::NodePtr>{level, label, fast, slow}) scene->addChild(n);
    }
    // Turns bare thresholds into tiers numbered from 1: {5000, 10000} gives tier 1 up to 5000 and
    // tier 2 up to 10000. It may be called again on the same stage to start over.
    void reset(std::vector<int64_t> thresholds) {
        BossRewardSteps steps;
        for (size_t i = 0; i < thresholds.size(); ++i)
            steps.push_back({.id = static_cast<int64_t>(i) + 1,
                             .showLevel = static_cast<int64_t>(i) + 1,
                             .maxHurt = thresholds[i],
                             .picId = 310220 + static_cast<int64_t>(i)});
        bar.reset({.level = level.get(), .label = label.get(), .fast = fast.get(), .slow = slow.get()},
                  steps);
    }
    // Frames of 0.01 s with the label tick.
    void run(double seconds) {
        // t is a sum of rounded 0.01 steps and may end a hair below the wanted time; the 1e-9
        // margin keeps that from adding a frame.
        for (double t = 0; t < seconds - 1e-9; t += 0.01) {
            // The frame moves first and the label is refreshed after it, so the text read by a
            // test belongs to the last frame.
            director.step(0.01);
            bar.refreshShow();
        }
    }
};

TEST(BossBar, ClimbsTierByTierAndSettlesOnTheShownTier) {
    BarStage s;
    s.reset({5000, 10000, 20000, 40000});
    EXPECT_EQ(s.label->getString(), "0/0");
    s.run(0.02);
    EXPECT_EQ(s.label->getString(), "0/5000") << "before the first hit";

    s.bar.setPro(7000);
    s.run(0.3);
    EXPECT_EQ(s.bar.shownTier(), 1) << "the first tier fills before the bar drops";
    s.run(1.0);
    EXPECT_EQ(s.bar.shownTier(), 2);
    // 7000 lies 2000 into the 5000 wide second tier, hence 40 percent. The level text shows the
    // tier last completed, one below the tier on show.
    EXPECT_EQ(s.bar.heading(), 40);
    EXPECT_FLOAT_EQ(s.slow->getPercent(), 40);
    EXPECT_EQ(s.label->getString(), "7000/10000");
    EXPECT_EQ(s.level->getString(), "1");

    // setPro adds to the total: 7000 + 18000 = 25000. That passes 20000 and stands 5000 into the
    // 20000 wide fourth tier, which is 25 percent.
    s.bar.setPro(18000);
    s.run(0.6);
    EXPECT_EQ(s.bar.shownTier(), 3) << "0.55 s per tier";
    s.run(1.2);
    EXPECT_EQ(s.bar.shownTier(), 4);
    EXPECT_FLOAT_EQ(s.slow->getPercent(), 25);
    EXPECT_EQ(s.label->getString(), "25000/40000");
    EXPECT_EQ(s.level->getString(), "3");
}

TEST(BossBar, StopsFullAtTheLastTierAndTakesARepeatedThresholdAsFull) {
    BarStage s;
    // The second tier is 0 wide, so its share cannot be worked out by dividing by its width.
    s.reset({5000, 5000, 8000});
    s.bar.setPro(60000);
    s.run(3.0);
    EXPECT_EQ(s.bar.shownTier(), 3) << "never past the last tier";
    EXPECT_FLOAT_EQ(s.slow->getPercent(), 100);
    EXPECT_EQ(s.label->getString(), "60000/8000");

    // The reset also drops the earlier 60000. With 5000 alone the third tier starts at exactly
    // 5000, so it is on show and empty.
    s.reset({5000, 5000, 8000});
    s.bar.setPro(5000);
    s.run(2.0);
    EXPECT_EQ(s.bar.shownTier(), 3) << "a threshold reached twice climbs through the repeated tier";
    EXPECT_FLOAT_EQ(s.slow->getPercent(), 0);

    s.reset({});
    s.bar.setPro(900);
    s.run(0.5);
    EXPECT_EQ(s.label->getString(), "0/0") << "no tiers: the bar does not move";
    EXPECT_FLOAT_EQ(s.fast->getPercent(), 0);
}

}  // namespace
}  // namespace zq
