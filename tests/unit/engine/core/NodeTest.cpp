/*
 * Checks the scene tree: child order, lookups, enter and exit events, timers, actions, coordinate
 * conversion, inherited colour, cloning and percentage layout. Tests that depend on running state
 * create a Director and run a Scene first, because nodes enter only when they join a running tree.
 * Time moves only through explicit director.step calls, which makes timer and action results
 * exact. The others build small detached trees and read the result directly.
 */
#include "engine/core/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"

namespace eng {
namespace {

NodePtr named(const std::string& name) {
    auto n = Node::create();
    n->setName(name);
    return n;
}

// Records every node event of the nodes it is attached to, as "name:event".
struct EventLog {
    std::vector<std::string> lines;
    void watch(Node& n) {
        // The handler captures this, so the log must outlive any node that can still send events.
        n.setNodeEventHandler([this](Node& node, NodeEvent e) {
            // Indexed by the numeric value of NodeEvent, so these names must stay in the order of
            // the enumerators.
            static const char* names[] = {"enter", "enterDone", "exitStart", "exit", "cleanup"};
            lines.push_back(node.getName() + ":" + names[static_cast<int>(e)]);
        });
    }
};

TEST(Node, ChildrenAreOrderedByLocalZThenInsertion) {
    auto parent = Node::create();
    // Sorted by z, then by insertion: b and e at -1, d at 0, a and c at 1, which reads "bedac".
    for (auto [name, z] : {std::pair{"a", 1}, {"b", -1}, {"c", 1}, {"d", 0}, {"e", -1}}) parent->addChild(named(name), z);
    auto order = [&] {
        std::string s;
        for (auto& c : parent->getChildren()) s += c->getName();
        return s;
    };
    EXPECT_EQ(order(), "bedac");
    // A new z does not count as a new insertion. a was added before b and e, so it goes in front
    // of them; if it were renumbered, the order would be "beadc".
    parent->getChildByName("a")->setLocalZOrder(-1);
    EXPECT_EQ(order(), "abedc") << "a keeps its first insertion among the z -1 children";
}

// Each refused call returns false and leaves the tree as it was. A node has to leave its old
// parent before another can take it, and the check for ancestors keeps the tree free of loops,
// which recursive walks and shared ownership could not survive.
TEST(Node, AddChildRefusesCyclesAndSecondParents) {
    auto a = named("a"), b = named("b"), other = Node::create();
    ASSERT_TRUE(a->addChild(b));
    EXPECT_FALSE(b->addChild(a)) << "an ancestor cannot become a child";
    EXPECT_FALSE(a->addChild(a));
    EXPECT_FALSE(other->addChild(b)) << "b already has a parent";
    EXPECT_FALSE(a->addChild(nullptr));
}

TEST(Node, LookupsQuietAndLoud) {
    auto root = named("panel");
    auto top = named("top");
    auto deep = named("btnClose");
    top->addChild(deep);
    root->addChild(top);
    auto later = named("btnClose");
    root->addChild(later);

    EXPECT_EQ(root->getChildByName("top"), top.get());
    EXPECT_EQ(root->getChildByName("btnClose"), later.get()) << "direct children only";
    EXPECT_EQ(root->findChildByName("btnClose"), deep.get()) << "depth first: top's subtree comes before later siblings";
    EXPECT_EQ(root->getChildByPath("top/btnClose"), deep.get());
    EXPECT_EQ(root->getChildByPath("top/missing"), nullptr);
    EXPECT_EQ(root->getChildByName("missing"), nullptr);

    // requireChild takes a path as getChildByPath does, but returns a result that carries either
    // the node or an error text. The text names both the node that was searched and the child that
    // was wanted.
    auto hit = root->requireChild("top/btnClose");
    EXPECT_EQ(hit.node, deep.get());
    auto miss = root->requireChild("lblTitle");
    EXPECT_FALSE(miss);
    EXPECT_EQ(miss.error, "node \"panel\" has no child \"lblTitle\"");
}

TEST(Node, LifecycleOrderOnAttachAndDetach) {
    Director director;
    auto scene = Scene::create();
    // The scene has to be running before the panel joins it, otherwise addChild would send no
    // enter events.
    director.runWithScene(scene);

    EventLog log;
    auto panel = named("panel");
    auto child = named("child");
    panel->addChild(child);
    log.watch(*panel);
    log.watch(*child);

    scene->addChild(panel);
    // Each phase goes through the whole subtree, parent first, before the next one begins. By the
    // time any enterDone arrives, every node of the subtree has already entered.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"panel:enter", "child:enter", "panel:enterDone", "child:enterDone"}));
    EXPECT_TRUE(child->isRunning());

    log.lines.clear();
    // Passing true adds the cleanup phase, which comes as a third walk after both exit phases.
    panel->removeFromParent(true);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"panel:exitStart", "child:exitStart", "panel:exit", "child:exit",
                                                   "panel:cleanup", "child:cleanup"}));
    EXPECT_FALSE(child->isRunning());
}

// A hook that removes a later sibling while its parent enters: the walk holds the children it started
// with, so the removed one is neither freed under it nor entered, on either side of the few children it
// holds without a new list.
TEST(Node, AnEnterHookThatRemovesASiblingSkipsItAndKeepsItAliveThroughTheWalk) {
    for (int count : {3, 8, 9, 12}) {
        EventLog log;  // outlives the director, whose end still reports exits
        Director director;
        auto scene = Scene::create();
        director.runWithScene(scene);
        auto panel = named("panel");
        // Weak references, so that the panel is the only owner of its children and the check for
        // the freed child below means something.
        std::vector<std::weak_ptr<Node>> kids;
        for (int i = 0; i < count; ++i) {
            auto c = named("c" + std::to_string(i));
            log.watch(*c);
            panel->addChild(c);
            kids.push_back(c);
        }
        // A plain pointer, because a shared one held by a child's handler would form a cycle: the
        // panel owns the child, the child owns the handler, and the handler would own the panel.
        Node* parent = panel.get();
        std::weak_ptr<Node> last = kids.back();
        // This takes the place of the handler that log.watch put on the first child, so it has to
        // record the enter line itself or c0 would be absent from the list.
        panel->getChildren().front()->setNodeEventHandler([&log, parent, last](Node& node, NodeEvent e) {
            if (e != NodeEvent::Enter) return;
            log.lines.push_back(node.getName() + ":enter");
            if (auto l = last.lock()) parent->removeChild(l.get(), true);
        });
        scene->addChild(panel);
        std::vector<std::string> entered;
        for (const auto& line : log.lines)
            if (line.ends_with(":enter")) entered.push_back(line);
        std::vector<std::string> expected;
        // Stops one short of the last child, which was removed before its turn: with three
        // children only c0 and c1 are expected.
        for (int i = 0; i + 1 < count; ++i) expected.push_back("c" + std::to_string(i) + ":enter");
        EXPECT_EQ(entered, expected) << count << " children";
        EXPECT_TRUE(last.expired()) << count << " children: the removed child is freed once the walk ends";
        EXPECT_EQ(panel->getChildrenCount(), static_cast<size_t>(count - 1));
        for (const auto& c : panel->getChildren()) EXPECT_TRUE(c->isRunning()) << c->getName();
    }
}

TEST(Node, TimersDieWithTheNodeAndStartWhenItEnters) {
    Director director;
    auto scene = Scene::create();
    director.runWithScene(scene);

    auto node = Node::create();
    int early = 0, late = 0;
    node->scheduleOnce([&](float) { ++early; }, 0.5f);  // made before the node runs
    director.step(1);
    EXPECT_EQ(early, 0) << "not running yet";
    // The delay starts to count only here. The full second stepped before did not use up any of
    // the 0.5 s, so the timer needs another half second after the node enters.
    scene->addChild(node);
    director.step(0.5);
    EXPECT_EQ(early, 1);

    node->schedule([&](float) { ++late; }, {.interval = 0.1f});
    director.step(0.1);
    EXPECT_EQ(late, 1);
    node->removeFromParent(false);  // exit without cleanup still clears timers
    director.step(1);
    EXPECT_EQ(late, 1);
    scene->addChild(node);
    director.step(1);
    EXPECT_EQ(late, 1) << "timers do not come back when the node enters again";
    // An empty scheduler shows that the entries were removed on exit, not merely paused.
    EXPECT_EQ(director.getScheduler().size(), 0u);
}

TEST(Node, TimerOfAFreedNodeNeverFires) {
    Director director;
    auto scene = Scene::create();
    director.runWithScene(scene);
    int hits = 0;
    {
        auto node = Node::create();
        scene->addChild(node);
        node->scheduleOnce([&](float) { ++hits; }, 0.1f);
        // The scene gives up its reference here and the local one ends with the block, so the node
        // is gone before the step. The callback touches only hits, which is still alive, so a
        // wrong call would be counted and not crash.
        node->removeFromParent();
    }
    director.step(1);
    EXPECT_EQ(hits, 0);
}

TEST(Node, ActionsPauseOffSceneAndStopOnCleanup) {
    Director director;
    auto scene = Scene::create();
    director.runWithScene(scene);
    auto node = Node::create();
    // Started before the node is in the scene; the action waits and begins to move the node once
    // it runs. Half of the one second gives half of the 100 points.
    node->runAction(MoveBy::create(1, {100, 0}));
    scene->addChild(node);
    director.step(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);

    node->removeFromParent(false);
    director.step(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50) << "paused while detached";
    scene->addChild(node);
    director.step(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);

    node->runAction(MoveBy::create(1, {100, 0}));
    // Removal with cleanup drops the action for good, whereas the removal with false above kept it
    // with its remaining half second.
    node->removeFromParent(true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST(Node, SpaceConversionsRoundTrip) {
    auto parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({50, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    child->setRotation(90);
    parent->addChild(child);

    // The corner lies at (-25, -10) from the anchor. A clockwise quarter turn makes that (-10,
    // 25), the child's position moves it to (0, 35), and the parent's scale and position bring it
    // to (100, 270).
    Vec2 w = child->convertToWorldSpace({0, 0});
    // The lower-left corner: anchor at (25, 10), rotated a quarter turn clockwise, scaled by 2.
    EXPECT_NEAR(w.x, 100 + 2 * (10 - 10), 1e-4);
    EXPECT_NEAR(w.y, 200 + 2 * (10 + 25), 1e-4);
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    // The box is given in the parent's space, so the scale of 2 does not appear in it. The quarter
    // turn swaps 50 by 20 into 20 by 50, and the centred anchor puts its middle at the child's x
    // of 10.
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20, 1e-4);
    EXPECT_NEAR(box.size.height, 50, 1e-4);
    EXPECT_NEAR(box.midX(), 10, 1e-4);
}

TEST(Node, APointDrawnOnATiltedNodeConvertsBackToWhereItIsOnThatNode) {
    // A board turned back about the horizontal axis, and a card on it turned up again: what the screen
    // shows at a point of either is found there by a touch at that point.
    auto board = Node::create();
    board->setContentSize({720, 3000});
    board->setPosition(0, -125);
    board->setRotation3D({-35, 0, 0});
    auto card = Node::create();
    card->setContentSize({150, 150});
    card->setAnchorPoint({0.5f, 0.5f});
    card->setPosition(360, 900);
    card->setRotation3D({45, 0, 0});
    board->addChild(card);
    for (Node* n : {board.get(), card.get()}) {
        // The last point lies far outside the 150 by 150 card. The conversion works on the node's
        // whole plane, so it must come back correctly there too.
        for (Vec2 local : {Vec2{0, 0}, Vec2{75, 75}, Vec2{150, 20}, Vec2{700, 2900}}) {
            const Vec2 onScreen = n->convertToWorldSpace(local);
            const Vec2 back = n->convertToNodeSpace(onScreen);
            EXPECT_NEAR(back.x, local.x, 0.25) << n->getContentSize().height << " " << local.x << "," << local.y;
            EXPECT_NEAR(back.y, local.y, 0.25) << n->getContentSize().height << " " << local.x << "," << local.y;
        }
    }
    // The tilt shortens the board on screen: its top stands lower than 3000 points above its foot.
    EXPECT_LT(board->convertToWorldSpace({0, 3000}).y, 3000 - 125 - 100);
}

TEST(Node, CascadeOpacityAndColour) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128) << "no cascade by default";
    parent->setCascadeOpacityEnabled(true);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, stored as
    // 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setColor({255, 0, 128});
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
}

TEST(Node, GreyTreeSkipsIgnoredSubtrees) {
    auto cell = named("cell");
    auto plus = named("imgPlus");
    auto underPlus = named("underPlus");
    auto head = named("imgHead");
    plus->addChild(underPlus);
    cell->addChild(plus);
    cell->addChild(head);
    // Names in the list cut off the whole branch: underPlus is not listed itself, yet it stays as
    // it was because its parent is.
    std::vector<std::string> ignore{"imgPlus"};
    cell->setGreyTree(true, ignore);
    EXPECT_TRUE(cell->isGrey());
    EXPECT_TRUE(head->isGrey());
    EXPECT_FALSE(plus->isGrey());
    EXPECT_FALSE(underPlus->isGrey());
}

TEST(Node, CloneCopiesTheSubtreeButNotRunningState) {
    auto item = named("item");
    item->setTag(7);
    item->setPosition(3, 4);
    item->setCustomProperty("spine:ui.431101");
    item->setPercentLayout({.x = 0.5f});
    auto label = named("lbl");
    label->setVisible(false);
    item->addChild(label, 3);
    item->runAction(Delay::create(1));

    NodePtr copy = item->clone();
    EXPECT_NE(copy.get(), item.get());
    EXPECT_EQ(copy->getName(), "item");
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getPosition(), (Vec2{3, 4}));
    EXPECT_EQ(copy->getCustomProperty(), "spine:ui.431101");
    ASSERT_NE(copy->getPercentLayout(), nullptr);
    // Dereferenced twice: the layout comes as a pointer, null when a node has none, and x is an
    // optional within it.
    EXPECT_EQ(*copy->getPercentLayout()->x, 0.5f);
    Node* lbl = copy->getChildByName("lbl");
    ASSERT_NE(lbl, nullptr);
    EXPECT_NE(lbl, label.get());
    EXPECT_FALSE(lbl->isVisible());
    EXPECT_EQ(lbl->getLocalZOrder(), 3);
    EXPECT_EQ(copy->getNumberOfRunningActions(), 0u);
}

TEST(Node, PercentLayoutFollowsTheParent) {
    auto parent = Node::create();
    parent->setContentSize({720, 1280});
    auto bar = Node::create();
    // No height percentage is given, so the height of 90 set below is kept, while the width of 0
    // is replaced by the parent's 720. Joining the parent is enough to apply the percentages;
    // after a later resize the test calls doLayout.
    bar->setPercentLayout({.x = 0.5f, .y = 1.0f, .width = 1.0f});
    bar->setContentSize({0, 90});
    parent->addChild(bar);
    EXPECT_EQ(bar->getPosition(), (Vec2{360, 1280}));
    EXPECT_EQ(bar->getContentSize(), (Size{720, 90}));
    parent->setContentSize({720, 1560});
    parent->doLayout();
    EXPECT_EQ(bar->getPosition(), (Vec2{360, 1560}));
}

}  // namespace
}  // namespace eng
