/*
 * Injects touches and keys into a running scene and checks which listeners hear them and in what
 * order. A touch goes from the front node to the back; a listener that claims it at began gets its
 * later phases, and one that also swallows it hides it from those behind. The tests log each
 * callback as text and compare the whole log, so an extra call fails too. Further cases cover
 * fixed priorities, removal, the touch limit and a scene switch with a finger still down.
 */
#include "engine/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"

namespace eng {
namespace {

// The listeners made here keep a pointer to the stage and write to its log, so the stage must stay
// where it is while touches are injected.
struct TouchStage {
    Director director;
    ScenePtr scene = Scene::create();
    std::vector<std::string> log;
    TouchStage() { director.runWithScene(scene); }
    EventDispatcher& events() { return director.getEventDispatcher(); }

    // A node with a listener that logs "name:phase" and claims when `claims`.
    std::shared_ptr<TouchListener> listen(Node& node, bool claims, bool swallows) {
        auto l = TouchListener::create();
        // The name is copied now, so a node must be named before it is passed in; later renaming
        // does not reach the log.
        std::string name = node.getName();
        l->onTouchBegan = [this, name, claims](const Touch&) {
            log.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](const Touch&) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](const Touch&) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](const Touch&) { log.push_back(name + ":cancelled"); };
        l->setSwallowTouches(swallows);
        node.addEventListener(l);
        return l;
    }
    NodePtr add(Node& parent, const std::string& name, int z = 0) {
        auto n = Node::create();
        n->setName(name);
        parent.addChild(n, z);
        return n;
    }
};

TEST(EventDispatcher, SwallowingListenerOnTopHidesTheTouchFromBelow) {
    struct Case {
        const char* name;
        bool topSwallows;
        bool topClaims;
        std::vector<std::string> expected;
    };
    // Swallowing counts only together with a claim. In the last case the top listener refuses at
    // began, so the touch goes on to the node below and the top one hears no more of it.
    const Case cases[] = {
        {"Swallowing", true, true, {"top:began", "top:moved", "top:ended"}},
        {"NotSwallowing",
         false,
         true,
         {"top:began", "below:began", "top:moved", "below:moved", "top:ended", "below:ended"}},
        {"SwallowingButNotClaiming", true, false, {"top:began", "below:began", "below:moved", "below:ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TouchStage s;
        auto below = s.add(*s.scene, "below");
        auto top = s.add(*s.scene, "top", 1);
        s.listen(*below, true, false);
        s.listen(*top, c.topClaims, c.topSwallows);
        s.events().injectTouchBegan(0, {10, 10});
        s.events().injectTouchMoved(0, {12, 10});
        s.events().injectTouchEnded(0, {12, 10});
        EXPECT_EQ(s.log, c.expected);
    }
}

TEST(EventDispatcher, DrawOrderDecidesWhoIsInFront) {
    TouchStage s;
    auto panel = s.add(*s.scene, "panel", 5);
    auto behind = s.add(*panel, "behindParent", -1);
    auto button = s.add(*panel, "button");
    auto late = s.add(*s.scene, "late", 5);
    auto lifted = s.add(*s.scene, "lifted", 0);
    // A global z of 1 beats the tree order, so this node comes first although its local z of 0 is
    // below the panel's 5.
    lifted->setGlobalZOrder(1);
    for (Node* n : {panel.get(), behind.get(), button.get(), late.get(), lifted.get()})
        s.listen(*n, false, false);
    s.events().injectTouchBegan(0, {0, 0});
    // late has the panel's z but was added after it, so it is in front. Of the panel's children, z
    // 0 draws over the panel and z -1 behind it. No listener claims the touch, so it passes
    // through all five.
    EXPECT_EQ(s.log, (std::vector<std::string>{"lifted:began", "late:began", "button:began", "panel:began",
                                               "behindParent:began"}));
}

TEST(EventDispatcher, InvisibleOrDetachedNodesGetNothing) {
    TouchStage s;
    auto hidden = s.add(*s.scene, "hidden");
    hidden->setVisible(false);
    auto parent = s.add(*s.scene, "parent");
    parent->setVisible(false);
    auto inHiddenParent = s.add(*parent, "inHiddenParent");
    auto detached = Node::create();
    detached->setName("detached");
    auto disabled = s.add(*s.scene, "disabled");
    // These listeners would claim the touch, so an empty log means none was even asked.
    // inHiddenParent is itself visible and is left out only because of its parent.
    for (Node* n : {hidden.get(), inHiddenParent.get(), detached.get()}) s.listen(*n, true, false);
    s.listen(*disabled, true, false)->setEnabled(false);
    s.events().injectTap({1, 1});
    EXPECT_TRUE(s.log.empty());
}

TEST(EventDispatcher, FixedPrioritiesAroundTheSceneGraph) {
    TouchStage s;
    auto node = s.add(*s.scene, "node");
    s.listen(*node, false, false);
    auto make = [&](const std::string& name) {
        auto l = TouchListener::create();
        l->onTouchBegan = [&s, name](const Touch&) {
            s.log.push_back(name);
            return false;
        };
        return l;
    };
    // Added out of order on purpose for the check: negative priorities run before the scene's
    // nodes, lowest first, and positive ones after them. All return false, so the touch gets to
    // the end.
    s.events().addEventListenerWithFixedPriority(make("after"), 10);
    s.events().addEventListenerWithFixedPriority(make("first"), -10);
    s.events().addEventListenerWithFixedPriority(make("second"), -1);
    s.events().injectTouchBegan(0, {0, 0});
    EXPECT_EQ(s.log, (std::vector<std::string>{"first", "second", "node:began", "after"}));
}

TEST(EventDispatcher, ClaimedTouchFollowsItsListenerOnly) {
    TouchStage s;
    auto a = s.add(*s.scene, "a");
    s.listen(*a, true, true);
    s.events().injectTouchBegan(1, {0, 0});
    // b lies in front and would swallow, but the owner of a touch is settled at began, so the move
    // and the end still go to a.
    auto b = s.add(*s.scene, "b", 9);  // appears on top after the touch began
    s.listen(*b, true, true);
    s.events().injectTouchMoved(1, {5, 0});
    s.events().injectTouchEnded(1, {5, 0});
    EXPECT_EQ(s.log, (std::vector<std::string>{"a:began", "a:moved", "a:ended"}));
}

TEST(EventDispatcher, ListenerRemovedMidTouchGetsNoMore) {
    TouchStage s;
    auto a = s.add(*s.scene, "a");
    s.listen(*a, true, false);
    s.events().injectTouchBegan(0, {0, 0});
    // The test still holds the node, so the silence comes from its leaving the scene and not from
    // its destruction. No cancelled call is made either.
    a->removeFromParent();
    s.events().injectTouchEnded(0, {0, 0});
    EXPECT_EQ(s.log, (std::vector<std::string>{"a:began"}));
}

TEST(EventDispatcher, TouchCountIsCapped) {
    TouchStage s;
    auto a = s.add(*s.scene, "a");
    s.listen(*a, true, false);
    s.events().setMaxTouches(1);
    s.events().injectTouchBegan(0, {0, 0});
    // With the limit at 1 the second finger is dropped at began. Its end must be ignored too, and
    // must not finish the touch of finger 0.
    s.events().injectTouchBegan(1, {0, 0});
    s.events().injectTouchEnded(1, {0, 0});
    s.events().injectTouchEnded(0, {0, 0});
    EXPECT_EQ(s.log, (std::vector<std::string>{"a:began", "a:ended"}));
}

TEST(EventDispatcher, TouchPointsAreReportedInWorldAndView) {
    TouchStage s;
    auto a = s.add(*s.scene, "a");
    Touch seen;
    auto l = TouchListener::create();
    // No onTouchBegan is set, yet the moves arrive: a listener without that callback counts as
    // claiming the touch.
    l->onTouchMoved = [&](const Touch& t) { seen = t; };
    a->addEventListener(l);
    s.events().injectTouchBegan(3, {100, 200});
    s.events().injectTouchMoved(3, {110, 190});
    EXPECT_EQ(seen.id, 3);
    EXPECT_EQ(seen.getStartLocation(), (Vec2{100, 200}));
    // After a single move the previous point is still the starting one.
    EXPECT_EQ(seen.getPreviousLocation(), (Vec2{100, 200}));
    EXPECT_EQ(seen.getLocation(), (Vec2{110, 190}));
    // The view counts y from the top of the 1280 high window, so world y 190 reads as 1090.
    EXPECT_EQ(seen.getLocationInView(), (Vec2{110, 1280 - 190}));
}

TEST(EventDispatcher, KeyReleaseReachesEveryListener) {
    TouchStage s;
    std::vector<std::string> keys;
    auto keyNode = s.add(*s.scene, "_KeyBoardNode_scene");
    auto other = s.add(*s.scene, "other");
    for (Node* n : {keyNode.get(), other.get()}) {
        auto l = KeyListener::create();
        std::string name = n->getName();
        // Key callbacks return nothing, so no listener can keep a key from the next. The node
        // added later is asked first, as with touches.
        l->onKeyReleased = [&keys, name](KeyCode k) {
            keys.push_back(name + ":" + std::to_string(static_cast<int>(k)));
        };
        n->addEventListener(l);
    }
    // Without a second argument the key counts as released.
    s.events().injectKey(KeyCode::Back);
    s.events().injectKey(KeyCode::F2, true);  // a press: nobody listens for presses
    EXPECT_EQ(keys, (std::vector<std::string>{"other:1", "_KeyBoardNode_scene:1"}));
}

TEST(EventDispatcher, SceneSwitchCancelsFingersDown) {
    TouchStage s;
    auto a = s.add(*s.scene, "a");
    s.listen(*a, true, false);
    s.events().injectTouchBegan(0, {0, 0});
    s.director.replaceScene(Scene::create());
    // The switch waits for this step, and only then is the finger cancelled. Unlike a node removed
    // mid-touch, the old scene's listener is told, and no touch stays active for the new scene.
    s.director.step(0);
    EXPECT_EQ(s.log, (std::vector<std::string>{"a:began", "a:cancelled"}));
    EXPECT_EQ(s.events().activeTouchCount(), 0u);
}

}  // namespace
}  // namespace eng
