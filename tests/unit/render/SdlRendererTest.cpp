// The SDL backend offscreen: screenshots at design size, the font metrics it installs, and the mouse and
// keys it feeds to the dispatcher (events pushed into SDL's queue, as a window would deliver them).

#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/ui/Layout.h"

namespace eng {
namespace {

using test::colorNear;

std::string tmpPath(const std::string& name) {
    const char* base = std::getenv("ZQ_TEST_TMP");
    std::filesystem::path dir = base ? base : std::filesystem::temp_directory_path().string();
    dir /= "render";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

struct Backend {
    Director director;
    FileUtils files;
    std::unique_ptr<SdlRenderer> renderer;

    explicit Backend(RenderMode mode = RenderMode::Offscreen, RendererSettings settings = {}) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        files.setSearchPaths({test::kRenderFixtures});
        // A tall phone: the design width stays 720 and the height follows the screen.
        director.setFrameSize({1080, 2340});
        director.setDesignResolution(720, 1280);
        std::string error;
        renderer = SdlRenderer::create(
            director, RenderServices{.files = &files, .ui = nullptr, .fonts = test::sharedFonts()},
            std::move(settings), mode, &error);
        EXPECT_NE(renderer, nullptr) << error;
    }
};

TEST(SdlRenderer, ScreenshotIsThePngOfTheRunningSceneAtDesignSize) {
    Backend b;
    ASSERT_NE(b.renderer, nullptr);
    std::string path = tmpPath("shot.png");
    std::string error;
    EXPECT_FALSE(b.renderer->renderOffscreen(path, &error)) << "no scene yet";
    EXPECT_FALSE(error.empty());

    auto scene = Scene::create();
    auto panel = Layout::create();
    panel->setBackGroundColorType(BackGroundColorType::Solid);
    panel->setBackGroundColor({10, 200, 30});
    panel->setContentSize({720, 100});
    scene->addChild(panel);
    b.director.runWithScene(scene);
    b.director.step(1.0 / 60);

    ASSERT_TRUE(b.renderer->renderOffscreen(path, &error)) << error;
    auto bytes = FileUtils::readFile(path);
    ASSERT_TRUE(bytes.has_value());
    PixelImagePtr png = decodeImage(*bytes);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->width, 720);
    EXPECT_EQ(png->height, 1560) << "720 wide, the height adapted to the 1080 x 2340 screen";
    EXPECT_TRUE(colorNear(png->straightAt(360, 1559 - 50), {10, 200, 30, 255}))
        << "the panel along the bottom";
    EXPECT_TRUE(colorNear(png->straightAt(360, 100), {0, 0, 0, 255})) << "the clear colour above it";

    EXPECT_FALSE(b.renderer->renderOffscreen(*scene, tmpPath("no/such/dir/x.png"), &error))
        << "unwritable path";
}

TEST(SdlRenderer, WindowKeepsThePortraitShapeAndMapsTheMouseThroughTheLetterbox) {
    // SDL's offscreen driver makes real (invisible) windows, so the window path runs without a display.
    Backend b(RenderMode::Window);
    ASSERT_NE(b.renderer, nullptr);
    std::string error;
    ASSERT_TRUE(b.renderer->openWindow(&error)) << error;
    auto scene = Scene::create();
    b.director.runWithScene(scene);
    b.renderer->present();

    int w = 0, h = 0;
    SDL_Window* first = SDL_GetWindowFromID(1);
    ASSERT_NE(first, nullptr);
    SDL_GetWindowSize(first, &w, &h);
    ASSERT_GT(w, 0);
    EXPECT_NEAR(static_cast<double>(h) / w, 1560.0 / 720, 0.02) << "the design area's proportions";
    EXPECT_LE(w, 720);

    Vec2 centre = b.renderer->windowToWorld(w / 2, h / 2);
    EXPECT_NEAR(centre.x, 360, 720.0 / w + 1);
    EXPECT_NEAR(centre.y, 780, 1560.0 / h + 1);
    Vec2 topLeft = b.renderer->windowToWorld(0, 0);
    EXPECT_NEAR(topLeft.x, 0, 720.0 / w + 1);
    EXPECT_NEAR(topLeft.y, 1560, 1560.0 / h + 1);

    // Made wider than it is tall, the picture is letterboxed: the left band maps to the left edge.
    SDL_SetWindowSize(first, 2 * h, h);
    int w2 = 0, h2 = 0;
    SDL_GetWindowSize(first, &w2, &h2);
    if (w2 == 2 * h) {
        Vec2 band = b.renderer->windowToWorld(5, h2 / 2);
        EXPECT_NEAR(band.x, 0, 0.01);
        Vec2 mid = b.renderer->windowToWorld(w2 / 2, h2 / 2);
        EXPECT_NEAR(mid.x, 360, 720.0 / h2 * 1560 / 720 + 2);
    }
    b.renderer->present();
}

// An accelerated renderer whose OpenGL runs on the CPU draws every frame whole, slower than the CPU raster
// redrawing what changed: a window there takes the raster and says why, unless told to keep SDL's renderer.
TEST(SdlRenderer, AWindowWhoseOpenGlRunsOnTheCpuDrawsWithTheCpuRaster) {
    struct Case {
        const char* gl;
        bool cpu;
    };
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                          Case{"Software Rasterizer", true}, Case{"Apple Software Renderer", true},
                          Case{"GDI Generic", true}, Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
                          Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false}, Case{"", false}})
        EXPECT_EQ(isCpuGl(c.gl), c.cpu) << c.gl;

    // SDL's own choice of renderer, not one named by an earlier test.
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const std::string before = named ? named : "";
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    {
        Backend b(RenderMode::Window);
        ASSERT_NE(b.renderer, nullptr);
        std::string error;
        ASSERT_TRUE(b.renderer->openWindow(&error)) << error;
        const std::string road = b.renderer->describeDrawing();
        if (road.find("emulated on the CPU") == std::string::npos) {
            if (!before.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, before.c_str());
            GTEST_SKIP() << "no OpenGL emulated on the CPU here: " << road;
        }
        EXPECT_FALSE(b.renderer->accelerated()) << road;
        EXPECT_NE(road.find("CPU raster"), std::string::npos) << road;
        auto scene = Scene::create();
        b.director.runWithScene(scene);
        b.renderer->present();
    }
    {
        RendererSettings keep;
        keep.sdlOnCpuGl = true;
        Backend b(RenderMode::Window, keep);
        ASSERT_NE(b.renderer, nullptr);
        std::string error;
        ASSERT_TRUE(b.renderer->openWindow(&error)) << error;
        EXPECT_TRUE(b.renderer->accelerated()) << b.renderer->describeDrawing();
    }
    if (!before.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, before.c_str());
}

TEST(SdlRenderer, InstallsFontMetricsInTheDirector) {
    Backend b;
    ASSERT_NE(b.renderer, nullptr);
    Size fixed = b.director.getTextMetrics().measure("英雄", "", 20);
    b.renderer->installTextMetrics();
    Size font = b.director.getTextMetrics().measure("英雄", "", 20);
    EXPECT_EQ(font, b.renderer->textMetrics()->measure("英雄", "", 20));
    EXPECT_NE(font, fixed) << "the real face has its own line height";
    EXPECT_GT(font.width, 30);
}

TEST(SdlRenderer, MouseIsFingerZeroAndEscapeOrBackspaceIsTheBackKey) {
    Backend b;
    ASSERT_NE(b.renderer, nullptr);
    auto scene = Scene::create();
    b.director.runWithScene(scene);

    struct Seen {
        TouchPhase phase;
        Vec2 at;
    };
    std::vector<Seen> touches;
    auto touch = TouchListener::create();
    touch->onTouchBegan = [&](const Touch& t) {
        touches.push_back({TouchPhase::Began, t.getLocation()});
        return true;
    };
    touch->onTouchMoved = [&](const Touch& t) { touches.push_back({TouchPhase::Moved, t.getLocation()}); };
    touch->onTouchEnded = [&](const Touch& t) { touches.push_back({TouchPhase::Ended, t.getLocation()}); };
    b.director.getEventDispatcher().addEventListenerWithFixedPriority(touch, -1);
    std::vector<std::pair<KeyCode, bool>> keys;
    auto key = KeyListener::create();
    key->onKeyPressed = [&](KeyCode k) { keys.push_back({k, true}); };
    key->onKeyReleased = [&](KeyCode k) { keys.push_back({k, false}); };
    b.director.getEventDispatcher().addEventListenerWithFixedPriority(key, -1);

    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    auto mouse = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
        }
        push(e);
    };
    auto keyEvent = [&](Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        push(e);
    };
    SDL_Event drain;
    while (SDL_PollEvent(&drain)) {
    }
    mouse(SDL_MOUSEMOTION, 5, 5);  // no button down: no touch
    mouse(SDL_MOUSEBUTTONDOWN, 100, 1460);
    mouse(SDL_MOUSEMOTION, 120, 1400);
    mouse(SDL_MOUSEBUTTONUP, 130, 1300);
    keyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
    keyEvent(SDL_KEYUP, SDLK_ESCAPE);
    keyEvent(SDL_KEYUP, SDLK_BACKSPACE);
    keyEvent(SDL_KEYUP, SDLK_a);  // not a key the game reads
    EXPECT_TRUE(b.renderer->pumpEvents());

    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    // Window pixels are design units here (no window: the design area itself), y turned upward.
    EXPECT_NEAR(touches[0].at.x, 100.5f, 0.01f);
    EXPECT_NEAR(touches[0].at.y, 1560 - 1460.5f, 0.01f);
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[2].phase, TouchPhase::Ended);
    EXPECT_NEAR(touches[2].at.y, 1560 - 1300.5f, 0.01f);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], std::make_pair(KeyCode::Back, true));
    EXPECT_EQ(keys[1], std::make_pair(KeyCode::Back, false));
    EXPECT_EQ(keys[2], std::make_pair(KeyCode::Back, false));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(b.renderer->pumpEvents()) << "closing the window ends the loop";
    EXPECT_TRUE(b.director.isEndRequested());
}

}  // namespace
}  // namespace eng
