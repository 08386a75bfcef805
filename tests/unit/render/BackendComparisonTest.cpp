// The two drawing backends of the window against each other: the same screens drawn by the CPU raster
// (what screenshots keep) and by SDL's 2D renderer (here SDL's own software renderer, chosen by name as CI
// has no GPU) must give the same pictures, within a tolerance per channel on all but a small share of the
// pixels (edges are filtered a little differently). Also what only the accelerated path has: snapshots and
// render textures as render targets read back on demand, the log line of a program drawn plainly, and
// textures freed with the texture cache's eviction.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BackendCompare.h"
#include "RenderScreens.h"
#include "RenderTestSupport.h"
#include "engine/assets/Skeleton.h"
#include "engine/core/BuildPaths.h"
#include "engine/render/SdlRenderer.h"

namespace eng {
namespace {

// A window on SDL's offscreen video driver drawn through SDL's software renderer.
struct Accelerated {
    Director director;
    FileUtils files;
    std::shared_ptr<UiContext> ui = std::make_shared<UiContext>();
    // Declared after the director, the files and the ui it is created with, so it is destroyed
    // before them.
    std::unique_ptr<SdlRenderer> renderer;
    std::vector<std::string> log;

    Accelerated(std::vector<std::string> searchPaths, Size design) {
        // SDL reads the driver when its video part starts, so this has to come before the window
        // is opened. The 1 overwrites a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // ZQ_RENDER_COMPARE_DRIVER names another of SDL's renderers to compare (opengl where a GPU is).
        const char* driver = std::getenv("ZQ_RENDER_COMPARE_DRIVER");
        // A variable that is set but empty counts as unset and also gives the software renderer.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver && *driver ? driver : "software");
        files.setSearchPaths(std::move(searchPaths));
        director.setFrameSize(design);
        director.setDesignResolution(design.width, design.height);
        // The sprite frames load through the texture cache, so the texture cache has to exist
        // first.
        ui->textures = std::make_shared<TextureCache>(files);
        ui->frames = std::make_shared<SpriteFrameCache>(files, *ui->textures);
        ui->shaders = std::make_shared<ShaderCache>();
        std::string error;
        renderer = SdlRenderer::create(
            director, RenderServices{.files = &files, .ui = ui, .fonts = test::sharedFonts()},
            RendererSettings{}, RenderMode::Window, &error);
        // A constructor cannot use gtest's ASSERT macros, which return from the function. A
        // failure is recorded here, and the tests stop at their own check of ready().
        EXPECT_NE(renderer, nullptr) << error;
        if (!renderer) return;
        EXPECT_TRUE(renderer->openWindow(&error)) << error;
        // Text is measured by the renderer, so the metrics can be handed to the ui only once it
        // exists; this happens before a test builds its first node.
        ui->metrics = renderer->textMetrics();
        renderer->installTextMetrics();
        // Collecting begins after the window is open, so lines written while opening it are not
        // counted by the tests that check the log's size.
        renderer->setLog([this](std::string_view line) { log.emplace_back(line); });
    }
    bool ready() const { return renderer && renderer->accelerated(); }
    // A Scene is run as it is, and any other node is first put into a new one. One step of a
    // sixtieth of a second follows, so the tree has been updated once before a frame is drawn.
    void run(const NodePtr& root) {
        auto scene = std::dynamic_pointer_cast<Scene>(root);
        if (!scene) {
            scene = Scene::create();
            scene->addChild(root);
        }
        director.runWithScene(scene);
        director.step(1.0 / 60);
    }
};

TEST(BackendComparison, FixtureLayoutsAndScreensLookTheSameThroughBothBackends) {
    const std::string fixtures = std::string(ZQ_SOURCE_DIR) + "/tests/fixtures";
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        Size design;
        std::function<NodePtr(Accelerated&)> make;
    };
    // The outer lambda returns a maker for one layout. It keeps the name by pointer, which is fine
    // for the string literals passed below. The maker returns a node, so it can only use EXPECT;
    // the loop's ASSERT_NE stops the test on a null root.
    auto layout = [](const char* name) {
        return [name](Accelerated& a) {
            std::string error;
            NodePtr root = screens::loadLayout(a.files, a.ui, name, &error);
            EXPECT_NE(root, nullptr) << name << ": " << error;
            return root;
        };
    };
    const Case cases[] = {
        {"showcase", {test::kRenderFixtures}, {200, 300}, layout("showcase")},
        {"uiWidgets", {fixtures + "/engine/ui"}, {720, 1280}, layout("uiWidgets")},
        {"typicalScreen",
         {screens::screenPictureFolder()},
         {720, 1280},
         [](Accelerated& a) { return screens::typicalScreen(a.ui); }},
        {"featureScreen",
         {screens::screenPictureFolder()},
         {720, 1280},
         [](Accelerated& a) { return screens::featureScreen(a.ui); }},
    };
    for (const Case& c : cases) {
        // Every case gets its own window and caches, because the design size and the search paths
        // are fixed when they are built.
        Accelerated a(c.paths, c.design);
        ASSERT_TRUE(a.ready()) << "SDL's software renderer drives the accelerated path";
        NodePtr root = c.make(a);
        ASSERT_NE(root, nullptr) << c.name;
        a.run(root);
        // The same tree is drawn twice without a director step in between, so animation cannot
        // make the two pictures differ.
        PixelImagePtr gpu = a.renderer->drawWindowFrame();
        PixelImagePtr cpu = a.renderer->renderFrame();
        ASSERT_NE(gpu, nullptr);
        keep(c.name, *cpu, *gpu);
        const Difference d = compare(*cpu, *gpu, kTolerance);
        // Two blank pictures would agree perfectly, so the comparison counts only if the CPU drew
        // on more than 5% of the pixels.
        EXPECT_GT(d.inked, 0.05) << c.name << ": the screen draws something";
        // At 720 by 1280 there are 921600 pixels, of which up to 27648 may have a channel off by
        // more than 64.
        EXPECT_LE(d.share, kMaxShare) << c.name << ": worst channel difference " << d.worst;
        // A second frame draws from the kept textures and copies: the same picture again.
        PixelImagePtr again = a.renderer->drawWindowFrame();
        // With tolerance 0 a single differing channel value counts. A size mismatch fails too, as
        // compare then reports a share of 1.
        EXPECT_LE(compare(*gpu, *again, 0).share, 0.0) << c.name;
    }
}

TEST(BackendComparison, SnapshotIsARenderTargetReadBackOnlyForPixels) {
    Accelerated a({screens::screenPictureFolder()}, {720, 1280});
    ASSERT_TRUE(a.ready());
    a.run(screens::typicalScreen(a.ui));
    // A quarter of the 720 by 1280 window gives the 180 by 320 texture expected below.
    Snapshot snap = a.ui->render->snapshot(0.25f);
    ASSERT_FALSE(snap.empty());
    EXPECT_EQ(snap.texture->pixelSize, Size(180, 320));
    EXPECT_NE(a.renderer->scene().pictures().target(snap.texture->name), nullptr) << "held by SDL's renderer";

    // The blurred background the panels put behind themselves: the quarter snapshot, blurred, enlarged.
    auto scene = Scene::create();
    auto shown = Sprite::createWithTexture(snap.texture, a.ui);
    shown->setAnchorPoint({0, 0});
    // Four times 180 by 320 covers the whole window again, starting from the corner because the
    // anchor is 0, 0.
    shown->setScale(4);
    // The program has to be registered under its name before a node can be given it.
    a.ui->shaders->addProgram("blur", "", "");
    ProgramStatePtr blur = a.ui->shaders->setNodeProgram(*shown, "blur");
    ASSERT_NE(blur, nullptr);
    // The resolution is that of the snapshot being sampled, not that of the window it is enlarged
    // to.
    blur->setUniformVec2("resolution", {180, 320});
    blur->setUniformFloat("blurRadius", 3);
    blur->setUniformFloat("sampleNum", 3);
    scene->addChild(shown);
    a.director.runWithScene(scene);
    a.director.step(1.0 / 60);
    PixelImagePtr gpu = a.renderer->drawWindowFrame();
    PixelImagePtr cpu = a.renderer->renderFrame();  // the CPU reads the snapshot's pixels back
    keep("blurredSnapshot", *cpu, *gpu);
    const Difference d = compare(*cpu, *gpu, kTolerance);
    // The enlarged snapshot fills the window, so far more must be drawn than the 5% asked of the
    // plain screens.
    EXPECT_GT(d.inked, 0.5);
    EXPECT_LE(d.share, kMaxShare) << "worst " << d.worst;
}

TEST(BackendComparison, RenderTexturePassesLandInATargetAndReadBackUpright) {
    Accelerated a({test::kRenderFixtures}, {32, 32});
    ASSERT_TRUE(a.ready());
    auto source = ImageView::create("images/quad.png", TextureResType::Local, a.ui);
    source->setPosition(0, 0);
    auto holder = Node::create();
    holder->addChild(source);
    auto rt = RenderTexture::create(16, 16, a.ui);
    // Drawing into the texture happens between begin and end. The clear colour has alpha 0, so
    // parts the source leaves uncovered stay transparent.
    rt->beginWithClear({0, 0, 0, 0});
    rt->visit(*source);
    rt->end();
    // The source stays in the scene but hidden, so the colours found in the frame can only have
    // come through the render texture's sprite.
    source->setVisible(false);
    auto scene = Scene::create();
    scene->addChild(holder);
    rt->getSprite()->setAnchorPoint({0, 0});
    scene->addChild(rt->getSprite());
    a.director.runWithScene(scene);
    a.director.step(1.0 / 60);

    PixelImagePtr frame = a.renderer->drawWindowFrame();
    // Red at height 14 here and red at row 1 of the read-back below are the same top left corner:
    // pixelAt counts up from the bottom, straightAt down from the top. A picture turned upside
    // down would fail one of the two.
    EXPECT_TRUE(test::colorNear(test::pixelAt(*frame, 2, 14), {255, 0, 0, 255}, 8))
        << "upright through its sprite";
    EXPECT_TRUE(test::colorNear(test::pixelAt(*frame, 14, 2), {255, 255, 255, 255}, 8));
    EXPECT_NE(a.renderer->scene().pictures().target(rt->getTexture()->name), nullptr);
    PixelImagePtr pixels = a.renderer->scene().renderTexturePixels(*rt);
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(test::colorNear(pixels->straightAt(1, 1), {255, 0, 0, 255}, 8))
        << "the target's rows, top first";
    EXPECT_TRUE(test::colorNear(pixels->straightAt(14, 14), {255, 255, 255, 255}, 8));

    // A screenshot afterwards draws the same target from its read-back pixels.
    PixelImagePtr shot = a.renderer->renderFrame();
    // The CPU raster has to find the same corner in the same place, so reading back must not flip
    // the rows either.
    EXPECT_TRUE(test::colorNear(test::pixelAt(*shot, 2, 14), {255, 0, 0, 255}, 8));
}

TEST(BackendComparison, ProgramsWithoutAPreparedCopyAreDrawnPlainlyWithOneLogLine) {
    Accelerated a({test::kRenderFixtures}, {32, 32});
    ASSERT_TRUE(a.ready());
    auto v = ImageView::create("images/quad.png", TextureResType::Local, a.ui);
    v->setAnchorPoint({0, 0});
    auto w = ImageView::create("images/quad.png", TextureResType::Local, a.ui);
    w->setAnchorPoint({0, 0});
    // The second picture starts where the first ends, so neither hides the other.
    w->setPosition(16, 16);
    a.ui->shaders->addProgram("water1", "", "");
    a.ui->shaders->setNodeProgram(*v, "water1");
    a.ui->shaders->setNodeProgram(*w, "water1");
    auto root = Node::create();
    root->addChild(v);
    root->addChild(w);
    a.run(root);
    PixelImagePtr frame = a.renderer->drawWindowFrame();
    // Two nodes over two frames make four plain draws of the same program, and still one log line
    // is expected.
    a.renderer->drawWindowFrame();
    EXPECT_TRUE(test::colorNear(test::pixelAt(*frame, 2, 14), {255, 0, 0, 255}, 8)) << "the plain picture";
    // ASSERT rather than EXPECT, since the next line reads the first entry.
    ASSERT_EQ(a.log.size(), 1u);
    EXPECT_NE(a.log[0].find("water1"), std::string::npos) << a.log[0];
}

TEST(BackendComparison, PictureTexturesGoWithTheTextureCachesEviction) {
    Accelerated a({test::kRenderFixtures}, {32, 32});
    ASSERT_TRUE(a.ready());
    auto root = Node::create();
    auto v = ImageView::create("images/quad.png", TextureResType::Local, a.ui);
    root->addChild(v);
    a.run(root);
    a.renderer->drawWindowFrame(false);
    const GpuDevice* gpu = a.renderer->gpuDevice();
    ASSERT_NE(gpu, nullptr);
    // The count is taken after a frame, because the renderer makes its copy of a texture when
    // drawing it.
    const size_t shown = gpu->textureCount();
    EXPECT_GE(shown, 1u);

    // The widget goes and the cache lets the texture go: the next frame frees the renderer's copy.
    root->removeAllChildren();
    // Both the tree and this variable hold the widget, and the widget holds its texture. Both have
    // to let go before the cache finds the texture unused.
    v.reset();
    EXPECT_GE(a.ui->textures->removeUnusedTextures(), 1u);
    // The eviction alone is not what is measured: the renderer's count is read after one more
    // frame, which drops the copies that the cache no longer knows.
    a.renderer->drawWindowFrame(false);
    EXPECT_LT(gpu->textureCount(), shown);
}

TEST(BackendComparison, TurnedPicturesShareOneGeometryCallPerRunOfATexture) {
    // Rows of turned pictures: one texture throughout, then two textures taking turns, each picture
    // overlapping the one before so that a batch drawn out of order shows.
    struct Case {
        const char* name;
        std::vector<const char*> files;
        uint64_t calls;
    };
    // One texture lets the twelve pictures go out in a single call. With two taking turns the
    // texture changes at each picture, so none can be joined without changing the drawing order,
    // and twelve calls are needed.
    const Case cases[] = {
        {"one texture", {"images/quad.png"}, 1},
        {"two in turn", {"images/quad.png", "images/frame.png"}, 12},
    };
    for (const Case& c : cases) {
        Accelerated a({test::kRenderFixtures}, {160, 160});
        ASSERT_TRUE(a.ready());
        auto root = Node::create();
        for (int i = 0; i < 12; ++i) {
            // The index modulo the list's size repeats a single file, or alternates between two.
            auto s = Sprite::createWithFile(c.files[i % c.files.size()], a.ui);
            s->setPosition({20.f + 10 * i, 30.f + 8 * i});
            // The angles run from 20 to 97 degrees, so no picture stands upright and all take the
            // geometry path.
            s->setRotation(20.f + 7 * i);
            root->addChild(s);
        }
        a.run(root);
        const GpuDevice* gpu = a.renderer->gpuDevice();
        ASSERT_NE(gpu, nullptr);
        a.renderer->drawWindowFrame(false);  // textures made
        // The counter keeps running across frames, so the second frame's calls are the difference
        // from this value.
        const uint64_t before = gpu->geometryCalls();
        PixelImagePtr drawn = a.renderer->drawWindowFrame();
        EXPECT_EQ(gpu->geometryCalls() - before, c.calls) << c.name;
        PixelImagePtr cpu = a.renderer->renderFrame();
        // The call count alone would not show pictures batched in the wrong order; the overlaps
        // make that visible against the CPU's picture.
        const Difference d = compare(*cpu, *drawn, kTolerance);
        EXPECT_GT(d.inked, 0.05) << c.name;
        EXPECT_LE(d.share, kMaxShare) << c.name << ": worst channel difference " << d.worst;
    }
}

TEST(BackendComparison, TwoColourTintedSlotsDrawTheirDarkColourThroughBothBackends) {
    // The tinted figure: the torso's texels (220, 30, 30) with a blue dark colour draw (220, 30, 255), its
    // added glow with a green one (60, 255, 60); the arm, without one, draws as it always did.
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "upright");
        Accelerated a({test::kRenderFixtures}, {200, 200});
        ASSERT_TRUE(a.ready());
        // The cache loads through this window's files and textures, so it is created after them
        // and goes out of scope before them.
        SkeletonCache cache(a.files, a.ui->textures.get());
        std::string error;
        auto data = cache.load("spine/tinted", "spine/tinted.skel", "spine/figure.atlas", &error);
        ASSERT_NE(data, nullptr) << error;
        auto figure = SkeletonNode::create(data);
        figure->setPosition({100, 100});
        // The dark colours take effect only with this switched on.
        figure->setTwoColorTint(true);
        if (turned) figure->setRotation(15);
        auto root = Node::create();
        root->addChild(figure);
        a.run(root);
        PixelImagePtr gpu = a.renderer->drawWindowFrame();
        PixelImagePtr cpu = a.renderer->renderFrame();
        ASSERT_NE(gpu, nullptr);
        keep(turned ? "tintedTurned" : "tinted", *cpu, *gpu);
        const Difference d = compare(*cpu, *gpu, kTolerance);
        // Two percent of 200 by 200 is 800 pixels, a low bound because the figure covers just part
        // of the window.
        EXPECT_GT(d.inked, 0.02);
        EXPECT_LE(d.share, kMaxShare) << "worst channel difference " << d.worst;
        // The points below lie on the torso, the glow and the arm of the upright figure. Turned by
        // 15 degrees the parts move away from them, so that case relies on the comparison alone.
        if (!turned) {
            EXPECT_TRUE(test::colorNear(test::pixelAt(*gpu, 95, 108), {220, 30, 255, 255}, 8));
            EXPECT_TRUE(test::colorNear(test::pixelAt(*gpu, 100, 160), {60, 255, 60, 255}, 8));
            EXPECT_TRUE(test::colorNear(test::pixelAt(*gpu, 130, 120), {30, 200, 40, 255}, 8));
        }
    }
}

TEST(BackendComparison, GridMeshesSamplerStatesAndWaterLookTheSameThroughBothBackends) {
    struct Case {
        const char* name;
        int columns;
        float rotation;
        TextureSampling sampling;
        const char* program;
    };
    using Filter = TextureSampling::Filter;
    using Wrap = TextureSampling::Wrap;
    const Case cases[] = {
        {"mesh", 6, 0, {}, nullptr},
        // SDL's software renderer samples turned triangles nearest, the CPU bilinearly: seen at their own
        // size, only their colour edges differ.
        {"turned mesh", 5, 30, {}, nullptr},
        {"nearest quad", 0, 0, {Filter::Nearest, Wrap::Clamp, Wrap::Clamp}, nullptr},
        {"repeated quad", 0, 20, {Filter::Linear, Wrap::Repeat, Wrap::Repeat}, nullptr},
        {"nearest mesh", 4, 10, {Filter::Nearest, Wrap::Clamp, Wrap::Clamp}, nullptr},
        {"water3 mesh", 8, 0, {}, "water3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Accelerated a({test::kRenderFixtures}, {120, 120});
        ASSERT_TRUE(a.ready());
        auto sprite = Sprite::createWithFile("images/quad.png", a.ui);
        // The next line goes through this pointer, so a picture that failed to load has to stop
        // the test here.
        ASSERT_NE(sprite->getPicture().texture, nullptr);
        // Sampling belongs to the texture, not to the sprite, so it would affect other users of
        // the same picture. The texture comes from this case's own cache, so the setting does not
        // carry over to the next case.
        sprite->getPicture().texture->setSampling(c.sampling);
        sprite->setPosition({60, 60});
        // Turned pictures are enlarged less than upright ones, as the two backends sample them
        // differently along colour edges.
        sprite->setScale(c.rotation != 0 ? 1.5f : 4.5f);
        sprite->setRotation(c.rotation);
        // One number serves both directions: 6 gives a grid of 6 by 6, and 0 leaves the plain
        // quad.
        sprite->setMeshGrid(c.columns, c.columns);
        if (c.program) {
            a.ui->shaders->addProgram(c.program, "", "");
            ProgramStatePtr state = a.ui->shaders->setNodeProgram(*sprite, c.program);
            // The time is a fixed value instead of a running clock, so both backends draw the same
            // moment of the water.
            state->setUniformFloat("u_time", 3);
            state->setUniform("SEA_LIGHT", Vec3{0.2f, 0.5f, 0.9f});
            state->setUniform("SEA_DARK", Vec3{0, 0.1f, 0.3f});
        }
        auto root = Node::create();
        root->addChild(sprite);
        a.run(root);
        PixelImagePtr gpu = a.renderer->drawWindowFrame();
        PixelImagePtr cpu = a.renderer->renderFrame();
        ASSERT_NE(gpu, nullptr);
        keep(c.name, *cpu, *gpu);
        const Difference d = compare(*cpu, *gpu, kTolerance);
        // The smallest cases cover little of the window: 3% of 120 by 120 is 432 pixels.
        EXPECT_GT(d.inked, 0.03);
        EXPECT_LE(d.share, kMaxShare) << "worst channel difference " << d.worst;
    }
}

}  // namespace
}  // namespace eng
