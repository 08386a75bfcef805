/*
 * Checks how the director fits the design size to a frame, orders the work of one step, switches
 * scenes and handles exceptions from callbacks. Step is the centre: it first applies a waiting
 * scene change, then runs timers, actions and animators, and last the events the animators posted.
 * The tests append to a shared log and compare it whole, so a wrong order fails as well as a
 * missing entry.
 */
#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Actions.h"

namespace eng {
namespace {

TEST(Director, DesignResolutionPolicy) {
    struct Case {
        const char* name;
        Size frame;
        Size design;
        ResolutionPolicy policy;
        float scale;
    };
    // One side keeps its design length and the other follows the frame: 1080 x 2340 keeps 720 and
    // gets 720 * 2340 / 1080 = 1560. scale is the stretched side over its design length, here 1560
    // / 1280 = 1.21875. A ratio of exactly 1.34 still keeps the width; the wider landscape frame
    // keeps the height.
    const Case cases[] = {
        {"Phone16by9", {1080, 1920}, {720, 1280}, ResolutionPolicy::FixedWidth, 1},
        {"TallPhone", {1080, 2340}, {720, 1560}, ResolutionPolicy::FixedWidth, 1.21875f},
        {"Tablet4by3", {1536, 2048}, {720, 960}, ResolutionPolicy::FixedWidth, 0.75f},
        {"RatioExactly1_34", {1340, 1000}, {720, 1000 * 720 / 1340.0f}, ResolutionPolicy::FixedWidth, 1000 * 720 / 1340.0f / 1280},
        {"Landscape", {1920, 1080}, {1920 * 1280 / 1080.0f, 1280}, ResolutionPolicy::FixedHeight, 1920 * 1280 / 1080.0f / 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Director d;
        d.setFrameSize(c.frame);
        ASSERT_TRUE(d.setDesignResolution(720, 1280));
        EXPECT_FLOAT_EQ(d.getVisibleSize().width, c.design.width);
        EXPECT_FLOAT_EQ(d.getVisibleSize().height, c.design.height);
        EXPECT_EQ(d.getDisplayMetrics().policy, c.policy);
        EXPECT_FLOAT_EQ(d.getDisplayMetrics().scale, c.scale);
        EXPECT_FLOAT_EQ(d.getViewScaleX(), c.frame.width / c.design.width);
    }
    Director d;
    // A zero design width is refused by returning false.
    EXPECT_FALSE(d.setDesignResolution(0, 1280));
}

TEST(Director, StepRunsTimersThenActionsThenAnimatorEventsInTimeOrder) {
    struct Recorder : Animator {
        std::vector<std::string>* log;
        void advance(float, AnimationEventQueue& q) override {
            log->push_back("animator");
            // The later event is posted first, so the expected order can only come from sorting by
            // time. Posting just queues the call, which is why "animator" is logged before both.
            q.post(0.7, [l = log] { l->push_back("event@0.7"); });
            q.post(0.2, [l = log] { l->push_back("event@0.2"); });
        }
    };
    Director d;
    auto scene = Scene::create();
    d.runWithScene(scene);
    std::vector<std::string> log;
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(CallFunc::create([&] { log.push_back("action"); }));
    auto rec = std::make_shared<Recorder>();
    rec->log = &log;
    node->addAnimator(rec);
    // Due at 0.5, inside the one second step. It is registered last yet must run first, so the
    // order comes from the phases of step and not from registration.
    d.getScheduler().scheduleOnce([&](float) { log.push_back("timer"); }, 0.5f);
    d.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "action", "animator", "event@0.2", "event@0.7"}));
}

TEST(Director, SceneChangesApplyAtTheNextStep) {
    Director d;
    std::vector<std::string> log;
    auto watch = [&](const ScenePtr& s, std::string name) {
        s->setNodeEventHandler([&log, name](Node&, NodeEvent e) {
            if (e == NodeEvent::Enter) log.push_back(name + ":enter");
            if (e == NodeEvent::Exit) log.push_back(name + ":exit");
            if (e == NodeEvent::Cleanup) log.push_back(name + ":cleanup");
        });
    };
    auto login = Scene::create(), city = Scene::create(), over = Scene::create();
    watch(login, "login");
    watch(city, "city");
    watch(over, "over");
    d.runWithScene(login);
    EXPECT_EQ(d.getRunningScene(), login.get()) << "the first scene runs at once";

    bool sawCity = false;
    d.replaceScene(city);
    // The delay of 0 makes this due in the very step that applies the switch, so it sees the city
    // only if the switch comes before the timers.
    d.getScheduler().scheduleOnce([&](float) { sawCity = d.getRunningScene() == city.get(); }, 0);
    EXPECT_EQ(d.getRunningScene(), login.get());
    d.step(1.0 / 60);
    EXPECT_TRUE(sawCity) << "a next-frame callback after a switch sees the new scene";

    // A pushed-over scene exits without cleanup, since it stays on the stack and enters again
    // after the pop. A replaced or popped scene gets both exit and cleanup.
    d.pushScene(over);
    d.step(0);
    d.popScene();
    d.step(0);
    EXPECT_EQ(d.getRunningScene(), city.get());
    EXPECT_EQ(log, (std::vector<std::string>{"login:enter", "login:exit", "login:cleanup", "city:enter", "city:exit",
                                             "over:enter", "over:exit", "over:cleanup", "city:enter"}));
    // The city is the last scene on the stack, so popping it asks for the end instead of showing
    // another scene.
    d.popScene();
    d.step(0);
    EXPECT_TRUE(d.isEndRequested());
}

TEST(Director, SceneSizeIsTheWindowSize) {
    Director d;
    d.setFrameSize({1080, 2340});
    d.setDesignResolution(720, 1280);
    auto s = Scene::create();
    d.runWithScene(s);
    EXPECT_EQ(s->getContentSize(), (Size{720, 1560}));
    // View y grows downwards and world y upwards, so view y 0 becomes 1560. Frame pixels are first
    // divided by the view scale of 1.5, which takes the bottom right corner to (720, 0).
    EXPECT_EQ(d.convertToGL({10, 0}), (Vec2{10, 1560}));
    EXPECT_EQ(d.frameToWorld({1080, 2340}), (Vec2{720, 0}));
}

TEST(Director, ThrowingCallbacksGoToTheErrorHook) {
    Director d;
    std::vector<std::string> where;
    // The name is copied into a string because a string_view does not own its text.
    d.setErrorHook([&](std::string_view w, std::string_view) { where.emplace_back(w); });
    auto s = Scene::create();
    d.runWithScene(s);
    auto n = Node::create();
    s->addChild(n);
    n->runAction(CallFunc::create([] { throw std::runtime_error("x"); }));
    auto l = TouchListener::create();
    l->onTouchBegan = [](const Touch&) -> bool { throw std::runtime_error("y"); };
    n->addEventListener(l);
    d.step(0.1);
    // The exception has to end inside the dispatcher, or it would leave injectTap and fail the
    // test. The tap is reported once.
    d.getEventDispatcher().injectTap({0, 0});
    EXPECT_EQ(where, (std::vector<std::string>{"action", "touch"}));
}

}  // namespace
}  // namespace eng
