// The renderer as the UI context's render host: targets made with the context are drawn without being
// tracked by hand, snapshots of the running scene come back as pictures a sprite shows, and the hook goes
// with the renderer.

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SpecialNodes.h"

namespace eng {
namespace {

using test::colorNear;

using test::kBlack;
constexpr Color4B kBandGreen{10, 200, 30, 255};

// A 720 x 1560 running scene: a green band 100 high along the bottom over the black clear colour.
struct HostedBackend {
    Director director;
    FileUtils files;
    std::shared_ptr<UiContext> ui = std::make_shared<UiContext>();
    std::unique_ptr<SdlRenderer> renderer;
    ScenePtr scene = Scene::create();

    HostedBackend() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        files.setSearchPaths({test::kRenderFixtures});
        ui->textures = std::make_shared<TextureCache>(files);
        director.setFrameSize({1080, 2340});
        director.setDesignResolution(720, 1280);
        std::string error;
        renderer = SdlRenderer::create(
            director, RenderServices{.files = &files, .ui = ui, .fonts = test::sharedFonts()},
            RendererSettings{}, RenderMode::Offscreen, &error);
        EXPECT_NE(renderer, nullptr) << error;
        auto band = Layout::create();
        band->setBackGroundColorType(BackGroundColorType::Solid);
        band->setBackGroundColor({kBandGreen.r, kBandGreen.g, kBandGreen.b});
        band->setContentSize({720, 100});
        scene->addChild(band);
        director.runWithScene(scene);
        director.step(1.0 / 60);
    }
};

Color4B framePixel(const PixelImage& img, float x, float y) {
    return test::pixelAt(img, x, y);
}

TEST(RenderHost, TargetMadeWithTheContextIsDrawnWithTheFrameWithoutTracking) {
    HostedBackend b;
    ASSERT_NE(b.renderer, nullptr);
    // The target stands in no tree: only its sprite is shown.
    auto rt = RenderTexture::create(16, 16, b.ui);
    rt->beginWithClear({200, 30, 30, 255});
    rt->end();
    SpritePtr shown = rt->getSprite();
    shown->setAnchorPoint({0, 0});
    shown->setPosition(300, 600);
    b.scene->addChild(shown);

    PixelImagePtr frame = b.renderer->renderFrame();
    EXPECT_TRUE(colorNear(framePixel(*frame, 308, 608), {200, 30, 30, 255})) << "the target's pass was drawn";
    EXPECT_TRUE(colorNear(framePixel(*frame, 308, 650), kBlack));
}

TEST(RenderHost, QuarterSnapshotIsAPictureASpriteShowsAndIsLetGoWhenNobodyHoldsIt) {
    HostedBackend b;
    ASSERT_NE(b.renderer, nullptr);
    ASSERT_EQ(b.ui->render->backend(), b.renderer.get());

    Snapshot snap = b.ui->render->snapshot(0.25f);
    ASSERT_FALSE(snap.empty());
    EXPECT_EQ(snap.texture->pixelSize, Size(180, 390)) << "a quarter of 720 x 1560";
    const std::string name = snap.texture->name;
    EXPECT_EQ(b.ui->textures->getTextureForKey(name), snap.texture);

    // Shown four times enlarged over the live scene, which has changed since: the picture is the still one.
    b.scene->removeAllChildren();
    auto sprite = Sprite::createWithTexture(snap.texture, b.ui);
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(4);
    b.scene->addChild(sprite);
    PixelImagePtr frame = b.renderer->renderFrame();
    EXPECT_TRUE(colorNear(framePixel(*frame, 360, 50), kBandGreen, 8)) << "the band as it was";
    EXPECT_TRUE(colorNear(framePixel(*frame, 360, 700), kBlack, 8));

    // The caller drops its key and the sprite goes: the pixels go with the next frame.
    b.ui->textures->removeTextureForKey(name);
    b.scene->removeAllChildren();
    sprite.reset();
    snap = {};
    b.renderer->renderFrame();
    EXPECT_EQ(b.renderer->scene().pictures().image(name), nullptr);
}

TEST(RenderHost, DestroyedRendererLeavesTheHookEmpty) {
    HostedBackend b;
    ASSERT_NE(b.renderer, nullptr);
    std::shared_ptr<RenderHost> host = b.ui->render;
    b.renderer.reset();
    EXPECT_EQ(host->backend(), nullptr);
    Snapshot snap = host->snapshot(0.25f);
    EXPECT_TRUE(snap.empty());
    EXPECT_EQ(host->headlessSnapshots(), std::vector<float>{0.25f});
}

}  // namespace
}  // namespace eng
