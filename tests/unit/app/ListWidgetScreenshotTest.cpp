// The list widgets drawn by the offscreen renderer: a 30-row table with its bar, the tab group with its
// second tab selected and a grid. The picture goes to the scratch folder for a look; the checks are that
// it is not blank, that row texts are drawn in their rows and that the selected tab wears its look.

#include <gtest/gtest.h>

#include "RenderedGame.h"
#include "engine/render/Pixels.h"
#include "engine/render/SdlRenderer.h"
#include "game/app/GameScreens.h"
#include "game/ui/FixturePanels.h"

namespace zq {
namespace {

struct ListShots : test::RenderedGame {
    ListShots() : test::RenderedGame("listshot-") {}
};

TEST_F(ListShots, TableBarTabsAndGrid) {
    ScreenDriver& s = screens->driver();
    s.open("fixtureLists");
    s.wait(0.2);
    ASSERT_TRUE(s.tap("fixtureLists/tab2"));
    s.wait(0.2);
    eng::PixelImagePtr image = shoot("fixtureLists.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 8u) << "not blank";

    eng::Node* row = s.find("fixtureLists/lblRow");
    ASSERT_NE(row, nullptr);
    EXPECT_GT(pixelsNear(*image, *row, {255, 255, 255}, 60), 40) << "a row's text is drawn";
    // The selected tab's look is the gold tab picture, lighter at its top.
    auto gold = [&](const char* tab) {
        int n = 0;
        for (eng::Color3B c : {eng::Color3B{217, 181, 109}, eng::Color3B{198, 160, 85},
                               eng::Color3B{180, 141, 61}, eng::Color3B{161, 120, 37}})
            n += pixelsNear(*image, *s.find(tab), c, 9);
        return n;
    };
    EXPECT_GT(gold("fixtureLists/tab2"), 8000) << "the selected tab's look";
    EXPECT_EQ(gold("fixtureLists/tab1"), 0);
    EXPECT_GT(pixelsNear(*image, *s.find("fixtureLists/imgBar"), {238, 206, 128}, 10), 300)
        << "the bar's thumb";
    EXPECT_GT(pixelsNear(*image, *s.find("fixtureLists/svGrid"), {70, 110, 150}, 10), 20000)
        << "the grid's items";
}

}  // namespace
}  // namespace zq
