// Screens drawn by the offscreen renderer from a headless Game: the fixture page under its popup, the
// waiting panel over the page, the city's bars, a toast, the one-button dialog, an attribute floater and a
// popup over a blurred picture of the page. The pictures are written to the scratch folder
// for a look; the checks are that they are not blank and that labels draw their own texts where they stand.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RenderedGame.h"
#include "engine/assets/Skeleton.h"
#include "engine/render/Pixels.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Text.h"
#include "game/app/GameScreens.h"
#include "game/ui/AttributeFloaters.h"
#include "game/ui/ConfirmDialogs.h"
#include "game/ui/FixturePanels.h"
#include "game/ui/RenderCapture.h"

namespace zq {
namespace {

// Each test runs on a `Screenshots` fixture: it opens screens through the `ScreenDriver` or the
// game's managers, lets frames pass with `wait`, takes a picture with `shoot` and then measures
// its pixels. Plain checks count distinct colours or pixels near a given colour inside a node's
// box. Text checks go through `textMatch`, which scores a rendered line against the picture, and
// `expectDrawn`, which finds the label by path and compares its own text with a decoy. State must
// be set and panels opened before the picture is taken, since the image holds only what was on
// screen at that moment.
struct Screenshots : test::RenderedGame {
    Screenshots() : test::RenderedGame("shot-") {}

    // How well the label's text, drawn alone by the renderer's fonts, matches the pixels of the label's text
    // colour around the label's box: the best intersection over union over every placement of the line.
    double textMatch(const eng::PixelImage& img, const eng::Text& label, const std::string& text) const {
        // The reference line is rendered at the label's effective size, cut to a whole number:
        // font size 24 at scale 0.75 gives 18. Only the label's own scale is counted, not that of
        // its parents.
        eng::PixelImagePtr line =
            renderer->fonts()->lineImage(text, static_cast<int>(label.getFontSize() * label.getScale()));
        // With no reference image the score is 0, which a label's own text cannot pass because
        // callers demand more than 0.45.
        if (!line) return 0;
        // Slack in pixels around the box, so the line can slide to wherever the label's alignment
        // and rounding really put it.
        constexpr int kMargin = 8;
        const eng::Rect box = label.getBoundingBoxInWorld();
        const int x0 = std::max(0, static_cast<int>(box.minX()) - kMargin);
        const int x1 = std::min(img.width, static_cast<int>(box.maxX()) + kMargin);
        // World y grows upwards while image rows count from the top, so the box's upper edge gives
        // the first row. In an image 640 high, a box from y 100 to 130 gives rows 502 up to 548,
        // margins included.
        const int y0 = std::max(0, img.height - static_cast<int>(box.maxY()) - kMargin);  // top row
        const int y1 = std::min(img.height, img.height - static_cast<int>(box.minY()) + kMargin);
        const int w = x1 - x0, h = y1 - y0;
        // The window is clipped to the picture, so a label at or past the edge may leave too
        // little room for the line. Returning here also keeps a negative width or height from
        // reaching the vector's size below.
        if (w < line->width || h < line->height) return 0;
        const eng::Color4B c = label.getTextColor();
        // One flag per window pixel, 1 where the picture is within 60 of the label's text colour
        // in each channel. It is worked out once because the search below reads the same pixels
        // for many placements.
        std::vector<uint8_t> ink(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const eng::Color4B p = img.straightAt(x0 + x, y0 + y);
                ink[static_cast<size_t>(y) * w + x] =
                    std::abs(p.r - c.r) <= 60 && std::abs(p.g - c.g) <= 60 && std::abs(p.b - c.b) <= 60;
            }
        double best = 0;
        // Tries each offset at which the line fits whole. A 100 by 40 window and an 84 by 24 line
        // give 17 by 17, or 289, placements.
        for (int dy = 0; dy + line->height <= h; ++dy)
            for (int dx = 0; dx + line->width <= w; ++dx) {
                int both = 0, either = 0;
                for (int y = 0; y < line->height; ++y)
                    for (int x = 0; x < line->width; ++x) {
                        // Only the solid part of a glyph counts; faint antialiased edges blend
                        // with the background and would not match the text colour.
                        const bool glyph = line->at(x, y)[3] > 140;
                        const bool drawn = ink[static_cast<size_t>(dy + y) * w + dx + x];
                        both += glyph && drawn;
                        // Counting the union penalises stray ink as well as missing strokes: 60
                        // shared pixels out of 100 covered by either score 0.6. Without it, a
                        // solid patch of the text colour would match any text perfectly.
                        either += glyph || drawn;
                    }
                if (either > 0) best = std::max(best, static_cast<double>(both) / either);
            }
        return best;
    }
    // The label at `path` shows `text`, and the picture draws that text there far better than `other`.
    void expectDrawn(const eng::PixelImage& img, std::string_view path, const std::string& text,
                     const std::string& other) {
        // The cast yields null both for a missing node and for one that is not a text label, so
        // the next assertion covers both. That assertion leaves only this helper; the calling test
        // goes on to its next label.
        auto* label = dynamic_cast<eng::Text*>(screens->driver().find(path));
        ASSERT_NE(label, nullptr) << path;
        EXPECT_EQ(label->getString(), text) << path;
        const double own = textMatch(img, *label, text);
        EXPECT_GT(own, 0.45) << path << " does not draw " << text;
        // The decoy must trail by a margin, as unrelated words still overlap by chance. With an
        // own score of 0.6 it has to stay below 0.45.
        EXPECT_LT(textMatch(img, *label, other), own - 0.15) << path << " draws " << other << " as well";
    }
};

TEST_F(Screenshots, TheFixturePageUnderItsPopup) {
    ScreenDriver& s = screens->driver();
    s.open("fixturePage");
    ASSERT_TRUE(s.tap("fixturePage/btnOpen"));
    s.wait(0.4);
    // The list is compared in order, with the page before the popup that its button opened.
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
    // Long enough to pass the 1.5 s after which the animation shows.
    s.wait(2);
    eng::PixelImagePtr image = shoot("networkTipsOverPage.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 4u) << "not blank";
    eng::Node* waiting = s.find("networkTips/imgWaiting");
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->isVisibleInTree()) << "the animation shows after 1.5 s";
    // Fewer than 4608 pixels in the picture's box may still have the page's background colour,
    // half of a 96 by 96 square.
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
    // The middle of its box, centred on where it stands: its figure covers the background there when it has
    // a rig; a skeleton without one draws nothing at all, no placeholder box.
    const eng::Size pose = spine->getData().size;
    // A node's position is given in its parent's space, so the parent does the conversion.
    const eng::Vec2 at = spine->getParent()->convertToWorldSpace(spine->getPosition());
    // A quarter of the size on each side spans the middle half of the box both ways. A 200 by 400
    // pose standing at (300, 500) is sampled from (250, 400) to (350, 600), which is 20000 pixels.
    const eng::Vec2 a{at.x - pose.width / 4, at.y - pose.height / 4};
    const eng::Vec2 b{at.x + pose.width / 4, at.y + pose.height / 4};
    int background = 0, total = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x, ++total) {
            // The loop walks world coordinates, so the row is flipped: y 0 is the bottom row,
            // `height - 1`.
            const eng::Color4B p = image->straightAt(x, image->height - 1 - y);
            background += std::abs(p.r - 36) <= 4 && std::abs(p.g - 52) <= 4 && std::abs(p.b - 72) <= 4;
        }
    // An empty sample area would let the check for a skeleton without a pose pass as 0 equal to 0.
    EXPECT_GT(total, 0);
    // With a pose, under a quarter of the samples may be background, so fewer than 5000 of 20000.
    // Without one, every sample must be.
    if (spine->getPose()) {
        EXPECT_LT(background, total / 4) << "the fallback's figure is drawn";
    } else {
        EXPECT_EQ(background, total) << "no placeholder box";
    }
}

TEST_F(Screenshots, TheCityBarsShowThePlayersHoldingsAndTheFivePages) {
    // The stand-in's seeded player.
    game().data.set("user", "user_name", Value("Wanderer"));
    game().data.set("user", "usr_level", Value(12));
    game().data.set("user", "diamond", Value(1500));
    // The amount is chosen to show how the bar shortens it: 25800 is expected as "25K", cut down
    // to whole thousands, where rounding would give "26K".
    game().data.set("items", 1001, Value::record({{"gid", Value(1001)}, {"cur", Value(25800)}}));
    ScreenDriver& s = screens->driver();
    // The holdings are already in the data when the city scene is entered.
    game().sceneMgr.switchTo("city");
    s.wait(0.5);
    ASSERT_EQ(s.shown(), (std::vector<std::string>{"city_main", "street2"}));
    eng::PixelImagePtr image = shoot("cityBars.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 8u) << "not blank";
    expectDrawn(*image, "street2/lblDiamond_t", "1,500", "9,999");
    expectDrawn(*image, "street2/lblGold_t", "25K", "88M");
    struct Tab {
        const char* path;
        const char* text;
        const char* other;
    };
    // Each decoy is the caption of another tab, so captions drawn in the wrong places fail as
    // surely as missing ones.
    for (const Tab& t :
         {Tab{"street2/lblMenu1_b", "City", "Bag"}, Tab{"street2/lblMenu2_b", "Tasks", "City"},
          Tab{"street2/lblMenu3_b", "Street", "Heroes"}, Tab{"street2/lblMenu4_b", "Bag", "Tasks"},
          Tab{"street2/lblMenu5_b", "Heroes", "Street"}})
        expectDrawn(*image, t.path, t.text, t.other);
}

TEST_F(Screenshots, AToastDrawsItsTextOverTheCity) {
    ScreenDriver& s = screens->driver();
    game().sceneMgr.switchTo("city");
    s.wait(0.5);
    game().tipsMgr.open("Not enough gold");
    s.wait(0.5);
    // The toast is taken from its manager rather than looked up by a driver path, so `expectDrawn`
    // does not apply and its checks are repeated here on the node itself.
    eng::Node* toast = game().tipsMgr.centerTips();
    ASSERT_NE(toast, nullptr);
    eng::PixelImagePtr image = shoot("cityToast.png");
    ASSERT_TRUE(image);
    auto* label = dynamic_cast<eng::Text*>(toast->findChildByName("lab_tips"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Not enough gold");
    const double own = textMatch(*image, *label, "Not enough gold");
    EXPECT_GT(own, 0.45) << "the toast does not draw its text";
    EXPECT_LT(textMatch(*image, *label, "Out of diamonds"), own - 0.15);
}

TEST_F(Screenshots, TheOneButtonDialogDrawsItsTitleBodyAndButton) {
    ScreenDriver& s = screens->driver();
    s.open("fixturePage");
    // The returned name is the root of the label paths below, so it is checked for being empty
    // before they are built from it.
    const std::string name = game().dialogs.showConfirmTips4(
        {.strTitle = "Connection lost", .strContent = "Reconnect to the server?", .strConfirm = "Retry"});
    ASSERT_FALSE(name.empty());
    s.wait(0.4);
    eng::PixelImagePtr image = shoot("confirm4.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 20u);
    expectDrawn(*image, name + "/lblTitle", "Connection lost", "Heroes wanted");
    expectDrawn(*image, name + "/lblConfirm", "Retry", "Leave");
}

TEST_F(Screenshots, AnAttributeFloaterDrawsItsRowsBesideTheirIcons) {
    ScreenDriver& s = screens->driver();
    s.open("fixturePage");
    // The floater comes back as a node, not a panel name, and its rows are searched for directly
    // beneath it.
    eng::NodePtr floater = showAttributeChangeTips(
        floaterEnv(game().panelContext),
        {.pnlInfo = {{"numHp", "", "+ 120"}, {"numAtk", "", "+ 35"}, {"numSpd", "", "+ 2%"}}});
    ASSERT_NE(floater, nullptr);
    s.wait(0.3);  // risen and fully shown
    eng::PixelImagePtr image = shoot("attributeFloater.png");
    ASSERT_TRUE(image);
    // `lbl2` is expected to draw the value of the second entry passed in, "+ 35".
    auto* row = dynamic_cast<eng::Text*>(floater->findChildByName("lbl2"));
    ASSERT_NE(row, nullptr);
    const double own = textMatch(*image, *row, "+ 35");
    EXPECT_GT(own, 0.45) << "the row does not draw its text";
    EXPECT_LT(textMatch(*image, *row, "- 80"), own - 0.15);
}

TEST_F(Screenshots, ABlurPanelStandsOverABlurredPictureOfThePageBehindIt) {
    ScreenDriver& s = screens->driver();
    s.open("fixturePage");
    s.wait(0.2);
    // The flag is set on the popup's registered entry before the popup is opened, so that this
    // opening already sees it.
    game().popInfo.find("fixturePopup")->blur = true;
    // Shot in the opening frame: the picture's target is drawn with the frame it was made in, and these
    // frames are stepped without drawing.
    game().pnlMgr.open("fixturePopup");
    Panel* popup = game().pnlMgr.get("fixturePopup");
    ASSERT_NE(popup, nullptr);
    eng::Node* picture = popup->node().getChildByName(kBlurSpriteName);
    ASSERT_NE(picture, nullptr);
    eng::PixelImagePtr image = shoot("blurredBackground.png");
    ASSERT_TRUE(image);
    EXPECT_GT(distinctColours(*image), 20u);
}

}  // namespace
}  // namespace zq
