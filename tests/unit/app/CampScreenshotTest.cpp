// Menu 1 and the three pages of a faction district drawn by the offscreen renderer, written to the
// scratch folder for a look: none is blank, menu 1 draws its countdowns in green and the fetter page its
// tier lines.

#include <gtest/gtest.h>

#include "RenderedGame.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Draws real panels offscreen and judges the pictures by counting pixels. open() first fills the
// game's data store, then a test opens its panel through the screen driver, waits on the driver's
// clock, and hands the frame from shoot() to the colour and pixel counters. Both tests rely on
// that order, since the panel is opened over the data already in place.
struct CampShots : test::RenderedGame {
    CampShots() : test::RenderedGame("campshot-") {}
    ScreenDriver& s() { return screens->driver(); }
    void open() {
        game().data.set("block", "clr_node", Value(99999999));
        // The times hang on the game's own clock, so the window is open whenever the test runs: it
        // began 10 before now and ends 90061 after, which is 86400 + 3600 + 60 + 1. A countdown in
        // seconds thus starts with one day, one hour, one minute and one second.
        const int64_t t = static_cast<int64_t>(game().getServerTime());
        game().data.set(
            "tipsEvent", 1,
            test::V("[" + std::to_string(t - 10) + "," + std::to_string(t + 90061) + ",12345,1234567]"));
        game().data.set("tipsEvent", 2,
                        test::V("[" + std::to_string(t - 10) + "," + std::to_string(t + 90061) + ",3," +
                                std::to_string(t + 3600) + ",3]"));
    }
};

TEST_F(CampShots, MenuOneDrawsItsCountdowns) {
    open();
    s().open("menuLayer1");
    s().wait(1.2);
    eng::PixelImagePtr image = shoot("menuLayer1.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 20u) << "not blank";
    for (const char* line : {"menuLayer1/lblTime1", "menuLayer1/lblTime2", "menuLayer1/lblTime3"}) {
        eng::Node* label = s().find(line);
        ASSERT_TRUE(label && label->getParent()) << line;
        // The countdown is looked up as a sibling of the label, under the label's parent, and the
        // pixels are counted in that node's box.
        eng::Node* rich = label->getParent()->getChildByName("_richText");
        ASSERT_TRUE(rich) << line;
        EXPECT_GT(pixelsNear(*image, *rich, {76, 252, 72}, 40), 10)
            << line << ": the countdown is drawn green";
    }
}

TEST_F(CampShots, TheThreeDistrictPages) {
    open();
    s().open("campBuild", PanelParams(Value::record({{"ForceType", Value(1)}})));
    s().wait(1.0);
    eng::PixelImagePtr page1 = shoot("campBuild1.png");
    ASSERT_TRUE(page1);
    EXPECT_GT(distinctColours(*page1), 20u);
    // The cast gives null for a missing node and for a node of another type, so the assertion
    // below covers both.
    auto* tier = dynamic_cast<eng::Text*>(s().find("campBuild/lblTier1"));
    ASSERT_TRUE(tier);
    EXPECT_FALSE(tier->getString().empty());
    EXPECT_GT(pixelsNear(*page1, *tier, {159, 148, 166}, 30), 10) << "the first tier line is drawn";

    // Pages 2 and 3 are reached by taps on the panel already open. A failed tap ends the test, as
    // the next picture would otherwise show the former page and could still pass the colour count.
    ASSERT_TRUE(s().tap("campBuild/ckPage2"));
    s().wait(0.5);
    eng::PixelImagePtr page2 = shoot("campBuild2.png");
    ASSERT_TRUE(page2);
    EXPECT_GT(distinctColours(*page2), 20u);

    ASSERT_TRUE(s().tap("campBuild/ckPage3"));
    s().wait(0.5);
    eng::PixelImagePtr page3 = shoot("campBuild3.png");
    ASSERT_TRUE(page3);
    EXPECT_GT(distinctColours(*page3), 20u);
    EXPECT_TRUE(s().visible("campBuild/pnlPage3"));
}

}  // namespace
}  // namespace zq
