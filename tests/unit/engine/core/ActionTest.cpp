/*
 * Runs actions on a real director with hand-picked frame times and checks the values they leave on
 * the node. Most tests put one node into a running scene through Stage, start actions on it and
 * call director.step, which moves the action manager forward. Time is whatever the test passes to
 * step, so results do not depend on the machine's speed. The cases cover uneven and overlong
 * frames, stopping, and actions that remove their own node while it is being stepped.
 */
#include "engine/core/Actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Ease.h"

namespace eng {
namespace {

// A director with a running scene and one child node, which is what the actions need to be
// stepped. The members are open so that tests can drop or replace the node.
struct Stage {
    Director director;
    ScenePtr scene = Scene::create();
    NodePtr node = Node::create();
    Stage() {
        director.runWithScene(scene);
        scene->addChild(node);
    }
    // Steps frames of dt until `done` or the limit; returns the number of frames stepped.
    int stepUntil(const bool& done, double dt, int limit = 1000) {
        // done is a reference, so the loop sees the change a callback makes during step. The limit
        // ends the loop if the callback never comes.
        int frames = 0;
        while (!done && frames < limit) {
            director.step(dt);
            ++frames;
        }
        return frames;
    }
};

TEST(Action, MoveThenCallCompletesOnTheFrameThatCrossesTheDuration) {
    struct Case {
        const char* name;
        double dt;
        int frames;
    };
    // At 0.07 a frame, four frames reach 0.28 and the fifth 0.35, past the 0.3 second move. 0.3f
    // is slightly more than 0.3, so eighteen double steps of 1/60 add up a hair short of it; the
    // count of 18 holds only if that is taken as arrived.
    for (const Case& c : {Case{"60fps", 1.0 / 60, 18}, Case{"30fps", 1.0 / 30, 9}, Case{"uneven", 0.07, 5},
                          Case{"oneLongStep", 2.0, 1}}) {
        SCOPED_TRACE(c.name);
        Stage s;
        bool called = false;
        Vec2 whenCalled;
        s.node->runAction(Sequence::create(MoveTo::create(0.3f, {90, -30}), CallFunc::create([&] {
                                               called = true;
                                               whenCalled = s.node->getPosition();
                                           })));
        EXPECT_EQ(s.stepUntil(called, c.dt), c.frames);
        EXPECT_EQ(whenCalled, (Vec2{90, -30})) << "exactly at the target when the call runs";
        EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
    }
}

TEST(Action, EasingsHitTheirEndValuesExactly) {
    // The loop covers the whole enum only while its values run without gaps from 0 and BounceInOut
    // stays the last one.
    for (int i = 0; i <= static_cast<int>(EaseType::BounceInOut); ++i) {
        auto type = static_cast<EaseType>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(ease(type, 0), 0.0f);
        EXPECT_EQ(ease(type, 1), 1.0f);
        Stage s;
        s.node->setPosition(10, 10);
        s.node->runAction(easeAction(type, MoveTo::create(0.5f, {123.25f, -7.5f})));
        // 31 frames make about 0.517 seconds, one frame more than the 0.5 second move needs, so
        // rounding cannot leave it unfinished.
        for (int f = 0; f < 31; ++f) s.director.step(1.0 / 60);
        EXPECT_EQ(s.node->getPosition(), (Vec2{123.25f, -7.5f}));
    }
}

TEST(Action, EaseNamesAndShapes) {
    EXPECT_EQ(easeTypeByName("exponentialOut"), EaseType::ExponentialOut);
    EXPECT_EQ(easeTypeByName("nope"), std::nullopt);
    EXPECT_GT(ease(EaseType::ExponentialOut, 0.5f), 0.9f) << "fast start";
    EXPECT_LT(ease(EaseType::BackIn, 0.2f), 0.0f) << "back goes below 0 first";
    EXPECT_GT(ease(EaseType::ElasticOut, 0.1f), 1.0f) << "elastic overshoots";
    EXPECT_NEAR(ease(EaseType::SineInOut, 0.5f), 0.5f, 1e-6);
}

TEST(Action, LongStepRunsEveryPartInOrder) {
    Stage s;
    std::vector<std::string> log;
    // m is captured by copy because it is a parameter of mark and is gone when the call runs; log
    // outlives the step and is taken by reference.
    auto mark = [&](std::string m) { return CallFunc::create([&log, m] { log.push_back(m); }); };
    s.node->runAction(Sequence::create(
        mark("a"), Delay::create(0.2f), Spawn::create(mark("b"), MoveBy::create(0.5f, {10, 0})),
        Repeat::create(Sequence::create(Delay::create(0.1f), mark("r")), 3), mark("end")));
    // The parts last 0.2 + 0.5 + 3 * 0.1 = 1 second. A single step of 10 must hand its leftover
    // time from part to part, or the later marks would be missing.
    s.director.step(10);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "r", "r", "r", "end"}));
    EXPECT_FLOAT_EQ(s.node->getPositionX(), 10);
}

TEST(Action, RepeatForeverCoversLongSteps) {
    Stage s;
    int rounds = 0;
    s.node->runAction(
        RepeatForever::create(Sequence::create(Delay::create(0.25f), CallFunc::create([&] { ++rounds; }))));
    // One second holds exactly four rounds of 0.25. The extra 0.1 brings the time to 1.1, short of
    // the fifth round at 1.25.
    s.director.step(1.0);
    EXPECT_EQ(rounds, 4);
    s.director.step(0.1);
    EXPECT_EQ(rounds, 4);
}

TEST(Action, StopByTagAndByNode) {
    Stage s;
    auto a = s.node->runAction(MoveBy::create(1, {100, 0}));
    a->setTag(5);
    s.node->runAction(RotateBy::create(1, 90))->setTag(6);
    s.director.step(0.5);
    // The move is stopped halfway at x = 50, and the rotation, under another tag, goes on to its
    // full 90.
    s.node->stopActionByTag(5);
    EXPECT_EQ(s.node->getActionByTag(5), nullptr);
    EXPECT_NE(s.node->getActionByTag(6), nullptr);
    s.director.step(0.5);
    EXPECT_FLOAT_EQ(s.node->getPositionX(), 50);
    EXPECT_FLOAT_EQ(s.node->getRotation(), 90);
    // The rotation has run out by now, so a new move gives stopAll something to stop.
    s.node->runAction(MoveBy::create(1, {100, 0}));
    s.director.getActionManager().stopAll();
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

TEST(Action, CallThatRemovesItsNodeOrStopsItsActionsIsSafe) {
    Stage s;
    bool after = false;
    // A raw pointer keeps the callback from owning the node. A captured NodePtr would hold it
    // alive from inside its own action, and the weak pointer below could not expire as expected.
    Node* raw = s.node.get();
    s.node->runAction(Sequence::create(CallFunc::create([raw] { raw->removeFromParent(); }),
                                       CallFunc::create([&] { after = true; })));
    auto other = Node::create();
    s.scene->addChild(other);
    other->runAction(Sequence::create(CallFunc::create([&] { other->stopAllActions(); }),
                                      CallFunc::create([&] { after = true; })));
    std::weak_ptr<Node> weak = s.node;
    // From here the scene holds the last reference, so removeFromParent destroys the node while
    // its own action is being stepped.
    s.node.reset();
    s.director.step(0.1);
    EXPECT_TRUE(weak.expired()) << "the node went with its parent's reference";
    EXPECT_FALSE(after) << "a stopped sequence runs no further parts";
    EXPECT_EQ(s.director.getActionManager().size(), 0u) << "the node that left while stepping is unlisted";
    // One more step shows that the manager no longer reaches for the node that is gone.
    s.director.step(0.1);
}

TEST(Action, ValuesAlongTheWay) {
    Stage s;
    auto n = s.node;
    n->setOpacity(0);
    n->runAction(FadeIn::create(1));
    n->runAction(ScaleTo::create(1, 3));
    n->runAction(TintTo::create(1, {0, 100, 200}));
    n->runAction(SkewTo::create(1, 20, 10));
    n->runAction(JumpBy::create(1, {100, 0}, 50, 1));
    s.director.step(0.5);
    // Halves round up: 255 / 2 = 127.5 becomes 128. The tint starts from white, so green is
    // halfway from 255 to 100, 177.5, and reads 178.
    EXPECT_EQ(n->getOpacity(), 128);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2);
    EXPECT_EQ(n->getColor(), (Color3B{128, 178, 228}));
    EXPECT_FLOAT_EQ(n->getSkewX(), 10);
    EXPECT_FLOAT_EQ(n->getPositionY(), 50) << "top of the jump";
    s.director.step(0.5);
    EXPECT_EQ(n->getPosition(), (Vec2{100, 0}));
}

TEST(Action, RotateToTakesTheShortWay) {
    Stage s;
    s.node->setRotation(350);
    s.node->runAction(RotateTo::create(1, 10));
    s.director.step(0.5);
    // From 350 to 10 the short way is +20, so half of it gives 360, which is not wrapped to 0.
    // Turning back through 340 degrees would give 180 here.
    EXPECT_FLOAT_EQ(s.node->getRotation(), 360);
}

TEST(Action, SplinePassesItsPointsAndEndsOnTheLast) {
    Stage s;
    s.node->setPosition(100, 100);
    // The points are offsets from the node's start. Three points make two stretches, so the second
    // point falls at half time, and the last ends at 100 + 200, 100 + 300.
    std::vector<Vec2> rel{{0, 0}, {-40, -60}, {200, 300}};
    auto spline = CatmullRomBy::create(2, rel);
    EXPECT_EQ(spline->pointAt(0.5f), (Vec2{-40, -60})) << "the middle control point at half time";
    s.node->runAction(spline);
    s.director.step(2);
    EXPECT_EQ(s.node->getPosition(), (Vec2{300, 400}));
}

TEST(Action, SpeedScalesTime) {
    Stage s;
    auto speed = Speed::create(MoveBy::create(1, {100, 0}), 2);
    s.node->runAction(speed);
    s.director.step(0.25);
    EXPECT_FLOAT_EQ(s.node->getPositionX(), 50);
    // A new speed applies from here on and keeps the progress made: 0.25 * 2 gives half the move,
    // and 0.5 * 0.5 adds another quarter.
    speed->setSpeed(0.5f);
    s.director.step(0.5);
    EXPECT_FLOAT_EQ(s.node->getPositionX(), 75);
}

TEST(Action, ProgressToDrivesAProgressTarget) {
    // The action reads the starting value from its node through ProgressTarget: from 20 to 100,
    // half time gives 20 + 40 = 60.
    struct Bar : Node, ProgressTarget {
        float pct = 20;
        float getPercentage() const override { return pct; }
        void setPercentage(float p) override { pct = p; }
    };
    Stage s;
    auto bar = std::make_shared<Bar>();
    s.scene->addChild(bar);
    bar->runAction(ProgressTo::create(1, 100));
    s.director.step(0.5);
    EXPECT_FLOAT_EQ(bar->pct, 60);
    s.director.step(0.5);
    EXPECT_FLOAT_EQ(bar->pct, 100);
}

}  // namespace
}  // namespace eng
