/*
 * Tests a loop that spreads its steps over several frames, a double-ended queue, a signed counter
 * with a limit, and the adapter that runs the loop on the engine's scheduler. The loop runs its
 * first slice while it is being created and asks the scheduler for each later one. Most loop tests
 * replace time with a manual scheduler and a manual processor clock, so a slice begins only when
 * the test advances the one, and grows longer only when a step moves the other. The last test uses
 * the engine's own scheduler to show that ending or dropping a loop leaves no entry behind.
 */
#include "game/core/UtilityClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

// Records what the loop did; every step costs `stepCost` seconds of processor time.
struct LoopProbe {
    ManualOnceScheduler scheduler;
    eng::ManualClock clock;
    std::vector<std::string> log;
    // At 0 the processor clock stands still during a slice, so the loop's time limit sees no time
    // pass.
    double stepCost = 0;
    // Steps count from 1, so the default 0 matches no step and the loop runs to its count.
    int64_t stopAt = 0;

    // The callbacks capture `this`, so the probe must stay in place and outlive the loop. The
    // tests declare the probe first, which destroys the loop before it.
    std::unique_ptr<DelayIter> start(int64_t count, double whileTime = 0, double scheduleTime = 0) {
        return DelayIter::create(
            scheduler, clock, count,
            [this](int64_t i) {
                log.push_back(std::to_string(i));
                clock.setProcessor(clock.processorSeconds() + stepCost);
                return i == stopAt;
            },
            [this] { log.push_back("end"); }, whileTime, scheduleTime);
    }
    // Empties the log as it reads it, so each call returns just what ran since the previous one,
    // and "" when nothing did.
    std::string take() {
        std::string s;
        for (auto& e : log) s += (s.empty() ? "" : " ") + e;
        log.clear();
        return s;
    }
};

TEST(DelayIter, SlicesFollowTheDefaults) {
    struct Case {
        const char* name;
        int64_t count;
        std::vector<std::string> slices;  // what the constructor, then each later frame, ran
    };
    const Case cases[] = {
        {"no steps", 0, {"end"}},
        {"one step", 1, {"1 end"}},
        {"two steps share the constructor", 2, {"1 2 end"}},
        {"three steps: the last two share a slice", 3, {"1", "2 3 end"}},
        {"five steps", 5, {"1", "2", "3", "4 5 end"}},
    };
    for (const Case& c : cases) {
        LoopProbe probe;
        auto iter = probe.start(c.count);
        // Taken before any advance, this is the slice that ran inside `create`.
        std::vector<std::string> got{probe.take()};
        // The limit of ten frames turns a loop that never stops into a failed check instead of a
        // hanging test.
        for (int frame = 0; frame < 10 && !iter->isStop(); ++frame) {
            probe.scheduler.advance(1.0 / 60);
            got.push_back(probe.take());
        }
        EXPECT_EQ(got, c.slices) << c.name;
        EXPECT_TRUE(iter->isStop()) << c.name;
        EXPECT_EQ(probe.scheduler.pendingCount(), 0u) << c.name << ": an ended loop holds no callback";
    }
}

TEST(DelayIter, SliceLengthIsProcessorTime) {
    LoopProbe probe;
    probe.stepCost = 0.01;
    // After two steps 0.02 s are used, still below 0.025, so a third runs and brings it to 0.03.
    // The slice that starts at 7 would end at 9 by the same sum, but 10 is the last step and joins
    // it.
    auto iter = probe.start(10, 0.025, 0.5);
    EXPECT_EQ(probe.take(), "1 2 3") << "a slice runs until 0.025 s of processor time are used";
    probe.scheduler.advance(0.4);
    EXPECT_EQ(probe.take(), "") << "the pause between slices is 0.5 s";
    probe.scheduler.advance(0.1);
    EXPECT_EQ(probe.take(), "4 5 6");
    probe.scheduler.advance(0.5);
    EXPECT_EQ(probe.take(), "7 8 9 10 end") << "the last two steps never split across slices";
}

TEST(DelayIter, EndsEarlyOnceAndOnlyOnce) {
    LoopProbe probe;
    probe.stopAt = 2;
    auto iter = probe.start(10);
    // More frames than the loop needs, so a step 3 or a second end call would show up in the log.
    for (int i = 0; i < 5; ++i) probe.scheduler.advance(0.1);
    EXPECT_EQ(probe.take(), "1 2 end") << "a step answering true ends the loop, no step 3";

    LoopProbe outside;
    auto other = outside.start(10);
    other->stop();
    other->stop();
    for (int i = 0; i < 5; ++i) outside.scheduler.advance(0.1);
    EXPECT_EQ(outside.take(), "1 end") << "stop() twice runs the end function once";
    EXPECT_EQ(outside.scheduler.pendingCount(), 0u);
}

TEST(DelayIter, DestroyedOwnerStopsTheLoop) {
    LoopProbe probe;
    auto iter = probe.start(10);
    EXPECT_TRUE(iter->hasPendingSlice());
    // Dropping the loop is not the same as `stop()`: the end function stays uncalled.
    iter.reset();
    EXPECT_EQ(probe.scheduler.pendingCount(), 0u) << "the pending slice is cancelled";
    for (int i = 0; i < 5; ++i) probe.scheduler.advance(0.1);
    EXPECT_EQ(probe.take(), "1") << "no step runs after the owner is gone, nor the end function";

    // A step that drops its own loop ends the slice at once.
    ManualOnceScheduler scheduler;
    eng::ManualClock clock;
    std::unique_ptr<DelayIter> self;
    int steps = 0;
    // Step 1 runs inside `create`, before `self` is assigned, so the step can first drop its loop
    // at 2, when the scheduler runs the slice. The slice must then leave the destroyed loop alone,
    // or steps 3 to 5 could still run.
    self = DelayIter::create(scheduler, clock, 5, [&](int64_t i) {
        ++steps;
        if (i == 2) self.reset();
        return false;
    });
    for (int i = 0; i < 5; ++i) scheduler.advance(0.1);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(Queue, BothEnds) {
    Queue<std::string> q;
    q.pushFront("a");
    q.pushBack("b");
    q.pushFront("c");
    EXPECT_EQ(*q.getFront(), "c");
    EXPECT_EQ(*q.getBack(), "b");
    EXPECT_EQ(q.getSize(), 3);
    // The order was c, a, b; taking b off the back leaves a as the last element.
    q.popBack();
    EXPECT_EQ(*q.getBack(), "a");
    q.clear();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(q.getFront(), nullptr);
    EXPECT_EQ(q.getBack(), nullptr);

    q.popFront();
    q.popBack();
    EXPECT_EQ(q.getSize(), 0) << "popping an empty queue does nothing";
    // Pops on the empty queue must not have moved either end, or this single element would not be
    // found at both.
    q.pushBack("x");
    EXPECT_EQ(q.getSize(), 1);
    EXPECT_EQ(*q.getFront(), "x");
    EXPECT_EQ(*q.getBack(), "x");
}

TEST(ValueSign, ReportsDirectionAndFraction) {
    std::vector<ValueSign::Percent> reports;
    // A positive sum reports sum/limit, a negative one reports 1 - |sum|/limit: with limit 10, 4
    // gives 0.4 and -3 gives 0.7.
    ValueSign sign(10, [&](int d, double f) { reports.push_back({d, f}); });
    struct Step {
        double delta;
        ValueSign::Percent report;
        double signAfter;
    };
    // The steps run on one counter, so their order matters and each `signAfter` is the next start.
    // From 4, adding 7 passes the limit of 10: the report is full and the sum falls back to 0,
    // dropping the extra 1. The negative limit does the same at -10, with fraction 0.
    const Step steps[] = {
        {4, {1, 0.4}, 4},    {7, {1, 1}, 0}, {-10, {-1, 0}, 0}, {-3, {-1, 0.7}, -3},
        {3, {0, 0}, 0},      {-8, {-1, 0.2}, -8},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        reports.clear();
        sign.add(steps[i].delta);
        ASSERT_EQ(reports.size(), 1u) << "every add reports once";
        EXPECT_EQ(reports[0].direction, steps[i].report.direction) << "step " << i;
        // A tolerance is needed because 1 - 0.8 is not exactly 0.2 in doubles.
        EXPECT_NEAR(reports[0].fraction, steps[i].report.fraction, 1e-12) << "step " << i;
        EXPECT_DOUBLE_EQ(sign.getSign(), steps[i].signAfter) << "step " << i;
    }
    ValueSign four(4, nullptr);
    EXPECT_EQ(four.getPercent(-1), (ValueSign::Percent{-1, 0.75}));
    four.setMax();
    EXPECT_EQ(four.getSign(), 4);
    four.setZero();
    EXPECT_EQ(four.getSign(), 0);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

TEST(EngineOnceScheduler, DrivesTheDelayedLoopAndTimers) {
    // Declared before the adapter and the loops, so it is destroyed after them and they can still
    // cancel their entries.
    eng::Scheduler engine;
    EngineOnceScheduler scheduler(engine);
    eng::ManualClock clock;
    std::vector<int64_t> steps;
    auto iter = DelayIter::create(scheduler, clock, 3, [&](int64_t i) {
        steps.push_back(i);
        return false;
    });
    EXPECT_EQ(steps, (std::vector<int64_t>{1}));
    engine.update(1.0 / 60);
    EXPECT_EQ(steps, (std::vector<int64_t>{1, 2, 3})) << "a 0-second pause is the next frame";
    EXPECT_TRUE(iter->isStop());
    EXPECT_EQ(engine.size(), 0u);

    // Step 1 runs at once and the next slice waits a full second, so exactly one entry is pending
    // when the loop is dropped.
    auto pending = DelayIter::create(scheduler, clock, 5, [](int64_t) { return false; }, {}, 0, 1.0);
    EXPECT_EQ(engine.size(), 1u);
    pending.reset();
    EXPECT_EQ(engine.size(), 0u) << "dropping the loop cancels its engine entry";
}

}  // namespace
}  // namespace zq
