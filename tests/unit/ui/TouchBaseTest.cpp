// Raw touches and the tap-outside layer, through the engine's touch dispatcher.

#include <gtest/gtest.h>

#include "engine/ui/Layout.h"
#include "game/ui/TouchFuncs.h"
#include "game/ui/widget/TouchBase.h"
#include "unit/ui/WidgetWorld.h"

namespace zq {
namespace {

using test::WidgetWorld;

// The given point is the bottom-left corner, so a control at (100, 100) covers 100 to 200 on both
// axes. The tap points further down are chosen against these boxes.
std::shared_ptr<eng::Layout> control(WidgetWorld& w, eng::Vec2 at) {
    auto c = eng::Layout::create();
    c->setContentSize({100, 100});
    c->setPosition(at);
    w.scene->addChild(c);
    return c;
}

TEST(TouchBase, ClaimsWhatItsBeganSaysAndSwallowsOnlyWhenAsked) {
    WidgetWorld w;
    // Behind it, a listener that counts what reaches it.
    auto behind = eng::Node::create();
    w.scene->addChild(behind);
    int behindSeen = 0;
    auto listener = eng::TouchListener::create();
    // The comma expression counts the touch and then claims it, so the count grows once for each
    // press that gets past the node in front.
    listener->onTouchBegan = [&](const eng::Touch&) { return ++behindSeen, true; };
    behind->addEventListener(listener);

    auto node = TouchBase::create();
    w.scene->addChild(node);
    std::vector<std::string> seen;
    node->onEnded = [&](TouchBase&, const eng::Touch&) { seen.push_back("ended"); };
    node->onCancelled = [&](TouchBase&, const eng::Touch&) { seen.push_back("cancelled"); };
    auto& d = w.director.getEventDispatcher();
    // The tap brings one press and one end, and the cancelled touch another press, which makes the
    // 2 seen behind.
    d.injectTap({5, 5});
    d.injectTouchBegan(1, {600, 900});
    d.injectTouchCancelled(1, {600, 900});
    EXPECT_EQ(seen, (std::vector<std::string>{"ended", "cancelled"})) << "no onBegan: every touch is claimed";
    EXPECT_EQ(behindSeen, 2) << "not swallowing";

    node->setSwallowTouches(true);
    // The swallowed tap still reaches the node itself, so seen grows to 3 while behindSeen stays
    // at 2.
    d.injectTap({5, 5});
    EXPECT_EQ(behindSeen, 2);
    node->setTouchUse(false);
    EXPECT_EQ(node->getListener(), nullptr);
    d.injectTap({5, 5});
    EXPECT_EQ(seen.size(), 3u) << "touch off";
    // Of the 4 presses counted behind, two came before swallowing, one while the node's touch was
    // off and one now. Code that needs swallowing has to ask for it again after switching touch
    // back on.
    node->setTouchUse(true);
    d.injectTap({5, 5});
    EXPECT_EQ(behindSeen, 4) << "a listener made again does not swallow";
    EXPECT_EQ(seen.size(), 4u);

    // onBegan decides; an unclaimed touch sends nothing more.
    node->onBegan = [](TouchBase&, const eng::Touch& t) { return t.getLocation().x < 100; };
    d.injectTap({500, 5});
    EXPECT_EQ(seen.size(), 4u);
    node->exitTouch();
    EXPECT_EQ(node->getListener(), nullptr);
}

TEST(outAreaTouch, FiresOnceForTouchesOutsideVisibleControlsAndNeverClaims) {
    WidgetWorld w;
    auto hit = control(w, {100, 100});
    auto missed = control(w, {400, 100});
    auto hidden = control(w, {400, 400});
    hidden->setVisible(false);
    // A button under the tap must still get it.
    auto button = control(w, {90, 90});
    // The button spans 90 to 290, so the tap at (150, 150) lies on it as well as inside hit.
    button->setContentSize({200, 200});
    int clicks = 0;
    touch(
        button.get(), [&](eng::Widget&, eng::TouchEventType, bool) { ++clicks; }, {}, TouchEnv{});

    auto layer = outAreaTouch::create();
    // The high z order puts the layer in front of the controls, so a layer that claimed the touch
    // could keep it from the button.
    w.scene->addChild(layer, 200);
    EXPECT_EQ(layer->getListener(), nullptr) << "a new layer has nothing and no touch";

    std::vector<std::string> fired;
    // The label is captured by value because the callback runs long after note has returned; fired
    // is shared by reference.
    auto note = [&](std::string what) {
        return
            [&fired, what](eng::Node* c, const eng::Touch&) { fired.push_back(what + (c ? "" : " (none)")); };
    };
    EXPECT_EQ(layer->addOutAreaListener(hit.get(), note("hit")), 1u);
    EXPECT_NE(layer->getListener(), nullptr);
    EXPECT_EQ(layer->addOutAreaListener(missed.get(), note("missed")), 2u);
    EXPECT_EQ(layer->addOutAreaListener(hidden.get(), note("hidden")), 3u);
    EXPECT_EQ(layer->addOutAreaListener(nullptr, note("any")), 4u);
    layer->addOutAreaListener(nullptr, nullptr);  // no callback: nothing

    // The point is inside hit and outside missed, while hidden is skipped for being invisible. An
    // entry without a control has no inside, so it fires with a null node.
    w.director.getEventDispatcher().injectTap({150, 150});
    EXPECT_EQ(fired, (std::vector<std::string>{"missed", "any (none)"}));
    EXPECT_EQ(clicks, 1) << "the layer claims nothing";
    // The entries for hit and hidden go too, although they did not fire: one touch empties the
    // whole list, and the empty layer drops its listener.
    EXPECT_EQ(layer->size(), 0u);
    EXPECT_EQ(layer->getListener(), nullptr);
    w.director.getEventDispatcher().injectTap({600, 600});
    EXPECT_EQ(fired.size(), 2u) << "each registration fires at most once";

    // The edge of a control counts as inside.
    fired.clear();
    layer->addOutAreaListener(hit.get(), note("hit"));
    w.director.getEventDispatcher().injectTap({200, 200});
    EXPECT_TRUE(fired.empty());

    // A callback that registers again: the new entry meets the same touch, then goes with the rest.
    fired.clear();
    // Registering from inside a callback makes the list grow while it is being walked, so the walk
    // has to cope with that.
    layer->addOutAreaListener(nullptr, [&](eng::Node*, const eng::Touch&) {
        fired.push_back("first");
        layer->addOutAreaListener(missed.get(), note("added"));
    });
    w.director.getEventDispatcher().injectTap({150, 150});
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "added"}));
    EXPECT_EQ(layer->size(), 0u);

    // removeByIndex hands back the entry; later ones move down.
    layer->addOutAreaListener(hit.get(), note("a"));
    layer->addOutAreaListener(missed.get(), note("b"));
    // Indexes start at 1: removing 1 takes "a", "b" becomes 1, and index 2 then finds nothing.
    std::optional<outAreaTouch::Entry> removed = layer->removeByIndex(1);
    ASSERT_TRUE(removed);
    EXPECT_FALSE(layer->removeByIndex(2));
    EXPECT_EQ(layer->size(), 1u);
    fired.clear();
    w.director.getEventDispatcher().injectTap({150, 150});
    EXPECT_EQ(fired, std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace zq
