// A panel whose row asks for a blurred background, opened through the screen driver: the picture stands
// under its layout root at z-order 0, one per opening; over the city the sharp copy of the street map gives
// way to the blurred one on the next frame.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/ui/Sprite.h"
#include "game/ui/RenderCapture.h"

namespace zq {
namespace {

struct BlurPanel : test::ScreenGame {
    PanelRow& row() { return *game().popInfo.find("fixturePopup"); }
    eng::Node* panelNode() {
        Panel* p = game().pnlMgr.get("fixturePopup");
        return p ? &p->node() : nullptr;
    }
    eng::Sprite* picture() {
        eng::Node* node = panelNode();
        return node ? dynamic_cast<eng::Sprite*>(node->getChildByName(kBlurSpriteName)) : nullptr;
    }
};

TEST_F(BlurPanel, ABlurPanelHoldsItsPictureAtZeroUnderTheLayoutAndMakesANewOneEachOpening) {
    row().blur = true;
    screen().open("fixturePage");
    screen().open("fixturePopup");
    eng::Sprite* first = picture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLocalZOrder(), 0);
    EXPECT_FLOAT_EQ(first->getScale(), 4);
    const eng::Size visible = game().host.director.getVisibleSize();
    EXPECT_FLOAT_EQ(first->getContentSize().width, visible.width / 4);
    int layoutRoots = 0;
    for (const eng::NodePtr& child : panelNode()->getChildren()) {
        layoutRoots += child->getLocalZOrder() == 5;
        if (child->getLocalZOrder() == 0) {
            EXPECT_NE(dynamic_cast<eng::Sprite*>(child.get()), nullptr) << "only pictures under the layout";
        }
    }
    EXPECT_EQ(layoutRoots, 1) << "the layout root at 5, above the picture";
    screen().wait(0.1);
    EXPECT_EQ(picture(), first) << "an open panel keeps its picture";
    int pictures = 0;
    for (const eng::NodePtr& child : panelNode()->getChildren())
        pictures += child->getName() == kBlurSpriteName;
    EXPECT_EQ(pictures, 1) << "the snapshot sprite left after its frame";

    game().pnlMgr.close("fixturePopup");
    screen().wait(0.1);
    screen().open("fixturePopup");
    ASSERT_NE(picture(), nullptr);
    EXPECT_NE(picture(), first) << "every opening makes a new picture";
}

TEST_F(BlurPanel, OverTheCityTheSharpStreetCopyGivesWayToTheBlurredOneOnTheNextFrame) {
    row().blur = true;
    game().sceneMgr.switchTo("city");
    screen().wait(0.3);
    // A locked city page leaves the campaign page up: take it away so the city page is the newest.
    if (game().pnlMgr.isShow("street2")) game().pnlMgr.close("street2");
    screen().wait(0.1);
    ASSERT_EQ(game().pnlMgr.getTopName(), "city_main");
    game().pnlMgr.open("fixturePopup");
    EXPECT_TRUE(row().hide) << "turned on over the city, and kept";
    eng::Sprite* sharp = picture();
    ASSERT_NE(sharp, nullptr);
    EXPECT_FLOAT_EQ(sharp->getScale(), 4);
    const float quarterWidth = sharp->getContentSize().width;
    screen().frame();
    eng::Sprite* blurred = picture();
    ASSERT_NE(blurred, nullptr);
    EXPECT_NE(blurred, sharp);
    EXPECT_FLOAT_EQ(blurred->getScale(), 1);
    EXPECT_FLOAT_EQ(blurred->getContentSize().width, quarterWidth * 4)
        << "four times the resolution, same size";
}

}  // namespace
}  // namespace zq
