// The tip effect of a loading bar and the segmented bar.

#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Layout.h"
#include "game/ui/LayoutBinding.h"
#include "game/ui/LoadingBarEx.h"
#include "unit/ui/WidgetWorld.h"

namespace zq {
namespace {

using test::WidgetWorld;

// A 300 by 20 bar with its effect node already attached under the tag that LoadingBarEx looks for.
// Both members have their initialisers run before the constructor body, so the child can be added
// there. The content adaptation is switched off so that the bar keeps the size given here, and the
// expected positions below are all fractions of that size.
struct Bar {
    std::shared_ptr<eng::LoadingBar> bar = eng::LoadingBar::create();
    eng::NodePtr effect = eng::Node::create();
    Bar() {
        bar->ignoreContentAdaptWithSize(false);
        bar->setContentSize({300, 20});
        bar->addChild(effect, 0, LoadingBarEx::kEffectTag);
    }
};

TEST(LoadingBarEx, TheEffectFollowsTheFillEdge) {
    // One percent and fill direction with the state expected of the effect node. The position is
    // in the bar's own coordinates.
    struct Case {
        float percent;
        eng::LoadingBarDirection direction;
        eng::Vec2 at;
        float scale;
        bool visible;
    };
    // With a width of 300, 10 percent puts the edge at x = 30 when filling from the left and at
    // 300 - 30 = 270 when filling from the right; y stays at half the height, 10. The scale is 0
    // at an empty bar, 0.5 at 10 percent and has reached 1 by 50. At 100 percent the effect is
    // placed at the end but hidden.
    const Case cases[] = {
        {10, eng::LoadingBarDirection::Left, {30, 10}, 0.5f, true},
        {10, eng::LoadingBarDirection::Right, {270, 10}, 0.5f, true},
        {0, eng::LoadingBarDirection::Left, {0, 10}, 0, true},
        {50, eng::LoadingBarDirection::Left, {150, 10}, 1, true},
        {100, eng::LoadingBarDirection::Left, {300, 10}, 1, false},
    };
    WidgetWorld w;
    for (const Case& c : cases) {
        // Each case gets a fresh bar, so neither the last placed percent nor an earlier extension
        // can carry over. Only the world is shared, which is why the bar is taken off the scene at
        // the end of the pass.
        Bar b;
        b.bar->setDirection(c.direction);
        b.bar->setPercent(c.percent);
        LoadingBarEx::extend(*b.bar);
        w.scene->addChild(b.bar);
        w.step(0.021);
        EXPECT_EQ(b.effect->getPosition(), c.at) << c.percent;
        EXPECT_FLOAT_EQ(b.effect->getScale(), c.scale) << c.percent;
        EXPECT_EQ(b.effect->isVisible(), c.visible) << c.percent;
        b.bar->removeFromParent();
    }
}

TEST(LoadingBarEx, WatchesWhileOnTheStageAndPlacesAgainOnEveryEntry) {
    WidgetWorld w;
    Bar b;
    b.bar->setPercent(40);
    LoadingBarEx::extend(*b.bar);
    // Extending the same bar twice must not stack a second behaviour; the child count right after
    // shows it.
    LoadingBarEx::extend(*b.bar);
    EXPECT_EQ(b.bar->getChildrenCount(), 2u) << "the effect and one behaviour";
    w.scene->addChild(b.bar);
    w.step(0.021);
    // 40 percent of 300 is 120.
    EXPECT_EQ(b.effect->getPositionX(), 120);

    // Moved by someone else: left alone while the percent stays.
    b.effect->setPositionX(5);
    w.wait(0.1);
    EXPECT_EQ(b.effect->getPositionX(), 5);
    b.bar->setPercent(60);
    w.wait(0.03);
    EXPECT_EQ(b.effect->getPositionX(), 180);

    // Off the stage nothing moves; back on, the same percent is placed again.
    b.bar->removeFromParent(false);
    // The percent changes while the bar is detached, so the new value can only show once the bar
    // is back on the scene: 70 percent of 300 is 210.
    b.bar->setPercent(70);
    b.effect->setPositionX(5);
    w.wait(0.1);
    EXPECT_EQ(b.effect->getPositionX(), 5);
    w.scene->addChild(b.bar);
    w.wait(0.03);
    EXPECT_EQ(b.effect->getPositionX(), 210);
    // The percent stays at 70 from here on, so the return from 5 to 210 can come from nothing but
    // the new entry to the stage.
    b.effect->setPositionX(5);
    b.bar->removeFromParent(false);
    w.scene->addChild(b.bar);
    w.wait(0.03);
    EXPECT_EQ(b.effect->getPositionX(), 210) << "placed again though the percent did not change";
}

TEST(LoadingBarEx, TheBindingExtendsBarsThatCarryAnEffect) {
    auto root = eng::Node::create();
    Bar with;
    auto without = eng::LoadingBar::create();
    root->addChild(with.bar);
    root->addChild(without);
    BoundChildren fields;
    // The walk over the tree adds the component to a bar that has a child with the effect tag. The
    // plain bar beside it guards against extending every loading bar.
    iterChild(fields, *root);
    EXPECT_NE(findComponent<LoadingBarEx>(*with.bar), nullptr);
    EXPECT_EQ(findComponent<LoadingBarEx>(*without), nullptr);
}

TEST(MoreLB, FillsItsSegmentsInOrder) {
    WidgetWorld w;
    auto node = eng::Node::create();
    node->setPosition(40, 40);
    w.scene->addChild(node);
    float x = 0;
    // Segments are children tagged 1, 2, 3 and so on, laid end to end. The widths differ on
    // purpose, 100, 50 and 150, so that an equal split of the percent among segments would fail
    // the cases below.
    for (int tag = 1; tag <= 3; ++tag) {
        const float width = tag == 1 ? 100 : tag == 2 ? 50 : 150;
        auto seg = eng::Layout::create();
        seg->setContentSize({width, 12});
        seg->setPosition(x, 0);
        node->addChild(seg, 0, tag);
        x += width;
    }
    node->addChild(eng::Layout::create(), 0, 5);  // past the first missing tag: not a segment
    std::string asked;
    // The effect node comes from the maker passed in, which receives the two names unchanged and
    // whose result becomes eff().
    MoreLB& bar =
        MoreLB::extend(*node, "ui_progress", "loop", [&](std::string_view name, std::string_view act) {
            asked = std::string(name) + "/" + std::string(act);
            return eng::Node::create();
        });
    EXPECT_EQ(asked, "ui_progress/loop");
    EXPECT_EQ(bar.allLen(), 300);
    ASSERT_NE(bar.eff(), nullptr);
    // Reads the live widths from the nodes, not from the bar's own records.
    auto widths = [&] {
        std::vector<float> out;
        for (int tag = 1; tag <= 3; ++tag) out.push_back(node->getChildByTag(tag)->getContentSize().width);
        return out;
    };
    struct Case {
        float per;
        std::vector<float> widths;
        eng::Vec2 effect;
    };
    // The percent is taken of the total length of 300 and spent segment by segment: 60 gives 180,
    // which fills 100 and 50 and leaves 30 for the third. Values outside 0 to 100 are held to the
    // nearer end. The case of 150 follows one that shrank every segment to 0, so the full widths
    // must be remembered and not read back from the nodes. The effect sits at the filled length,
    // at half the height of 12.
    const Case cases[] = {{50, {100, 50, 0}, {150, 6}},
                          {60, {100, 50, 30}, {180, 6}},
                          {0, {0, 0, 0}, {0, 6}},
                          {150, {100, 50, 150}, {300, 6}},
                          {-20, {0, 0, 0}, {0, 6}}};
    for (const Case& c : cases) {
        bar.setPer(c.per);
        EXPECT_EQ(widths(), c.widths) << c.per;
        EXPECT_EQ(bar.eff()->getPosition(), c.effect) << c.per;
        EXPECT_EQ(node->getChildByTag(3)->getContentSize().height, 12) << "heights never change";
    }

    // A node without segments has a total length of 0, and no maker is passed, so setting a
    // percent must cope with both an empty list and a missing effect.
    auto empty = eng::Node::create();
    MoreLB& none = MoreLB::extend(*empty);
    none.setPer(50);
    EXPECT_TRUE(none.barList().empty());
    EXPECT_EQ(none.eff(), nullptr);
}

}  // namespace
}  // namespace zq
