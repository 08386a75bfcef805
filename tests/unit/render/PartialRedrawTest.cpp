// Drawing only what changed: a canvas kept between frames and redrawn where nodes changed holds, frame after
// frame, the very bytes a full drawing of the same tree gives; a still screen draws nothing; one change draws
// only around the node that changed. Drawing in bands on several threads: the same bytes as one thread.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "RenderScreens.h"
#include "RenderTestSupport.h"
#include "engine/render/BandWorkers.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SpecialNodes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

// Two renderers over one UI context: one keeps its canvas and redraws what changed, in bands on four
// threads, the other draws every frame in full onto a fresh canvas on the calling thread alone.
struct TwoRenderers {
    test::RenderFixture f;
    SceneRenderer full{RenderServices{.files = &f.files, .ui = f.ui, .fonts = test::sharedFonts()}};
    PixelImage kept{720, 1280};

    TwoRenderers() {
        f.files.setSearchPaths({screens::screenPictureFolder()});
        f.renderer->setRasterThreads(4);
        full.setRasterThreads(1);
    }

    Redrawn partialFrame(const Node& root) {
        Redrawn r = f.renderer->renderChanged(root, kept, test::kBlack);
        f.renderer->endFrame();
        return r;
    }
    PixelImage fullFrame(const Node& root) {
        PixelImage canvas(720, 1280);
        full.render(root, canvas, test::kBlack);
        full.endFrame();
        return canvas;
    }
};

// The first differing pixel, for the failure message.
std::string firstDifferentPixel(const PixelImage& a, const PixelImage& b) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (std::memcmp(a.at(x, y), b.at(x, y), 4) != 0)
                return "first at " + std::to_string(x) + "," + std::to_string(y);
    return "none";
}

Node* named(const Node& root, std::string_view name) {
    Node* n = root.findChildByName(name);
    EXPECT_NE(n, nullptr) << name;
    return n;
}

TEST(PartialRedraw, ScriptedFramesRedrawnWhereTheyChangedEqualFullFramesByteForByte) {
    TwoRenderers r;
    ScenePtr scene = screens::featureScreen(r.f.ui);
    const UiContextPtr& ui = r.f.ui;
    // Nodes the script works on, beside the screen's own: a moving picture, a fading one, a turning one, a
    // picture moving inside a clipping layout, a changing text, and a label shown and hidden.
    auto mover = screens::picture(ui, "icon0.png", {100, 650}, 0.7f);
    mover->setName("mover");
    scene->addChild(mover);
    auto fader = screens::picture(ui, "icon3.png", {620, 650}, 0.9f);
    fader->setName("fader");
    scene->addChild(fader);
    auto turner = Sprite::createWithFile("icon5.png", ui);
    turner->setName("turner");
    turner->setPosition(250, 1050);
    scene->addChild(turner);
    auto window = Layout::create();
    window->setClippingEnabled(true);
    window->setContentSize({160, 120});
    window->setPosition(430, 1020);
    auto inside = screens::picture(ui, "icon1.png", {20, 60}, 1.1f);
    inside->setName("inside");
    window->addChild(inside);
    scene->addChild(window);
    auto countdown = Text::create("00:10", "", 26, ui);
    countdown->setName("countdown");
    countdown->enableOutline({0, 0, 0, 255}, 2);
    countdown->setPosition(600, 1230);
    scene->addChild(countdown);
    auto toast = Text::create("已领取奖励", "", 24, ui);
    toast->setName("toast");
    toast->setPosition(360, 700);
    toast->setVisible(false);
    scene->addChild(toast);

    const std::vector<std::function<void(int)>> steps = {
        [&](int i) { mover->setPosition(100.f + i * 13.37f, 650.f + i * 2.5f); },
        [&](int i) { fader->setOpacity(static_cast<uint8_t>(255 - i * 19)); },
        [&](int i) { turner->setRotation(i * 23.5f); },
        [&](int i) { inside->setPosition(20.f + i * 11.3f, 60.f - i * 3.1f); },
        [&](int i) { countdown->setString("00:" + std::to_string(10 - i % 10)); },
        [&](int i) { toast->setVisible(i % 3 == 1); },
        [&](int i) {
            if (i == 6) mover->setLocalZOrder(-1);  // now under the screen's backdrop
            if (i == 8) mover->setLocalZOrder(5);
        },
        [&](int i) {
            for (const NodePtr& n : scene->getChildren()) {
                if (auto* bar = dynamic_cast<LoadingBar*>(n.get())) bar->setPercent(i * 7.f);
                if (auto* t = dynamic_cast<ProgressTimer*>(n.get())) t->setPercentage(10.f + i * 8);
            }
        },
    };
    int partial = 0;
    for (int i = 0; i < 12; ++i) {
        if (i > 0)
            for (const auto& step : steps) step(i);
        if (i == 10) scene->removeChild(fader.get());
        const Redrawn drawn = r.partialFrame(*scene);
        const PixelImage want = r.fullFrame(*scene);
        partial += !drawn.full;
        ASSERT_EQ(r.kept.rgba, want.rgba) << "frame " << i << ": " << firstDifferentPixel(r.kept, want);
    }
    EXPECT_GE(partial, 10) << "the frames after the first are drawn where they changed, not in full";
}

TEST(PartialRedraw, AStillScreenRedrawsNothingAndOneTickRedrawsOnlyAroundItsLabel) {
    TwoRenderers r;
    ScenePtr scene = screens::typicalScreen(r.f.ui);
    auto countdown = Text::create("剩余 05:00", "", 22, r.f.ui);
    countdown->setName("countdown");
    countdown->setPosition(560, 1120);
    scene->addChild(countdown);

    EXPECT_TRUE(r.partialFrame(*scene).full) << "the first frame draws everything";
    const PixelImage first = r.kept;
    // Drawing marks nothing: the same tree again changes no pixel, and none is touched.
    for (int i = 0; i < 3; ++i) {
        const Redrawn still = r.partialFrame(*scene);
        EXPECT_FALSE(still.full);
        EXPECT_TRUE(still.rects.empty());
        EXPECT_EQ(still.pixels(), 0u);
    }
    EXPECT_EQ(r.kept.rgba, first.rgba);

    // Setting what is already there is no change either.
    countdown->setString("剩余 05:00");
    countdown->setPosition(560, 1120);
    EXPECT_EQ(r.partialFrame(*scene).pixels(), 0u);

    // A tick redraws the label's box and nothing far from it.
    const Rect before = countdown->getBoundingBox();
    countdown->setString("剩余 04:59");
    const Rect after = countdown->getBoundingBox();
    const Redrawn tick = r.partialFrame(*scene);
    ASSERT_FALSE(tick.full);
    ASSERT_FALSE(tick.rects.empty());
    const float x0 = std::min(before.minX(), after.minX()), x1 = std::max(before.maxX(), after.maxX());
    const float y0 = std::min(before.minY(), after.minY()), y1 = std::max(before.maxY(), after.maxY());
    for (const IRect& rect : tick.rects) {
        // Canvas rows run down from the top; a few pixels of slack for rounding.
        EXPECT_GE(rect.x0, x0 - 8);
        EXPECT_LE(rect.x1, x1 + 8);
        EXPECT_GE(rect.y0, 1280 - y1 - 8);
        EXPECT_LE(rect.y1, 1280 - y0 + 8);
    }
    EXPECT_LT(tick.pixels(), 720u * 1280 / 100);
    const PixelImage want = r.fullFrame(*scene);
    EXPECT_EQ(r.kept.rgba, want.rgba) << firstDifferentPixel(r.kept, want);

    // A node taken away redraws where it stood; one moved, where it stood and where it stands.
    Node* hint = named(*scene, "countdown");
    hint->setVisible(false);
    const Redrawn hidden = r.partialFrame(*scene);
    EXPECT_FALSE(hidden.full);
    EXPECT_GT(hidden.pixels(), 0u);
    EXPECT_EQ(r.kept.rgba, r.fullFrame(*scene).rgba);
}

TEST(PartialRedraw, ChangesBeyondTheNodesDrawTheWholeCanvas) {
    TwoRenderers r;
    ScenePtr scene = screens::typicalScreen(r.f.ui);
    r.partialFrame(*scene);
    EXPECT_FALSE(r.partialFrame(*scene).full);
    // Another clear colour, another root, and a kept canvas someone else drew on: all of it again.
    EXPECT_TRUE(r.f.renderer->renderChanged(*scene, r.kept, {10, 20, 30, 255}).full);
    ScenePtr other = screens::typicalScreen(r.f.ui);
    EXPECT_TRUE(r.f.renderer->renderChanged(*other, r.kept, {10, 20, 30, 255}).full);
    r.f.renderer->forgetKeptFrame();
    EXPECT_TRUE(r.f.renderer->renderChanged(*other, r.kept, {10, 20, 30, 255}).full);
    // Most of the screen changing is drawn in full.
    for (const NodePtr& n : other->getChildren()) n->setOpacity(200);
    EXPECT_TRUE(r.f.renderer->renderChanged(*other, r.kept, {10, 20, 30, 255}).full);
}

// Each screen drawn whole by one thread and by several sharing out its bands, at design size, at half size
// (bands of another height, text rendered for the scale) and on a canvas whose rows do not split evenly.
TEST(BandedDrawing, FramesDrawnOnSeveralThreadsEqualOneThreadByteForByte) {
    test::RenderFixture f;
    f.files.setSearchPaths({screens::screenPictureFolder()});
    SceneRenderer one{RenderServices{.files = &f.files, .ui = f.ui, .fonts = test::sharedFonts()}};
    one.setRasterThreads(1);
    const std::vector<std::pair<std::string, ScenePtr>> screens = {
        {"typical", screens::typicalScreen(f.ui)},
        {"features", screens::featureScreen(f.ui)},
        {"table", screens::tableScreen(f.ui, 500, TableLoadMode::OnDemand)},
    };
    struct Canvas {
        int w, h;
        float scale;
    };
    for (const auto& [name, scene] : screens)
        for (const Canvas c : {Canvas{720, 1280, 1}, Canvas{360, 640, 0.5f}, Canvas{720, 1277, 1}})
            for (int threads : {2, 3, 4, 7}) {
                SCOPED_TRACE(name + " " + std::to_string(c.w) + "x" + std::to_string(c.h) + " on " +
                             std::to_string(threads) + " threads");
                PixelImage want(c.w, c.h), got(c.w, c.h);
                one.render(*scene, want, test::kBlack, c.scale);
                one.endFrame();
                f.renderer->setRasterThreads(threads);
                ASSERT_EQ(f.renderer->rasterThreads(), threads);
                // Twice: the second drawing reads what the bands kept of their resampled pictures.
                for (int pass = 0; pass < 2; ++pass) {
                    f.renderer->render(*scene, got, test::kBlack, c.scale);
                    f.renderer->endFrame();
                    ASSERT_EQ(got.rgba, want.rgba)
                        << "pass " << pass << ": " << firstDifferentPixel(got, want);
                }
            }
}

TEST(BandedDrawing, WorkersRunEveryJobOnceAndPassOnWhatAJobThrows) {
    for (int threads : {1, 2, 4, 9}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        BandWorkers workers(threads);
        EXPECT_EQ(workers.threads(), threads);
        // Runs of every size, more and fewer jobs than threads, one after another on the same workers.
        for (int count : {0, 1, 3, 16, 2, 64}) {
            std::vector<std::atomic<int>> ran(static_cast<size_t>(count));
            workers.run(count, [&](int i) { ran[static_cast<size_t>(i)].fetch_add(1); });
            for (int i = 0; i < count; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)].load(), 1) << "job " << i;
        }
        std::atomic<int> ran{0};
        EXPECT_THROW(workers.run(8,
                                 [&](int i) {
                                     ran.fetch_add(1);
                                     if (i == 5) throw std::runtime_error("job 5");
                                 }),
                     std::runtime_error);
        EXPECT_EQ(ran.load(), 8) << "the other jobs still ran";
        std::atomic<int> after{0};
        workers.run(10, [&](int) { after.fetch_add(1); });
        EXPECT_EQ(after.load(), 10) << "the workers go on after a failed run";
    }
}

}  // namespace
}  // namespace eng
