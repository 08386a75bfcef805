// Screen adaptation: which phones lose the notch bands, the usable size, and the three bands of a panel.

#include <gtest/gtest.h>

#include "game/ui/AdaptCommon.h"

namespace zq {
namespace {

// The height lost is a flat 90 units on a match of platform and frame width together: 1559 - 90 =
// 1469, and 1280 - 90 = 1190. The cases pair a listed width with another platform, and the right
// platform with an unlisted width, so neither condition can be dropped unnoticed.
TEST(ScreenAdapt, OnlyTheThreeIPhoneFrameWidthsLoseTheBands) {
    struct Case {
        TargetPlatform platform;
        double frameWidth;
        double visibleHeight;
        double usable;
    };
    const Case cases[] = {
        {TargetPlatform::IPhone, 1125, 1559, 1469},  // a 1125 x 2436 frame
        {TargetPlatform::IPhone, 1242, 1280, 1190},  // whatever its height: lists then grow by -90
        {TargetPlatform::IPhone, 828, 1559, 1469},   {TargetPlatform::IPhone, 1170, 1559, 1559},
        {TargetPlatform::Android, 1125, 1559, 1559},  // a notched Android phone keeps the full height
        {TargetPlatform::Linux, 1242, 1280, 1280},
    };
    for (const Case& c : cases) {
        Define define;
        define.visibleSize = {720, c.visibleHeight};
        resetAdaptSize(define, c.platform, c.frameWidth);
        EXPECT_EQ(define.adaptSize.width, 720) << c.frameWidth;
        EXPECT_EQ(define.adaptSize.height, c.usable) << c.frameWidth;
        // Only adaptSize shrinks; getVisibleSize must go on reporting the full height, because
        // adaptLayer places the outer bands against it.
        EXPECT_EQ(getVisibleSize(define).height, c.visibleHeight);
    }
    Define tall;
    tall.visibleSize = {720, 1280};
    resetAdaptSize(tall, TargetPlatform::IPhone, 1242);
    // The extra height may go below zero: 1190 usable units out of 1280 give -90, and clamping it
    // at 0 would change the list heights.
    EXPECT_EQ(tall.extraHeight(), -90);
}

// Three panels of 720 x 100 under the field names that adaptLayer looks up, each anchored on the
// edge or middle it is placed by. The nodes have no scene, so all positions are in one plain
// coordinate space.
struct Bands {
    eng::NodePtr top = eng::Node::create(), center = eng::Node::create(), bottom = eng::Node::create();
    eng::NodePtr content = eng::Node::create();
    BoundChildren fields;
    Bands() {
        for (auto* n : {&top, &center, &bottom}) (*n)->setContentSize({720, 100});
        top->setAnchorPoint({0.5f, 1});
        center->setAnchorPoint({0.5f, 0.5f});
        bottom->setAnchorPoint({0.5f, 0});
        top->setPosition(360, 1280);
        // The centre's content follows its size by the layout's percentages.
        content->setPercentLayout({.y = 1.0f});
        // With a percentage of 1.0 the content's y equals its parent's height, so it reveals
        // whether the layout was run again after the centre was resized.
        center->addChild(content);
        fields.set("pnlAdaptTop", top);
        fields.set("pnlAdaptCenter", center);
        fields.set("pnlAdaptBottom", bottom);
    }
    // An edge depends on the anchor as well as the position: the top band starts at y 1280 with
    // anchor 1 and height 100, so its lower edge is 1180.
    static float lower(const eng::NodePtr& n) {
        return n->getPositionY() - n->getAnchorPoint().y * n->getContentSize().height;
    }
    static float upper(const eng::NodePtr& n) { return lower(n) + n->getContentSize().height; }
};

TEST(ScreenAdapt, TheBandsOfANotchedPhoneLeaveTheCentreBetween30AndTheTopLess60) {
    Define define;
    define.visibleSize = {720, 1559};
    resetAdaptSize(define, TargetPlatform::IPhone, 1125);
    Bands b;
    // The centre becomes 1559 - 30 - 60 = 1469 high. The outer bands fill the rest plus one unit
    // of overlap each, 61 at the top and 31 at the bottom, so no seam shows between them.
    adaptLayer(b.fields, define, true);
    EXPECT_FLOAT_EQ(Bands::lower(b.center), 30);
    EXPECT_FLOAT_EQ(Bands::upper(b.center), 1499);
    EXPECT_FLOAT_EQ(Bands::lower(b.top), 1498) << "one unit over the centre";
    EXPECT_FLOAT_EQ(Bands::upper(b.top), 1559);
    EXPECT_FLOAT_EQ(Bands::lower(b.bottom), 0);
    EXPECT_FLOAT_EQ(Bands::upper(b.bottom), 31);
    EXPECT_FLOAT_EQ(b.center->getContentSize().width, 720);
    EXPECT_FLOAT_EQ(b.top->getPositionX(), 360) << "horizontal places stay";
    EXPECT_FLOAT_EQ(b.content->getPositionY(), 1469) << "the centre's children are laid out again";
}

TEST(ScreenAdapt, ElsewhereOrWithoutAllThreeBandsNothingMoves) {
    Define define;
    define.visibleSize = define.adaptSize = {720, 1559};
    Bands plain;
    adaptLayer(plain.fields, define, false);
    EXPECT_FLOAT_EQ(plain.center->getContentSize().height, 100);

    // Here the flag is true but the bottom band is absent. The two bands present must stay
    // untouched as well, since a half-adapted panel would be worse than an unadapted one.
    Bands two;
    BoundChildren partial;
    partial.set("pnlAdaptTop", two.top);
    partial.set("pnlAdaptCenter", two.center);
    std::vector<std::string> lines;
    adaptLayer(partial, define, true,
               LogHook{[&](LogHook::Level, std::string_view l) { lines.emplace_back(l); }});
    EXPECT_FLOAT_EQ(two.center->getContentSize().height, 100);
    EXPECT_FLOAT_EQ(two.top->getPositionY(), 1280);
    EXPECT_EQ(lines.size(), 1u) << "a debug line names what is missing";
}

}  // namespace
}  // namespace zq
