/*
 * Drives a Scheduler by hand with chosen time steps and records when its callbacks run. There is
 * no clock: time passes only in update, so a single long step can make several calls due at once.
 * The tests fix the order of those calls, what cancelling, pausing and adding entries do in the
 * middle of a step, and what happens when a callback throws.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

// Steps `count` frames of `dt` and returns the 1-based frame numbers on which `hits` grew.
std::vector<int> framesThatFired(Scheduler& s, const int& hits, double dt, int count) {
    std::vector<int> frames;
    for (int f = 1; f <= count; ++f) {
        int before = hits;
        s.update(dt);
        // One entry per call and not per frame, so three calls within a single step read as {1, 1,
        // 1}.
        for (int k = before; k < hits; ++k) frames.push_back(f);
    }
    return frames;
}

TEST(Scheduler, FiresOnTheStepThatCrossesTheDueTime) {
    struct Case {
        const char* name;
        ScheduleSpec spec;
        double dt;
        int frames;
        std::vector<int> expected;
    };
    // With steps of 0.2, a delay of 0.5 is still open at 0.4 and crossed at 0.6, on frame 3. Delay
    // and interval add up in the last case: 0.25 is frame 1 and 1.25 is frame 5. 0.1f is slightly
    // more than two steps of 0.05, so a call on frame 2 requires tiny rounding differences to be
    // absorbed.
    const Case cases[] = {
        {"OneShotHalfSecondAt60fps", {.delay = 0.5f, .times = 1}, 1.0 / 60, 40, {30}},
        {"OneShotHalfSecondCoarseSteps", {.delay = 0.5f, .times = 1}, 0.2, 5, {3}},
        {"RepeatEverySecondIn3_05s", {.interval = 1}, 1.0 / 60, 183, {60, 120, 180}},
        {"RepeatInOneLongStep", {.interval = 1}, 3.05, 1, {1, 1, 1}},
        {"CountedRepeatStopsAfterItsCount", {.interval = 0.1f, .times = 3}, 0.05, 20, {2, 4, 6}},
        {"DelayZeroIsTheNextStep", {.delay = 0, .times = 1}, 1.0 / 60, 3, {1}},
        {"IntervalZeroEveryStep", {.interval = 0}, 1.0 / 60, 3, {1, 2, 3}},
        {"DelayThenInterval", {.interval = 1, .delay = 0.25f, .times = 2}, 0.25, 8, {1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler s;
        int hits = 0;
        s.schedule([&](float) { ++hits; }, c.spec);
        EXPECT_EQ(framesThatFired(s, hits, c.dt, c.frames), c.expected);
    }
}

TEST(Scheduler, LongStepFiresByDueTimeThenRegistration) {
    Scheduler s;
    std::vector<std::string> order;
    // Due times within the step are 0.3, 0.6 and 0.9 for A, 0.5 and 1.0 for B, and 0.5 for C.
    s.schedule([&](float) { order.push_back("B0.5"); }, {.interval = 0.5f});
    s.schedule([&](float) { order.push_back("A0.3"); }, {.interval = 0.3f});
    s.schedule([&](float) { order.push_back("C0.5"); }, {.delay = 0.5f, .times = 1});
    s.schedule([&](float) { order.push_back("frame"); }, {.interval = 0});
    s.update(1.0);
    // Every-frame entries are due at the end of the step; equal due times keep registration order.
    EXPECT_EQ(order, (std::vector<std::string>{"A0.3", "B0.5", "C0.5", "A0.3", "A0.3", "B0.5", "frame"}));
}

TEST(Scheduler, CancellingInsideItsOwnCallbackStopsIt) {
    Scheduler s;
    int hits = 0;
    // Declared before the call because the callback captures it by reference and schedule returns
    // the id only afterwards.
    ScheduleId id = 0;
    id = s.schedule(
        [&](float) {
            ++hits;
            EXPECT_TRUE(s.isScheduled(id));
            s.unschedule(id);
        },
        {.interval = 0.1f});
    s.update(1.0);  // would be ten calls
    s.update(1.0);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(s.isScheduled(id));
    EXPECT_EQ(s.size(), 0u);
}

TEST(Scheduler, ZeroDelayEntryMadeInsideAStepWaitsForTheNextStep) {
    Scheduler s;
    std::vector<uint64_t> firedAt;
    s.scheduleOnce(
        [&](float) {
            s.scheduleOnce([&](float) { firedAt.push_back(s.stepCount()); }, 0);
        },
        0.1f);
    s.update(0.2);
    EXPECT_TRUE(firedAt.empty());
    // Even a step of no length counts as the next step and runs the waiting entry. stepCount
    // already includes the step in progress, hence 2.
    s.update(0.0);
    EXPECT_EQ(firedAt, (std::vector<uint64_t>{2}));
}

TEST(Scheduler, LastCallOfACountedEntryFindsItGone) {
    Scheduler s;
    std::vector<bool> scheduledInside;
    ScheduleId id = 0;
    id = s.schedule([&](float) { scheduledInside.push_back(s.isScheduled(id)); }, {.interval = 1, .times = 2});
    // Both calls fall in this one step. The entry is taken out before its final call, so that
    // callback already sees its own id as gone.
    s.update(5);
    EXPECT_EQ(scheduledInside, (std::vector<bool>{true, false}));
}

TEST(Scheduler, PausedTargetKeepsItsRemainingTime) {
    Scheduler s;
    // Only the address is used, as the key that ties entries to their owner.
    int target = 0;
    int hits = 0;
    s.schedule([&](float) { ++hits; }, {.delay = 1, .times = 1, .target = &target});
    s.update(0.6);
    s.pauseTarget(&target);
    s.update(5);
    EXPECT_EQ(hits, 0);
    s.resumeTarget(&target);
    s.update(0.3);
    EXPECT_EQ(hits, 0) << "0.4 s were left at the pause";
    s.update(0.1);
    EXPECT_EQ(hits, 1);
}

TEST(Scheduler, UnscheduleAllForTargetLeavesOthers) {
    Scheduler s;
    int a = 0, b = 0, hitsA = 0, hitsB = 0;
    s.scheduleRepeat([&](float) { ++hitsA; }, 0, &a);
    s.scheduleRepeat([&](float) { ++hitsB; }, 0, &b);
    s.unscheduleAllForTarget(&a);
    s.update(0.1);
    EXPECT_EQ(hitsA, 0);
    EXPECT_EQ(hitsB, 1);
}

TEST(Scheduler, CallbackGetsTimeSinceItsPreviousCall) {
    Scheduler s;
    std::vector<float> dts;
    s.schedule([&](float dt) { dts.push_back(dt); }, {.interval = 0.5f});
    // The callback receives 0.5, the time between due times, not the 0.6 of the step. The second
    // call is due at 1.0, within the 1.2 reached next.
    s.update(0.6);
    s.update(0.6);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_FLOAT_EQ(dts[0], 0.5f);
    EXPECT_FLOAT_EQ(dts[1], 0.5f);
}

TEST(Scheduler, ThrowingCallbackIsReportedAndOthersRun) {
    Scheduler s;
    std::string reported;
    s.setErrorHook([&](std::string_view where, std::string_view what) { reported = std::string(where) + ": " + std::string(what); });
    int hits = 0;
    s.scheduleOnce([](float) { throw std::runtime_error("boom"); }, 0.1f);
    s.scheduleOnce([&](float) { ++hits; }, 0.2f);
    // Both entries are due in this step, the throwing one first, so the second runs only if the
    // exception is caught around each call.
    s.update(1);
    EXPECT_EQ(reported, "scheduler: boom");
    EXPECT_EQ(hits, 1);
}

}  // namespace
}  // namespace eng
