// Screens drawn by the offscreen renderer from a headless Game: the fixture page under its popup, and the
// waiting panel over the page. The pictures are written to the scratch folder for a look; the checks are
// that they are not blank and that the popup's title is drawn where its label stands.

#include <gtest/gtest.h>

#include "RenderedGame.h"
#include "engine/assets/Skeleton.h"
#include "engine/render/Pixels.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Text.h"
#include "game/app/GameScreens.h"
#include "game/ui/FixturePanels.h"

namespace zq {
namespace {

struct Screenshots : test::RenderedGame {
    Screenshots() : test::RenderedGame("shot-") {}
};

TEST_F(Screenshots, TheFixturePageUnderItsPopup) {
    ScreenDriver& s = screens->driver();
    s.open("fixturePage");
    ASSERT_TRUE(s.tap("fixturePage/btnOpen"));
    s.wait(0.4);
    ASSERT_EQ(s.shown(), (std::vector<std::string>{"fixturePage", "fixturePopup"}));
    eng::PixelImagePtr image = shoot("fixturePageUnderPopup.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 8u) << "not blank";
    eng::Node* title = s.find("fixturePopup/lblTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_GT(pixelsNear(*image, *title, {70, 35, 10}, 40), 100) << "the title's dark strokes are drawn";
    EXPECT_GT(pixelsNear(*image, *s.find("fixturePopup/layerBg"), {235, 205, 150}, 8), 50000)
        << "the popup's box stands in front";
}

TEST_F(Screenshots, TheWaitingPanelOverThePage) {
    ScreenDriver& s = screens->driver();
    s.open("fixturePage");
    s.open("networkTips");
    s.wait(2);
    eng::PixelImagePtr image = shoot("networkTipsOverPage.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 4u) << "not blank";
    eng::Node* waiting = s.find("networkTips/imgWaiting");
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->isVisibleInTree()) << "the animation shows after 1.5 s";
    EXPECT_LT(pixelsNear(*image, *waiting, {40, 70, 110}, 6), 96 * 96 / 2)
        << "the waiting picture stands over the page's background";
}

TEST_F(Screenshots, TheToolkitFixtureWithItsLocalisedTextAndTheFallbackAnimation) {
    ScreenDriver& s = screens->driver();
    s.open("fixtureToolkit");
    s.wait(0.2);
    eng::PixelImagePtr image = shoot("fixtureToolkit.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 8u) << "not blank";
    eng::Node* lang = s.find("fixtureToolkit/lblLang");
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(s.text("fixtureToolkit/lblLang"), "OK");
    EXPECT_GT(pixelsNear(*image, *lang, {255, 230, 120}, 40), 100) << "the localised text is drawn";
    auto* spine = dynamic_cast<eng::SkeletonNode*>(s.find("fixtureToolkit/nodeSpineHolder/nodeSpine"));
    ASSERT_NE(spine, nullptr);
    EXPECT_EQ(spine->getData().key, "spine/ui/431001") << "the fallback stands in for the missing skeleton";
    // Its box, drawn over the pose's bounds, covers the background where it stands.
    const eng::Size pose = spine->getData().size;
    const eng::Vec2 a = spine->convertToWorldSpace({-pose.width / 4, -pose.height / 4});
    const eng::Vec2 b = spine->convertToWorldSpace({pose.width / 4, pose.height / 4});
    int background = 0, total = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x, ++total) {
            const eng::Color4B p = image->straightAt(x, image->height - 1 - y);
            background += std::abs(p.r - 36) <= 4 && std::abs(p.g - 52) <= 4 && std::abs(p.b - 72) <= 4;
        }
    EXPECT_GT(total, 0);
    EXPECT_LT(background, total / 4) << "the fallback's box is drawn";
}

}  // namespace
}  // namespace zq
