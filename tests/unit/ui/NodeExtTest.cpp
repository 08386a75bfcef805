// The node extensions: named schedules on the global scheduler, the action forms for plain nodes, the
// reference store, and the shield layers.

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "game/ui/NodeExt.h"
#include "game/ui/ShieldLayer.h"
#include "unit/ui/ScreenWorld.h"

namespace zq {
namespace {

// A director stepped by hand in fixed frames, so that run counts are exact and no real time
// passes.
struct Clocked {
    eng::Director director;
    void wait(double seconds, double frame = 0.025) {
        // The small tolerance absorbs the rounding of the summed frames. Without it, 1.0 s in
        // steps of 0.025 could come to 41 frames instead of 40 when the sum ends just under 1.
        for (double t = 0; t < seconds - 1e-9; t += frame) director.step(frame);
    }
};

TEST(ScheduleMap, CountsRepeatsAndReplacements) {
    // A schedule, the time it is given, and what must remain. A times of -1 sets no limit.
    struct Case {
        const char* name;
        float interval;
        int times;
        double wait;
        int runs;
        bool left;  // an entry is left after the wait
    };
    // The default interval runs on each frame of 0.025 s, so 1.0 s gives 40 runs and the entry
    // stays. With a limit of three, the entry removes itself after the third run, although 10 s
    // would allow more.
    const Case cases[] = {
        {"the default interval, no limit", ScheduleMap::kDefaultInterval, -1, 1.0, 40, true},
        {"three runs a second apart", 1, 3, 10, 3, false},
    };
    for (const Case& c : cases) {
        Clocked k;
        // Declared after the clock and so destroyed before it: the map works on the scheduler that
        // the clock owns.
        ScheduleMap map(k.director.getScheduler());
        int runs = 0;
        map.schedule(
            "f", [&](float) { ++runs; }, c.interval, c.times);
        k.wait(c.wait);
        EXPECT_EQ(runs, c.runs) << c.name;
        EXPECT_EQ(map.has("f"), c.left) << c.name;
        map.unscheduleAll();
        // Emptying the map must also take its entries off the shared scheduler.
        EXPECT_EQ(k.director.getScheduler().size(), 0u) << c.name;
    }

    // Scheduling the name again while it runs: only the new interval and count apply.
    Clocked k;
    ScheduleMap map(k.director.getScheduler());
    std::vector<std::string> runs;
    // The replacement is made from inside the running function, so the map replaces an entry whose
    // function is still executing. That function runs once at 0.5 s; the new one then runs twice,
    // a second apart, and its entry goes, well within the 5 s.
    map.schedule(
        "f",
        [&](float) {
            runs.emplace_back("old");
            map.schedule(
                "f", [&](float) { runs.emplace_back("new"); }, 1, 2);
        },
        0.5f);
    k.wait(5);
    EXPECT_EQ(runs, (std::vector<std::string>{"old", "new", "new"}));
    EXPECT_FALSE(map.has("f"));
    // The last run comes after its entry is gone.
    bool hadEntry = true;
    // The flag starts as true, so the check after the wait also fails if the function never ran.
    map.schedule(
        "g", [&](float) { hadEntry = map.has("g"); }, 1, 1);
    k.wait(2);
    EXPECT_FALSE(hadEntry);
}

TEST(NodeExt, TheActionFormsStopWithTheirNode) {
    Clocked k;
    auto scene = eng::Scene::create();
    k.director.runWithScene(scene);
    auto node = eng::Node::create();
    scene->addChild(node);
    int repeats = 0, once = 0;
    // These forms run as actions of the node, which is why it is put on a running scene first. In
    // 1.05 s the repeat comes due at 0.5 and 1.0 s, and the delayed call once at 0.25 s.
    schedule(
        *node, [&] { ++repeats; }, 0.5f);
    performWithDelay(
        *node, [&] { ++once; }, 0.25f);
    k.wait(1.05);
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(once, 1);
    // The local pointer keeps the node alive, so the repeats end because it left the scene and not
    // because it was destroyed.
    removeSelf(*node);
    k.wait(2);
    EXPECT_EQ(repeats, 2);
    align(*node, {0.5f, 0.5f}, 10.0f, 20.0f);
    EXPECT_EQ(node->getPosition(), (eng::Vec2{10, 20}));
    // With a single coordinate only the anchor point changes.
    align(*node, {0, 1}, 30.0f);
    EXPECT_EQ(node->getPosition(), (eng::Vec2{10, 20})) << "one coordinate leaves the position";
    EXPECT_EQ(node->getAnchorPoint(), (eng::Vec2{0, 1}));
}

TEST(SceneExtend, LogsEnterAndExitAndDropsTheMarkedImagesAtExit) {
    Clocked k;
    GEvent bus;
    std::vector<std::string> lines, dropped;
    auto scene = eng::Scene::create();
    scene->setName("city");
    int exits = 0;
    // The hooks record what the extension asks for, so the test needs no real frame cache or log.
    SceneExtend ext(*scene, k.director.getScheduler(), bus,
                    SceneExtend::Hooks{
                        .removeImageFrames = [&](std::string_view i) { dropped.emplace_back(i); },
                        .onExit = [&] { ++exits; },
                        .log = LogHook{[&](LogHook::Level, std::string_view l) { lines.emplace_back(l); }}});
    ext.markAutoCleanupImage("ui/plist/street.plist").markAutoCleanupImage("ui/plist/street.plist");
    ext.schedules().schedule(
        "tick", [](float) {}, 1);
    ASSERT_TRUE(ext.events().add("EV_X", [](const GEventType&, GEvent::Args) {}));
    k.director.runWithScene(scene);
    k.director.replaceScene(eng::Scene::create());
    // The scene switch is carried out by the stepped director, so the frames are needed before the
    // exit can be observed.
    k.wait(0.05);
    EXPECT_EQ(lines, (std::vector<std::string>{"Scene \"city:onEnter()\"", "Scene \"city:onExit()\""}));
    EXPECT_EQ(dropped, std::vector<std::string>{"ui/plist/street.plist"}) << "marked twice, dropped once";
    EXPECT_TRUE(ext.autoCleanupImages().empty());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(ext.schedules().size(), 1u) << "the maps stay until the switch empties them";
    // Leaving the scene does not empty the schedules; clear() does, and it also takes the listener
    // off the bus. Both counts are unsigned, so a sum of 0 means that each is 0.
    ext.clear();
    EXPECT_EQ(ext.schedules().size() + bus.listenerCount(), 0u);
}

// The store keys shared references by name. The first object keeps its key until it is released; a
// second retain under that key is refused and returns false.
TEST(refMgr, KeepsTheFirstObjectOfAKey) {
    refMgr refs;
    auto first = eng::Node::create();
    auto second = eng::Node::create();
    EXPECT_TRUE(refs.retain(first, "k"));
    EXPECT_FALSE(refs.retain(second, "k"));
    EXPECT_EQ(refs.get<eng::Node>("k"), first);
    EXPECT_EQ(refs.get<std::string>("k"), nullptr) << "asked as another type: nothing";
    // Watches the object without owning it, which shows that the store holds the last reference
    // once the local one is reset.
    std::weak_ptr<eng::Node> weak = first;
    first.reset();
    EXPECT_FALSE(weak.expired()) << "the store holds a reference";
    refs.release("k");
    EXPECT_TRUE(weak.expired());
    // Releasing a key twice, or one that was never held, has no effect.
    refs.release("k");
    refs.release("never");
    EXPECT_EQ(refs.size(), 0u);
}

TEST(ShieldLayer, OneShieldPerNameBlocksWhatLiesBeneath) {
    test::ScreenWorld w;
    w.mgr.open("fixturePage");
    eng::Node& page = w.mgr.get("fixturePage")->node();
    openShieldLayer(page);
    // Shields are found by name, not counted: a second open under a name adds nothing, and one
    // close removes it. A shield with another name is opened and closed on its own, and closing an
    // unknown name does nothing.
    openShieldLayer(page);
    openShieldLayer(page, "other");
    w.screen.tap("fixturePage/btnTap");
    EXPECT_EQ(w.screen.text("fixturePage/lblTaps"), "0") << "the page's own button is shielded";
    closeShieldLayer(page);
    EXPECT_EQ(page.getChildByName(kShieldLayerName), nullptr) << "opened twice, closed once: none";
    EXPECT_NE(page.getChildByName("other"), nullptr) << "the other name is independent";
    closeShieldLayer(page, "other");
    closeShieldLayer(page, "never");
    w.screen.tap("fixturePage/btnTap");
    EXPECT_EQ(w.screen.text("fixturePage/lblTaps"), "1");

    // A panel opened over the shielded one still gets its touches.
    openShieldLayer(page);
    w.mgr.open("fixtureBoxA");
    w.screen.tap("fixtureBoxA/btnClose");
    EXPECT_FALSE(w.mgr.isShow("fixtureBoxA"));
}

}  // namespace
}  // namespace zq
