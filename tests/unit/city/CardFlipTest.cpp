// The 3D turn action and the card flip on a stepped clock: the halves' rotations and visibility at each
// quarter, the callback once at twice the time, and a flip whose back is gone midway.

#include <gtest/gtest.h>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "game/city/CityHub.h"

namespace zq {
namespace {

// Two nodes on a running scene, with a director of its own. Time moves only through step(), so the
// angles can be worked out in advance.
struct Stage {
    eng::Director director;
    eng::ScenePtr scene = eng::Scene::create();
    eng::NodePtr front = eng::Node::create();
    eng::NodePtr back = eng::Node::create();
    Stage() {
        director.runWithScene(scene);
        scene->addChild(front);
        scene->addChild(back);
    }
    // Ten additions of 0.01 give slightly less than 0.1 in floating point; without the 1e-9 margin
    // the loop would take an eleventh step.
    void step(double seconds, double dt = 0.01) {
        for (double t = 0; t < seconds - 1e-9; t += dt) director.step(dt);
    }
};

TEST(CardFlip, RotateBy3DAddsItsDeltaToEveryAxisFromWhereTheNodeStands) {
    Stage s;
    s.front->setRotation3D({10, 20, 30});
    s.front->runAction(eng::RotateBy3D::create(1, {90, -90, 0}));
    // Halfway, half of each delta is added to the start: 10 + 45 = 55 and 20 - 45 = -25. The next
    // steps overrun the second, and the action must stop exactly at 100 and -70.
    s.step(0.5);
    EXPECT_NEAR(s.front->getRotation3D().x, 55, 0.5);
    EXPECT_NEAR(s.front->getRotation3D().y, -25, 0.5);
    EXPECT_FLOAT_EQ(s.front->getRotation3D().z, 30);
    s.step(0.6);
    EXPECT_FLOAT_EQ(s.front->getRotation3D().x, 100);
    EXPECT_FLOAT_EQ(s.front->getRotation3D().y, -70);
    auto copy = eng::RotateBy3D::create(1, {0, 45, 0})->clone();
    s.back->runAction(copy);
    s.step(1.01);
    EXPECT_FLOAT_EQ(s.back->getRotation3D().y, 45) << "a clone turns by the same delta";
}

TEST(CardFlip, TheFrontTurnsAwayThenTheBackTurnsFaceOnAndTheCallbackRunsOnce) {
    Stage s;
    // Both flags are set the wrong way round, so the flip itself has to put them right at once.
    s.back->setVisible(true);
    s.front->setVisible(false);
    int called = 0;
    playTurnAnimation(
        s.front.get(), s.back.get(), [&] { ++called; }, 0.2f);
    EXPECT_TRUE(s.front->isVisible());
    EXPECT_FALSE(s.back->isVisible());
    EXPECT_FLOAT_EQ(s.back->getRotation3D().y, -270);

    s.step(0.1);
    EXPECT_NEAR(s.front->getRotation3D().y, -45, 1);
    EXPECT_FLOAT_EQ(s.back->getRotation3D().y, -270) << "the back waits";
    EXPECT_FALSE(s.back->isVisible());

    s.step(0.11);
    EXPECT_FLOAT_EQ(s.front->getRotation3D().y, -90);
    EXPECT_FALSE(s.front->isVisible());
    EXPECT_TRUE(s.back->isVisible());
    EXPECT_EQ(called, 0);

    // 0.31 seconds in, the back has turned for 0.11 of its 0.2 seconds: -270 - 90 * 0.55 = -319.5.
    s.step(0.1);
    EXPECT_NEAR(s.back->getRotation3D().y, -319.5, 1);
    EXPECT_EQ(called, 0);
    s.step(0.1);
    EXPECT_FLOAT_EQ(s.back->getRotation3D().y, -360) << "face-on";
    EXPECT_EQ(called, 1);
    s.step(0.5);
    EXPECT_EQ(called, 1);
    EXPECT_FLOAT_EQ(s.front->getRotation3D().y, -90) << "the front stays turned away";
}

TEST(CardFlip, ABackRemovedMidwayStopsTheFlipWithoutTouchingIt) {
    Stage s;
    int called = 0;
    playTurnAnimation(
        s.front.get(), s.back.get(), [&] { ++called; }, 0.2f);
    s.step(0.1);
    s.back->removeFromParent();
    // The scene and the stage each hold a reference, so both must let go before the node can be
    // destroyed.
    s.back.reset();
    s.step(0.5);
    EXPECT_FALSE(s.front->isVisible());
    EXPECT_EQ(called, 0);
    playTurnAnimation(
        nullptr, s.front.get(), [&] { ++called; }, 0.2f);
    s.step(0.5);
    EXPECT_EQ(called, 0) << "no front: nothing runs";
}

}  // namespace
}  // namespace zq
