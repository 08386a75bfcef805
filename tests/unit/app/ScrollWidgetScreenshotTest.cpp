// The pager, the page list with its dots, the rich-text runs and the markup label halfway through its
// typing, drawn by the offscreen renderer. The picture goes to the scratch folder for a look; the checks are
// that it is not blank and that the runs' texts, the dots and the typed half of the label are drawn.

#include <gtest/gtest.h>

#include "RenderedGame.h"
#include "engine/render/Pixels.h"
#include "engine/render/SdlRenderer.h"
#include "game/app/GameScreens.h"
#include "game/ui/widget/PageList.h"
#include "game/ui/widget/RichLabel.h"
#include "game/ui/widget/RichTextEx.h"

namespace zq {
namespace {

struct ScrollShots : test::RenderedGame {
    ScrollShots() : test::RenderedGame("scrollshot-") {}
};

TEST_F(ScrollShots, PagerPagesRunsAndAHalfTypedLabel) {
    ScreenDriver& s = screens->driver();
    s.open("fixtureScroll", PanelParams(Value::record({{"typing", Value(30)}})));
    s.wait(0.1);
    auto* markup = dynamic_cast<RichLabel*>(s.find("fixtureScroll/markup"));
    ASSERT_NE(markup, nullptr);
    const size_t n = markup->nodes().size();
    // Half of the nodes at 30 a second.
    s.wait(static_cast<double>(n) / 2 / 30 - 0.1);
    EXPECT_TRUE(markup->isRunningAmim());
    EXPECT_GT(markup->startedCount(), n * 2 / 5);
    EXPECT_LT(markup->startedCount(), n * 3 / 5);

    eng::PixelImagePtr image = shoot("fixtureScroll.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 8u) << "not blank";

    auto* rich = dynamic_cast<RichTextEx*>(s.find("fixtureScroll/_richText"));
    ASSERT_NE(rich, nullptr);
    EXPECT_GT(pixelsNear(*image, *rich, {229, 56, 59}, 40), 30) << "the red run";
    EXPECT_GT(pixelsNear(*image, *rich, {243, 195, 59}, 40), 60) << "the underlined run and its line";
    EXPECT_GT(pixelsNear(*image, *rich, {67, 198, 232}, 40), 60) << "the tappable run";

    auto* pages = dynamic_cast<PageList*>(s.find("fixtureScroll/pages"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getPageTag().size(), 3u);
    EXPECT_GT(pixelsNear(*image, *pages->getPageTag()[0], {243, 195, 59}, 40), 40)
        << "the current page's dot";
    EXPECT_GT(pixelsNear(*image, *pages->getPageTag()[2], {91, 111, 128}, 40), 40) << "another page's dot";

    // Typed half: the first word drawn, the last character not yet.
    EXPECT_GT(pixelsNear(*image, *markup->nodes()[0], {255, 255, 255}, 60), 10);
    EXPECT_EQ(pixelsNear(*image, *markup->nodes()[n - 3], {255, 255, 255}, 60), 0);
}

}  // namespace
}  // namespace zq
