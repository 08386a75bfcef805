// Node trees drawn into pixels: order, appearance, pictures, texts, clipping, timers and render targets.

#include "engine/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "RenderTestSupport.h"
#include "engine/assets/LayoutReader.h"
#include "engine/core/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SpecialNodes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactories.h"

namespace eng {
namespace {

using test::colorNear;
using test::pixelAt;
using test::pixelsDifferentFrom;
using test::RenderFixture;

using test::kBlack;
// These four are also the quarters of images/quad.png, which many cases probe: red upper left,
// green upper right, blue lower left, white lower right, each 8 pixels square. A mirrored, turned
// or cut picture therefore shows in which colour turns up where.
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

// Callers count on the layout's default anchor putting r.origin at the lower-left corner, so {0,
// 0, 10, 10} covers 0 to 10 on both axes. A case that sets another anchor makes the same origin
// mean another point of the box.
std::shared_ptr<Layout> solid(Color3B c, Rect r) {
    auto l = Layout::create();
    l->setBackGroundColorType(BackGroundColorType::Solid);
    l->setBackGroundColor(c);
    l->setPosition(r.origin);
    l->setContentSize(r.size);
    return l;
}

// The probes are design points with y up. The image is clipped by a window, so its blue lower-left
// quarter must show at (40, 40), while points to the right of the window and above it keep the
// panel's colour.
TEST(SceneRenderer, DrawsTheFixtureLayoutPanelTextAndClippedImage) {
    RenderFixture f;
    LayoutReader reader(f.files);
    registerUiWidgets(reader.factories(), f.ui);
    LayoutLoad load = reader.load("showcase");
    ASSERT_TRUE(load) << load.error;
    PixelImage img = f.draw(*load.root, 200, 300);

    const Color4B panel{30, 60, 90, 255};
    EXPECT_TRUE(colorNear(pixelAt(img, 150, 150), panel)) << "the panel's own colour";
    EXPECT_TRUE(colorNear(pixelAt(img, 40, 40), kBlue))
        << "inside the clipping window: the image's lower-left quarter";
    EXPECT_TRUE(colorNear(pixelAt(img, 120, 60), panel)) << "the image reaches here, but the window clips it";
    EXPECT_TRUE(colorNear(pixelAt(img, 25, 75), panel)) << "just above the window";

    Node* title = load.root->getChildByName("title");
    ASSERT_NE(title, nullptr);
    // The bounding box is in the parent's coordinates. It serves as a canvas rectangle here
    // because the title hangs directly under the drawn root.
    Rect box = title->getBoundingBox();
    ASSERT_GT(box.size.width, 100) << "four CJK glyphs at 32 measured by the font";
    // Counts pixels more than 8 away from the panel colour in some channel, so the faintest glyph
    // edges do not count as ink.
    int inked = pixelsDifferentFrom(img, box, panel);
    EXPECT_GT(inked, 200) << "the CJK title leaves glyph pixels";
    // Ink alone would also pass with text of the wrong colour. Edge pixels blend yellow with the
    // panel and fall outside the tolerance of 10, so this count is made of pixels the strokes
    // cover almost fully.
    int yellow = 0;
    for (int y = int(box.minY()); y < int(box.maxY()); ++y)
        for (int x = int(box.minX()); x < int(box.maxX()); ++x)
            if (colorNear(pixelAt(img, float(x), float(y)), {255, 255, 0, 255}, 10)) ++yellow;
    EXPECT_GT(yellow, 30) << "solid glyph strokes take the text colour";

    // A half-size snapshot (the blurred backgrounds take quarter ones) draws the same picture smaller.
    PixelImagePtr half = f.renderer->snapshot(*load.root, {200, 300}, 0.5f);
    ASSERT_EQ(half->width, 100);
    ASSERT_EQ(half->height, 150);
    // The probes are those of the full picture halved: (150, 150) becomes (75, 75) and (40, 40)
    // becomes (20, 20).
    EXPECT_TRUE(colorNear(pixelAt(*half, 75, 75), panel));
    EXPECT_TRUE(colorNear(pixelAt(*half, 20, 20), kBlue));
    // The title's box is halved along with the canvas. Its area falls to a quarter, and so does
    // the ink asked for: 200 becomes 50.
    Rect halfBox{box.minX() / 2, box.minY() / 2, box.size.width / 2, box.size.height / 2};
    EXPECT_GT(pixelsDifferentFrom(*half, halfBox, panel), 50) << "the title is rendered at the smaller size";
}

TEST(SceneRenderer, OrderAndAppearance) {
    // One tree and the colour it must leave at a single point. Where two boxes compete they both
    // cover that point, so the colour tells which was drawn last.
    struct Case {
        const char* name;
        std::function<void(Node& root)> build;
        Color4B expected;  // at (5, 5)
    };
    const Rect r{0, 0, 10, 10};
    const Case cases[] = {
        {"a later sibling draws on top",
         [&](Node& root) {
             root.addChild(solid({255, 0, 0}, r));
             root.addChild(solid({0, 255, 0}, r));
         },
         kGreen},
        {"a child below z 0 draws under its parent",
         [&](Node& root) {
             // The child has the same box as its parent, so local z -1 is what leaves red showing.
             // At z 0 or above the green child would cover it.
             auto parent = solid({255, 0, 0}, r);
             parent->addChild(solid({0, 255, 0}, r), -1);
             root.addChild(parent);
         },
         kRed},
        {"global z lifts an earlier sibling over the tree order",
         [&](Node& root) {
             // By tree order the green sibling comes later and would win. Global z 1 against the
             // sibling's untouched value moves the red one to the end of the drawing order.
             auto a = solid({255, 0, 0}, r);
             a->setGlobalZOrder(1);
             root.addChild(a);
             root.addChild(solid({0, 255, 0}, r));
         },
         kRed},
        {"an invisible parent hides its subtree",
         [&](Node& root) {
             auto parent = Node::create();
             parent->setVisible(false);
             parent->addChild(solid({0, 255, 0}, r));
             root.addChild(parent);
         },
         kBlack},
        {"cascading opacity fades the children",
         [&](Node& root) {
             // Opacity reaches the child because cascading is switched on at the parent, which
             // draws nothing itself. Red at 128/255 over opaque black gives 255 * 128 / 255 = 128.
             auto parent = Node::create();
             parent->setOpacity(128);
             parent->setCascadeOpacityEnabled(true);
             parent->addChild(solid({255, 0, 0}, r));
             root.addChild(parent);
         },
         {128, 0, 0, 255}},
        {"the node colour tints its drawing",
         [&](Node& root) {
             // The tint multiplies channel by channel: white times (0, 0, 255) leaves blue. A
             // white fill lets the tint come through unchanged.
             auto n = solid({255, 255, 255}, r);
             n->setColor({0, 0, 255});
             root.addChild(n);
         },
         kBlue},
        {"the grey flag draws in grey scale",
         [&](Node& root) {
             // Grey is the weighted luminance and not the channel average: pure red gives 0.299 *
             // 255, about 76, where an average would give 85.
             auto n = solid({255, 0, 0}, r);
             n->setGrey(true);
             root.addChild(n);
         },
         {76, 76, 76, 255}},
        {"a node outside the default camera's mask is not drawn",
         [&](Node& root) {
             // No camera with the User1 flag is in this tree, so no pass takes the node.
             // SceneCameraDrawsItsOwnMask draws the same kind of node by adding one.
             auto n = solid({255, 0, 0}, r);
             n->setCameraMask(cameraMask(CameraFlag::User1));
             root.addChild(n);
         },
         kBlack},
        {"scale and anchor place the box",
         [&](Node& root) {
             // Both settings are needed to reach the probe. With the anchor alone the box covers
             // 16 to 20, with the scale alone it starts at 20, and either way (5, 5) stays black.
             auto n = solid({255, 0, 0}, {20, 20, 4, 4});
             n->setAnchorPoint({1, 1});
             n->setScale(4);  // covers 4 .. 20 on both axes
             root.addChild(n);
         },
         kRed},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case keeps caches and renderer state of one tree from reaching
        // the next.
        RenderFixture f;
        auto root = Node::create();
        root->setContentSize({32, 32});
        c.build(*root);
        PixelImage img = f.draw(*root, 32, 32);
        EXPECT_TRUE(colorNear(pixelAt(img, 5, 5), c.expected)) << c.name;
    }
}

TEST(SceneRenderer, PicturesFilesFramesFlipsAndScale9) {
    RenderFixture f;
    // The sheet must be in the frame cache before the table's builders run, because they ask for
    // frames by name alone.
    ASSERT_TRUE(f.ui->frames->addSpriteFramesWithFile("images/sheet.json").ok);
    struct Case {
        const char* name;
        std::function<NodePtr()> make;
        // Design points, with the origin at the lower left, and the colour each must show.
        std::vector<std::pair<Vec2, Color4B>> pixels;
    };
    const Case cases[] = {
        {"file picture stands upright",
         [&] { return ImageView::create("images/quad.png", TextureResType::Local, f.ui); },
         {{{2, 14}, kRed}, {{14, 14}, kGreen}, {{2, 2}, kBlue}, {{14, 2}, kWhite}}},
        {"flipped sprite mirrors the picture",
         [&] {
             // Mirroring left to right swaps red with green and blue with white. Anchoring the
             // sprite at its corner makes picture coordinates and canvas coordinates the same.
             auto s = Sprite::createWithFile("images/quad.png", f.ui);
             s->setAnchorPoint({0, 0});
             s->setFlippedX(true);
             return s;
         },
         {{{2, 14}, kGreen}, {{14, 2}, kBlue}}},
        {"frame from the sheet",
         [&] {
             auto s = Sprite::createWithSpriteFrameName("green.png", f.ui);
             s->setAnchorPoint({0, 0});
             return s;
         },
         {{{1, 1}, kGreen}, {{6, 6}, kGreen}}},
        {"rotated frame is turned back upright",
         [&] {
             // The frame is stored turned in the sheet. Upright it is wider than it is high, with
             // red at the left and blue at the right; drawn as stored, the two colours would not
             // lie side by side along y = 4.
             auto s = Sprite::createWithSpriteFrameName("turned.png", f.ui);
             s->setAnchorPoint({0, 0});
             return s;
         },
         {{{2, 4}, kRed}, {{14, 4}, kBlue}}},
        {"trimmed frame sits at its offset",
         [&] {
             // Trimming keeps the untrimmed size and an offset. The opaque part lies at the lower
             // right, so (12, 4) is white and the cut-away area stays black; a frame drawn without
             // its offset would land on (4, 4).
             auto s = Sprite::createWithSpriteFrameName("trimmed.png", f.ui);
             s->setAnchorPoint({0, 0});
             return s;
         },
         {{{12, 4}, kWhite}, {{4, 12}, kBlack}, {{4, 4}, kBlack}}},
        {"scale-9 keeps its borders",
         [&] {
             // The insets are the middle part as x, y, width and height, so the left border is 4
             // pixels wide and must stay so at 100 x 40. Point (20, 12) is blue for that reason: a
             // border stretched along with the box would grow towards it.
             auto v = ImageView::create("images/frame.png", TextureResType::Local, f.ui);
             v->setScale9Enabled(true);
             v->setCapInsets({4, 4, 4, 4});
             v->setContentSize({100, 40});
             return v;
         },
         {{{2, 20}, {200, 0, 0, 255}},
          {{50, 2}, {200, 0, 0, 255}},
          {{97, 37}, {200, 0, 0, 255}},
          {{50, 20}, {0, 0, 200, 255}},
          {{20, 12}, {0, 0, 200, 255}}}},
    };
    for (const Case& c : cases) {
        auto root = Node::create();
        root->addChild(c.make());
        PixelImage img = f.draw(*root, 120, 50);
        for (auto& [at, want] : c.pixels)
            EXPECT_TRUE(colorNear(pixelAt(img, at.x, at.y), want))
                << c.name << " at " << at.x << ", " << at.y;
    }
}

TEST(SceneRenderer, MissingPictureIsALabelledBoxInItsNameColour) {
    RenderFixture f;
    auto v = ImageView::create("images/not_there.png", TextureResType::Local, f.ui);
    // Without this the widget takes its size from its picture, and here there is no picture.
    // Turning it off keeps the 160 x 40 box set next.
    v->ignoreContentAdaptWithSize(false);
    v->setContentSize({160, 40});
    auto root = Node::create();
    root->addChild(v);
    PixelImage img = f.draw(*root, 160, 40);
    // The expected colour comes from the renderer's own naming function, so the check is that the
    // box uses it and not that it has some fixed value. The last line of the test checks that
    // different names can be told apart.
    Color3B c = missingPictureColor("images/not_there.png");
    Color4B box{c.r, c.g, c.b, 255};
    EXPECT_TRUE(colorNear(pixelAt(img, 1, 1), box)) << "flat box in the name's colour";
    EXPECT_GT(pixelsDifferentFrom(img, {0, 0, 160, 40}, box), 40) << "the name is written inside";
    EXPECT_NE(missingPictureColor("a.png"), missingPictureColor("b.png"));
}

TEST(SceneRenderer, TextAlignsInItsArea) {
    RenderFixture f;
    auto t = Text::create("确定", "", 24, f.ui);
    // Two glyphs at size 24 take about 48 pixels, so right-aligned in 200 they start near x = 152.
    // The left 120 must stay untouched and the right 60 must hold the ink.
    t->setTextAreaSize({200, 40});
    t->setTextHorizontalAlignment(TextHAlignment::Right);
    t->setTextColor({255, 255, 255, 255});
    auto root = Node::create();
    root->addChild(t);
    PixelImage img = f.draw(*root, 200, 40);
    EXPECT_EQ(pixelsDifferentFrom(img, {0, 0, 120, 40}, kBlack), 0) << "right-aligned: nothing on the left";
    EXPECT_GT(pixelsDifferentFrom(img, {140, 0, 60, 40}, kBlack), 50);
}

TEST(SceneRenderer, AnAutoSizedTextDrawsItsLastGlyphWhole) {
    // The box of a text sized to its words is as wide as their advances; a last glyph whose ink reaches
    // past its advance is still drawn, as it is inside a wide area.
    RenderFixture f;
    // Draws the same words in either kind of box and counts the inked pixels. Starting at x = 20
    // leaves black canvas on both sides, so ink that reaches past the box is counted too; the wide
    // area ends at 620, still inside the 640.
    auto ink = [&](bool autoSized) {
        auto t = Text::create("We hold the docks. 123456", "", 24, f.ui);
        if (!autoSized) t->setTextAreaSize({600, 40});
        t->setTextHorizontalAlignment(TextHAlignment::Left);
        t->setTextColor({255, 255, 255, 255});
        t->setAnchorPoint({0, 0});
        t->setPosition(20, 0);
        auto root = Node::create();
        root->addChild(t);
        return pixelsDifferentFrom(f.draw(*root, 640, 40), {0, 0, 640, 40}, kBlack);
    };
    // Guards the equality below, which would also hold if neither text were drawn.
    EXPECT_GT(ink(false), 100);
    EXPECT_EQ(ink(true), ink(false));
}

TEST(SceneRenderer, APictureTurnedByExactQuarterTurnsDrawsWhole) {
    // A turn of exactly 90, 180 or 270 degrees leaves near-zero terms in the float transform; a large
    // picture must still be drawn over its whole quad.
    RenderFixture f;
    // The picture's lower-left corner sits at the canvas centre and is the point it turns about.
    // Each quarter turn swings the 300-pixel square into another 200 x 200 quadrant of the canvas,
    // so about 40000 pixels show at every tested angle, and a lost part lowers the count.
    auto ink = [&](float deg) {
        auto icon = ImageView::create("images/quad.png", TextureResType::Local, f.ui);
        icon->ignoreContentAdaptWithSize(false);
        icon->setContentSize({300, 300});
        icon->setPosition({200, 200});
        icon->setRotation(deg);
        auto root = Node::create();
        root->addChild(icon);
        return pixelsDifferentFrom(f.draw(*root, 400, 400), {0, 0, 400, 400}, kBlack);
    };
    const int whole = ink(0);
    EXPECT_GT(whole, 30000);
    // The allowance of 1200 pixels is four lines along a 300-pixel side, enough for edges that
    // round differently when turned but far less than a missing triangle of the quad.
    for (float deg : {90.f, 180.f, 270.f, -90.f}) EXPECT_NEAR(ink(deg), whole, 300 * 4) << deg;
}

TEST(SceneRenderer, ClippingNodesAndRotatedClippingLayouts) {
    RenderFixture f;
    ASSERT_TRUE(f.ui->frames->addSpriteFramesWithFile("images/sheet.json").ok);
    struct Case {
        const char* name;
        std::function<NodePtr()> make;
        std::vector<std::pair<Vec2, Color4B>> pixels;
    };
    // Wraps a stencil around a red 20 x 20 box. The stencil gives the shape and not the colour:
    // its own (9, 9, 9) must appear nowhere, and the pixels it excludes show the black canvas.
    auto clipper = [](NodePtr stencil, bool inverted, float threshold) {
        auto c = ClippingNode::create(std::move(stencil));
        c->setInverted(inverted);
        c->setAlphaThreshold(threshold);
        c->addChild(solid({255, 0, 0}, {0, 0, 20, 20}));
        return c;
    };
    const Case cases[] = {
        {"inside the stencil only",
         [&] {
             return clipper(solid({9, 9, 9}, {0, 0, 10, 10}), false, 1);
         },
         {{{5, 5}, kRed}, {{15, 15}, kBlack}}},
        {"inverted: outside the stencil only",
         [&] {
             return clipper(solid({9, 9, 9}, {0, 0, 10, 10}), true, 1);
         },
         {{{5, 5}, kBlack}, {{15, 15}, kRed}}},
        {"alpha threshold keeps the stencil's opaque pixels",
         [&] {
             // The sprite's opaque part is at the lower right, so red comes through at (12, 4),
             // while at (4, 12) the stencil has nothing opaque to let it through.
             auto s = Sprite::createWithSpriteFrameName("trimmed.png", f.ui);
             s->setAnchorPoint({0, 0});
             return clipper(s, false, 0.5f);
         },
         {{{12, 4}, kRed}, {{4, 12}, kBlack}}},
        {"threshold 1 keeps the stencil's whole box",
         [&] {
             auto s = Sprite::createWithSpriteFrameName("trimmed.png", f.ui);
             s->setAnchorPoint({0, 0});
             return clipper(s, false, 1);
         },
         {{{12, 4}, kRed}, {{4, 12}, kBlack}}},
        {"a rotated clipping layout clips to its turned box",
         [&] {
             // Turned by 45 degrees about its centre (20, 20), the box becomes a diamond reaching
             // 10 * 1.41, about 14, along each axis. (20, 32) is 12 away and lies inside it,
             // though outside the unturned box of 10 to 30. (12, 12) and (28, 28) are the reverse.
             // The child is large enough to cover all four points, so black can come from the clip
             // alone.
             auto l = Layout::create();
             l->setContentSize({20, 20});
             l->setAnchorPoint({0.5f, 0.5f});
             l->setPosition(20, 20);
             l->setRotation(45);
             l->setClippingEnabled(true);
             l->addChild(solid({255, 0, 0}, {-20, -20, 60, 60}));
             return l;
         },
         {{{20, 20}, kRed}, {{20, 32}, kRed}, {{12, 12}, kBlack}, {{28, 28}, kBlack}}},
    };
    for (const Case& c : cases) {
        auto root = Node::create();
        root->addChild(c.make());
        PixelImage img = f.draw(*root, 40, 40);
        for (auto& [at, want] : c.pixels)
            EXPECT_TRUE(colorNear(pixelAt(img, at.x, at.y), want))
                << c.name << " at " << at.x << ", " << at.y;
    }
}

TEST(SceneRenderer, ProgressTimersAndLoadingBars) {
    RenderFixture f;
    struct Case {
        const char* name;
        std::function<NodePtr()> make;
        std::vector<std::pair<Vec2, Color4B>> pixels;
    };
    // Builds a timer over the 16 x 16 quad picture, so each quarter that shows has its own colour.
    // A radial timer at 25 percent sweeps 90 degrees from twelve o'clock: clockwise it uncovers
    // the green quarter, reversed the red one.
    auto timer = [&](ProgressTimerType type, float percent, bool reverse) {
        auto s = Sprite::createWithFile("images/quad.png", f.ui);
        auto t = ProgressTimer::create(s);
        t->setType(type);
        t->setReverseDirection(reverse);
        t->setAnchorPoint({0, 0});
        // The timer's box is set to the sprite's size, which keeps the probed points in step with
        // the picture.
        t->setContentSize(s->getContentSize());
        if (type == ProgressTimerType::Bar) {
            // Midpoint x 0 makes the bar grow from the left edge, and the change rate {1, 0} lets
            // the width alone follow the percentage. At 50 percent, x 0 to 8 shows at full height,
            // red above blue.
            t->setMidpoint({0, 0.5f});
            t->setBarChangeRate({1, 0});
        }
        t->setPercentage(percent);
        return t;
    };
    auto bar = [&](LoadingBarDirection d) {
        auto b = LoadingBar::create("images/quad.png", 50, f.ui);
        b->setDirection(d);
        return b;
    };
    const Case cases[] = {
        {"radial quarter: twelve to three o'clock",
         [&] { return timer(ProgressTimerType::Radial, 25, false); },
         {{{12, 12}, kGreen}, {{4, 12}, kBlack}, {{12, 4}, kBlack}, {{4, 4}, kBlack}}},
        {"reversed radial quarter: twelve to nine o'clock",
         [&] { return timer(ProgressTimerType::Radial, 25, true); },
         {{{4, 12}, kRed}, {{12, 12}, kBlack}}},
        {"radial at zero shows nothing",
         [&] { return timer(ProgressTimerType::Radial, 0, false); },
         {{{12, 12}, kBlack}}},
        {"bar from the left, half",
         [&] { return timer(ProgressTimerType::Bar, 50, false); },
         {{{4, 12}, kRed}, {{4, 4}, kBlue}, {{12, 12}, kBlack}}},
        {"loading bar from the left",
         [&] { return bar(LoadingBarDirection::Left); },
         {{{4, 4}, kBlue}, {{12, 4}, kBlack}}},
        {"loading bar from the right",
         [&] { return bar(LoadingBarDirection::Right); },
         {{{12, 4}, kWhite}, {{4, 4}, kBlack}}},
    };
    for (const Case& c : cases) {
        auto root = Node::create();
        NodePtr n = c.make();
        // The timers are already anchored at the corner but the loading bars are not, so this
        // brings both kinds to the same place before the shared probes.
        n->setAnchorPoint({0, 0});
        n->setPosition(0, 0);
        root->addChild(n);
        PixelImage img = f.draw(*root, 16, 16);
        for (auto& [at, want] : c.pixels)
            EXPECT_TRUE(colorNear(pixelAt(img, at.x, at.y), want))
                << c.name << " at " << at.x << ", " << at.y;
    }
}

TEST(SceneRenderer, RenderTextureHoldsWhatWasVisitedAsItStoodThen) {
    RenderFixture f;
    auto source = ImageView::create("images/quad.png", TextureResType::Local, f.ui);
    source->setPosition(0, 0);
    // The source hangs under a holder outside the drawn root. What appears on the canvas can
    // therefore have come through the render target and no other way.
    auto holder = Node::create();
    holder->addChild(source);

    auto rt = RenderTexture::create(16, 16, f.ui);
    // What the target holds is what is visited between begin and end, over this transparent clear
    // colour.
    rt->beginWithClear({0, 0, 0, 0});
    rt->visit(*source);
    rt->end();
    // The capture helpers hide and move the node right after the visit; the target keeps the earlier look.
    source->setVisible(false);
    // The target is drawn after this move. If it kept just a reference to the node, and not its
    // state at the visit, the picture would be missing below.
    source->setPosition(100, 100);

    auto shown = Sprite::createWithTexture(rt->getTexture(), f.ui);
    // A sprite made directly on the target's texture shows it upside down unless flipped. With the
    // flip, the red quarter is back at the upper left.
    shown->setFlippedY(true);
    shown->setAnchorPoint({0, 0});
    auto root = Node::create();
    root->addChild(shown);
    // Here the target is handed to the renderer by hand, and before the draw. RenderHostTest
    // covers targets that are found through the context instead.
    f.renderer->trackRenderTexture(rt);
    PixelImage img = f.draw(*root, 16, 16);
    EXPECT_TRUE(colorNear(pixelAt(img, 2, 14), kRed)) << "upright through the flipped sprite";
    EXPECT_TRUE(colorNear(pixelAt(img, 14, 2), kWhite));

    PixelImagePtr pixels = f.renderer->renderTexturePixels(*rt);
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(colorNear(pixels->straightAt(1, 1), kRed)) << "the target's own rows, top first";

    // A second pass drawn through the blur program smears the quarter edges.
    f.ui->shaders->addProgram("blur", "", "");
    // The program is set on the source node, so it takes effect at the next visit. The pass
    // already recorded does not change.
    ProgramStatePtr blur = f.ui->shaders->setNodeProgram(*source, "blur");
    ASSERT_NE(blur, nullptr);
    blur->setUniformVec2("resolution", {16, 16});
    blur->setUniformFloat("blurRadius", 6);
    blur->setUniformFloat("sampleNum", 6);
    source->setPosition(0, 0);
    // Beginning again replaces the first pass. The target is still tracked and the shown sprite
    // still uses its texture, so neither is set up a second time.
    rt->beginWithClear({0, 0, 0, 0});
    rt->visit(*source);
    rt->end();
    PixelImage blurred = f.draw(*root, 16, 16);
    // Column 7 is the last red one before green starts at x = 8, and y = 12 is in the upper half.
    // Unblurred, this pixel has no green at all, so a green above 40 must come from neighbours
    // mixed in.
    Color4B edge = pixelAt(blurred, 7, 12);
    EXPECT_GT(edge.g, 40) << "red picks up green across the edge";
    EXPECT_GT(edge.r, 40);
}

TEST(SceneRenderer, SceneCameraDrawsItsOwnMask) {
    RenderFixture f;
    auto root = Node::create();
    auto n = solid({255, 0, 0}, {0, 0, 10, 10});
    n->setCameraMask(cameraMask(CameraFlag::User1));
    root->addChild(n);
    // An orthographic camera over the 32 x 32 area, looking down from z 10 at the lower-left corner.
    auto cam = Camera::createOrthographic(32, 32, 1, 100);
    // The flag must match the node's mask, or neither the default pass nor this camera draws the
    // node.
    cam->setCameraFlag(CameraFlag::User1);
    cam->setViewport({32, 32});
    // The node lies at z 0, so it is 10 away from the camera and inside the near and far range of
    // 1 to 100. From z 0 it would be nearer than the near plane and be cut off.
    cam->setPosition3D({0, 0, 10});
    root->addChild(cam);
    PixelImage img = f.draw(*root, 32, 32);
    EXPECT_TRUE(colorNear(pixelAt(img, 5, 5), kRed)) << "the user camera draws the node of its mask";
    EXPECT_TRUE(colorNear(pixelAt(img, 20, 20), kBlack));
}

TEST(SceneRenderer, ACameraOfNegativeDepthDrawsBeneathTheDefaultPass) {
    // Depth 0 is the control: there the camera's pass comes after the default one and red covers
    // blue, which shows that the depth, and not the tree order, puts the world beneath.
    for (int depth : {-1, 0}) {
        RenderFixture f;
        auto root = Node::create();
        auto world = solid({255, 0, 0}, {0, 0, 20, 20});
        world->setCameraMask(cameraMask(CameraFlag::User1));
        root->addChild(world);
        root->addChild(solid({0, 0, 255}, {10, 10, 20, 20}));  // the interface, default camera
        auto cam = Camera::createOrthographic(32, 32, 1, 100);
        cam->setCameraFlag(CameraFlag::User1);
        cam->setViewport({32, 32});
        cam->setPosition3D({0, 0, 10});
        cam->setDepth(depth);
        root->addChild(cam);
        PixelImage img = f.draw(*root, 32, 32);
        // (15, 15) lies in both squares, (5, 5) in the world's alone.
        EXPECT_TRUE(colorNear(pixelAt(img, 15, 15), depth < 0 ? kBlue : kRed)) << depth;
        EXPECT_TRUE(colorNear(pixelAt(img, 5, 5), kRed)) << depth;
    }
}

// A node of a kind of its own, to see which nodes reach their drawer.
class Probe : public Node {
public:
    explicit Probe(std::string kind) : kind_(std::move(kind)) {}
    // Drawers are registered under this string, so a test can give a node its own counting drawer.
    // The view points into kind_ and is valid as long as the node lives.
    std::string_view kind() const override { return kind_; }

private:
    std::string kind_;
};

TEST(SceneRenderer, NodesOutsideTheViewAreSkippedButWhatReachesInIsDrawn) {
    RenderFixture f;
    int drawn = 0;
    // Counts calls and paints nothing, so a skipped node is seen in the number even where the
    // pixels would be the same.
    auto count = [&](const Node&, NodePainter&) { ++drawn; };
    // The third argument gives the node's box in its own coordinates, which is what lets the
    // renderer skip it. The second kind is registered without one, so its extent is unknown and it
    // must be drawn wherever it stands.
    f.renderer->addDrawer("Boxed", count, [](const Node& n) {
        return std::optional<Rect>(Rect{0, 0, n.getContentSize().width, n.getContentSize().height});
    });
    f.renderer->addDrawer("Unbounded", count);
    struct Skip {
        const char* name;
        std::function<NodePtr()> make;
        int drawn;
    };
    auto probe = [](const char* kind, Vec2 at) {
        auto n = std::make_shared<Probe>(kind);
        n->setContentSize({4, 4});
        n->setPosition(at);
        return n;
    };
    const Skip skips[] = {
        {"on the canvas",
         [&] {
             return probe("Boxed", {10, 10});
         },
         1},
        {"off the canvas",
         [&] {
             return probe("Boxed", {40, 10});
         },
         0},
        {"off the canvas without bounds",
         [&] {
             return probe("Unbounded", {40, 10});
         },
         1},
        {"on the canvas but outside its parent's clip",
         [&] {
             // The parent clips to 0 to 8, and the probe covers 12 to 16. It is on the canvas, so
             // testing it against the canvas alone would draw it.
             auto l = solid({9, 9, 9}, {0, 0, 8, 8});
             l->setClippingEnabled(true);
             l->addChild(probe("Boxed", {12, 12}));
             return l;
         },
         0},
    };
    for (const Skip& c : skips) {
        // The drawers write to this one shared counter, so it starts again from zero for each
        // case.
        drawn = 0;
        auto root = Node::create();
        root->addChild(c.make());
        f.draw(*root, 32, 32);
        EXPECT_EQ(drawn, c.drawn) << c.name;
    }

    // Nodes whose box lies off the canvas while their drawing reaches onto it.
    struct Reach {
        const char* name;
        std::function<NodePtr()> make;
        Vec2 at;  // a design point that must show it
    };
    const Reach reaches[] = {
        {"a child placed back inside from an off-canvas parent",
         [&] {
             // The parent ends at x = -90, yet the child at local (100, 5) lands on 0 to 10 by 5
             // to 15, with (5, 10) at its centre. Skipping a parent must therefore not skip its
             // children.
             auto parent = solid({255, 0, 0}, {-100, 0, 10, 10});
             parent->addChild(solid({0, 255, 0}, {100, 5, 10, 10}));
             return parent;
         },
         {5, 10}},
        {"a layout's own-size background picture overhanging its box",
         [&] {
             // The box ends at x = -4, so colour at (1, 11) has to come from the background
             // picture, which keeps its own 16 pixels and is not fitted to the 2 x 2 box. Bounds
             // taken from the content size would lose it.
             auto l = Layout::create(f.ui);
             l->setContentSize({2, 2});
             l->setPosition(-6, 10);
             l->setBackGroundImage("images/quad.png");
             return l;
         },
         {1, 11}},
        {"a pressed button zoomed over the edge",
         [&] {
             auto b = Button::create("images/frame.png", "", "", TextureResType::Local, f.ui);
             b->ignoreContentAdaptWithSize(false);
             b->setContentSize({10, 10});
             b->setAnchorPoint({0, 0});
             // At rest the button covers x -14 to -4 and is wholly off the canvas. The zoom of the
             // highlighted state is what carries it to x = 2, so its bounds must take the press
             // into account.
             b->setPosition(-14, 10);
             b->setPressedActionEnabled(true);
             b->setZoomScale(2);
             b->setHighlighted(true);
             return b;
         },
         {2, 15}},
    };
    for (const Reach& c : reaches) {
        auto root = Node::create();
        root->addChild(c.make());
        PixelImage img = f.draw(*root, 32, 32);
        EXPECT_FALSE(colorNear(pixelAt(img, c.at.x, c.at.y), kBlack)) << c.name;
    }
}

TEST(SceneRenderer, WhatAnOpaquePanelOverTheWholeCanvasHidesIsNotDrawn) {
    RenderFixture f;
    int drawn = 0;
    // Registered without bounds, so this drawer is not skipped for its position. A missing call
    // can then mean just one thing: the cover hid the node.
    f.renderer->addDrawer("Beneath", [&](const Node&, NodePainter&) { ++drawn; });
    struct Cover {
        const char* name;
        std::function<void(Layout&)> shape;
        bool underCamera;  // the node beneath in a camera's pass drawn before the default one
        bool hidden;
    };
    // Hiding is allowed only when the cover surely replaces every pixel. Each of the later cases
    // breaks one condition by a little: opacity 254 lets something through, height 31 leaves a row
    // open, and a turn of 3 degrees uncovers a corner.
    const Cover covers[] = {
        {"opaque over the whole canvas", [](Layout&) {}, false, true},
        {"opaque, over a camera's pass beneath", [](Layout&) {}, true, true},
        {"almost opaque", [](Layout& l) { l.setBackGroundColorOpacity(254); }, false, false},
        {"faded by its node", [](Layout& l) { l.setOpacity(200); }, false, false},
        {"a pixel short",
         [](Layout& l) {
             l.setContentSize({32, 31});
         },
         false, false},
        {"turned", [](Layout& l) { l.setRotation(3); }, false, false},
        {"no colour", [](Layout& l) { l.setBackGroundColorType(BackGroundColorType::None); }, false, false},
    };
    for (const Cover& c : covers) {
        drawn = 0;
        auto root = Node::create();
        auto beneath = std::make_shared<Probe>("Beneath");
        beneath->setContentSize({4, 4});
        root->addChild(beneath);
        if (c.underCamera) {
            beneath->setCameraMask(cameraMask(CameraFlag::User1));
            auto cam = Camera::createOrthographic(32, 32, 1, 100);
            cam->setCameraFlag(CameraFlag::User1);
            cam->setViewport({32, 32});
            cam->setPosition3D({0, 0, 10});
            // Depth -1 puts this pass before the default one, so the cover hides a node from an
            // earlier camera's pass and not just from its own.
            cam->setDepth(-1);
            root->addChild(cam);
        }
        auto cover = solid({0, 200, 0}, {0, 0, 32, 32});
        c.shape(*cover);
        root->addChild(cover);
        // The second probe is added after the cover and must be drawn in each case. It shares the
        // counter, so 1 means the lower one was skipped and 2 means both were drawn.
        auto above = std::make_shared<Probe>("Beneath");
        above->setContentSize({4, 4});
        root->addChild(above);
        PixelImage img = f.draw(*root, 32, 32);
        EXPECT_EQ(drawn, c.hidden ? 1 : 2) << c.name << ": only what lies above the cover is drawn";
        if (c.hidden) {
            // Checks that the cover itself was still painted. The probe above it counts without
            // drawing, so it leaves this pixel alone.
            EXPECT_TRUE(colorNear(pixelAt(img, 16, 16), {0, 200, 0, 255})) << c.name;
        }
    }
}

TEST(SceneRenderer, ButtonShowsItsPictureAndTitle) {
    RenderFixture f;
    auto b = Button::create("images/frame.png", "", "", TextureResType::Local, f.ui);
    b->setScale9Enabled(true);
    b->setCapInsets({4, 4, 4, 4});
    b->setContentSize({120, 48});
    b->setTitleText("出发");
    b->setTitleFontSize(24);
    b->setTitleColor({255, 255, 255});
    auto root = Node::create();
    root->addChild(b);
    PixelImage img = f.draw(*root, 120, 48);
    EXPECT_TRUE(colorNear(pixelAt(img, 2, 24), {200, 0, 0, 255}));
    // The rectangle covers x 30 to 90 and y 8 to 40, well inside the blue middle. The pixels that
    // differ from blue are thus the title's, two glyphs about 48 wide around x = 60, and not the
    // red border's.
    EXPECT_GT(pixelsDifferentFrom(img, {30, 8, 60, 32}, {0, 0, 200, 255}), 50) << "the title over the centre";
}

TEST(SceneRenderer, AGreyedButtonIsDrawnLighterThanItsPictureInGrey) {
    // Disabled titles take a dark grey: on a button greyed as plainly as a picture they would not read.
    RenderFixture f;
    // Gives the button and the picture the same box, so that the same point in both drawings comes
    // from the same point of the image file.
    auto place = [](Widget& w) {
        w.ignoreContentAdaptWithSize(false);
        w.setContentSize({120, 48});
        w.setAnchorPoint({0, 0});
    };
    auto button = Button::create("images/frame.png", "", "", TextureResType::Local, f.ui);
    auto picture = ImageView::create("images/frame.png", TextureResType::Local, f.ui);
    place(*button);
    place(*picture);
    picture->setGrey(true);
    // The button is drawn three times, each time under a new root that is gone by the time the
    // next is made.
    auto drawn = [&](const NodePtr& n) {
        auto root = Node::create();
        root->addChild(n);
        return f.draw(*root, 120, 48);
    };
    // Taken before the grey flag is set, as the reference for both the change and the restoring.
    const PixelImage plain = drawn(button);
    button->setGrey(true);
    const PixelImage greyed = drawn(button);
    const PixelImage greyPicture = drawn(picture);
    // One point on the red border and one in the blue middle. Red 200 turns to grey 60 and is
    // lifted by 60 * 178 / 255, about 41, to 101; blue 200 turns to about 23 and ends near 39. The
    // sum is capped at 255.
    for (Vec2 at : {Vec2{2, 24}, Vec2{60, 24}}) {
        const Color4B g = pixelAt(greyPicture, at.x, at.y), b = pixelAt(greyed, at.x, at.y);
        EXPECT_FALSE(colorNear(pixelAt(plain, at.x, at.y), b)) << at.x << ": the greyed button changed";
        EXPECT_EQ(b.r, b.g) << at.x;
        EXPECT_EQ(b.g, b.b) << at.x;
        // Its grey picture once more, added at 178/255.
        EXPECT_NEAR(b.r, std::min(255, g.r + g.r * 178 / 255), 2) << at.x;
        EXPECT_GT(b.r, g.r) << at.x;
    }
    button->setGrey(false);
    const PixelImage back = drawn(button);
    EXPECT_TRUE(colorNear(pixelAt(back, 2, 24), pixelAt(plain, 2, 24))) << "restored";
}

TEST(SceneRenderer, AGreyedSolidBoxWithATextIsLiftedLikeAGreyedButton) {
    // A box drawn as a button greys with its title: its fill must stay clearly lighter than the dark grey
    // greyed titles take. A bare box, or one whose text is hidden, stays in plain grey scale.
    struct Case {
        const char* name;
        bool text;
        // Has no effect when the case has no text.
        bool textVisible;
        int expected;  // the grey of the fill at a corner, away from the text
    };
    // (62, 112, 190) is 106 in grey scale; lifted, 106 + 106 * 178 / 255.
    const Case cases[] = {
        {"a box with a text", true, true, 180},
        {"a bare box", false, false, 106},
        {"a box whose text is hidden", true, false, 106},
    };
    for (const Case& c : cases) {
        RenderFixture f;
        auto root = Node::create();
        root->setContentSize({120, 48});
        auto box = solid({62, 112, 190}, {0, 0, 120, 48});
        if (c.text) {
            auto title = Text::create("OK", "", 20, f.ui);
            title->setPosition({60, 24});
            // A hidden title stays a child of the box, so this case separates having a text from
            // showing one: the fill must stay at 106.
            title->setVisible(c.textVisible);
            box->addChild(title);
        }
        root->addChild(box);
        box->setGrey(true);
        // (2, 2) is in the corner, far from the title around (60, 24), so the fill is measured
        // without any glyph pixels.
        const Color4B at = pixelAt(f.draw(*root, 120, 48), 2, 2);
        EXPECT_EQ(at.r, at.g) << c.name;
        EXPECT_EQ(at.g, at.b) << c.name;
        EXPECT_NEAR(at.r, c.expected, 2) << c.name;
        // The lift must go away with the flag. The second draw uses the same renderer and tree, so
        // anything kept from the greyed draw would show here.
        box->setGrey(false);
        EXPECT_TRUE(colorNear(pixelAt(f.draw(*root, 120, 48), 2, 2), {62, 112, 190, 255}))
            << c.name << ", restored";
    }
}

}  // namespace
}  // namespace eng
