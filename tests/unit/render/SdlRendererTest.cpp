// The SDL backend offscreen: screenshots at design size, the font metrics it installs, and the mouse and
// keys it feeds to the dispatcher (events pushed into SDL's queue, as a window would deliver them).

#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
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

// A window's pixel as the canvas's bytes would show it (red, green, blue).
Color4B surfacePixel(SDL_Surface* s, int x, int y) {
    Uint32 v = 0;
    std::memcpy(&v,
                static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch +
                    static_cast<size_t>(x) * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    Color4B c{0, 0, 0, 255};
    SDL_GetRGB(v, s->format, &c.r, &c.g, &c.b);
    return c;
}

// Where the window's surface does not show the frame centred in bands of the clear colour: the first
// pixel that differs, or empty.
std::string surfaceMismatch(SDL_Surface* s, const PixelImage& frame, Color4B clear) {
    const int x0 = (s->w - frame.width) / 2, y0 = (s->h - frame.height) / 2;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const bool in = x >= x0 && y >= y0 && x < x0 + frame.width && y < y0 + frame.height;
            const uint8_t* p = in ? frame.at(x - x0, y - y0) : nullptr;
            const Color4B want = in ? Color4B{p[0], p[1], p[2], 255} : clear;
            const Color4B got = surfacePixel(s, x, y);
            if (got.r != want.r || got.g != want.g || got.b != want.b)
                return "at " + std::to_string(x) + "," + std::to_string(y) + (in ? " (frame)" : " (band)");
        }
    return {};
}

// Every layout SDL may give a window's pixels takes the canvas's colours, converted in the copy.
TEST(SdlRenderer, TheCanvasIsCopiedIntoEverySurfaceLayoutInItsOwnColours) {
    PixelImage canvas(7, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) {
            uint8_t* p = canvas.at(x, y);
            p[0] = static_cast<uint8_t>(40 * x), p[1] = static_cast<uint8_t>(90 * y), p[2] = 200, p[3] = 255;
        }
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_XBGR8888, SDL_PIXELFORMAT_ARGB8888,
                          SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_RGB565}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 9, 5, 32, format);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 1, 2, 3));
        copyToSurface(canvas, {2, 1, 6, 3}, *s, 3, 2);  // 4 x 2 of the canvas at (3, 2)
        const int tolerance = format == SDL_PIXELFORMAT_RGB565 ? 8 : 0;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool in = x >= 3 && x < 7 && y >= 2 && y < 4;
                const uint8_t* p = in ? canvas.at(x - 3 + 2, y - 2 + 1) : nullptr;
                const Color4B want = in ? Color4B{p[0], p[1], p[2], 255} : Color4B{1, 2, 3, 255};
                const Color4B got = surfacePixel(s, x, y);
                EXPECT_TRUE(std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                            std::abs(got.b - want.b) <= tolerance)
                    << SDL_GetPixelFormatName(format) << " at " << x << "," << y;
            }
        SDL_FreeSurface(s);
    }
}

// Without a GPU the frame goes straight into the window's own pixels: where it changed after the first
// frame, all of it again once the display lost or resized them, with the letterbox bands in the clear
// colour.
TEST(SdlRenderer, AWindowWithoutAGpuShowsItsFrameInItsOwnPixelsWhereItChanged) {
    // A driver named by an earlier test would be drawn through instead.
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const std::string before = named ? named : "";
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    struct Restore {
        std::string hint;
        ~Restore() {
            if (!hint.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, hint.c_str());
        }
    } restore{before};
    RendererSettings cpu;
    cpu.software = true;
    cpu.clearColor = {20, 30, 40, 255};
    Backend b(RenderMode::Window, cpu);
    ASSERT_NE(b.renderer, nullptr);
    std::string error;
    ASSERT_TRUE(b.renderer->openWindow(&error)) << error;
    const std::string road = b.renderer->describeDrawing();
    EXPECT_NE(road.find("straight into the window's surface"), std::string::npos) << road;
    EXPECT_NE(road.find("--software"), std::string::npos) << road;
    EXPECT_FALSE(b.renderer->vsync()) << "no renderer to wait for the display: the pacer paces";

    auto scene = Scene::create();
    auto back = Layout::create();
    back->setBackGroundColorType(BackGroundColorType::Solid);
    back->setBackGroundColor({200, 60, 10});
    back->setContentSize({720, 1560});
    scene->addChild(back);
    auto box = Layout::create();
    box->setBackGroundColorType(BackGroundColorType::Solid);
    box->setBackGroundColor({10, 220, 90});
    box->setContentSize({200, 200});
    box->setPosition({100, 1200});
    scene->addChild(box);
    b.director.runWithScene(scene);
    b.director.step(1.0 / 60);
    b.renderer->present();

    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    SDL_Surface* s = SDL_GetWindowSurface(window);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    // The scene drawn whole at the size the window shows it.
    auto reference = [&](SDL_Surface* at) {
        const float k = std::min(at->w / 720.f, at->h / 1560.f);
        PixelImage img(static_cast<int>(std::lround(720 * k)), static_cast<int>(std::lround(1560 * k)));
        b.renderer->scene().render(*scene, img, cpu.clearColor, k);
        return img;
    };
    EXPECT_EQ(surfaceMismatch(s, reference(s), cpu.clearColor), "") << "the first frame";

    // A mark in the window's pixels far from the box stays through frames that change only the box.
    auto mark = [&] {
        SDL_Surface* now = SDL_GetWindowSurface(window);
        const SDL_Rect corner{now->w - 4, now->h - 4, 4, 4};
        SDL_FillRect(now, &corner, SDL_MapRGB(now->format, 255, 255, 255));
    };
    auto marked = [&] {
        SDL_Surface* now = SDL_GetWindowSurface(window);
        const Color4B c = surfacePixel(now, now->w - 1, now->h - 1);
        return c.r == 255 && c.g == 255 && c.b == 255;
    };
    mark();
    for (float x : {150.f, 190.f, 260.f}) {
        box->setPosition({x, 1150});
        b.director.step(1.0 / 60);
        b.renderer->present();
        EXPECT_TRUE(marked()) << "only the box's rectangles were copied at " << x;
        const PixelImage frame = reference(s);
        for (int y = 0; y < frame.height; ++y)  // the mark aside, the window shows the frame
            for (int xx = 0; xx < frame.width; ++xx) {
                const int sx = (s->w - frame.width) / 2 + xx, sy = (s->h - frame.height) / 2 + y;
                if (sx >= s->w - 4 && sy >= s->h - 4) continue;
                const Color4B got = surfacePixel(s, sx, sy);
                const uint8_t* p = frame.at(xx, y);
                ASSERT_TRUE(got.r == p[0] && got.g == p[1] && got.b == p[2])
                    << sx << "," << sy << " at " << x;
            }
    }

    // The display lost the window's pixels: all of them go up again, though nothing changed.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(window);
    ASSERT_EQ(SDL_PushEvent(&exposed), 1) << SDL_GetError();
    EXPECT_TRUE(b.renderer->pumpEvents());
    b.renderer->present();
    EXPECT_FALSE(marked());
    EXPECT_EQ(surfaceMismatch(s, reference(s), cpu.clearColor), "");

    // Made wider than tall: the frame drawn for the new size, centred between bands of the clear colour.
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_SetWindowSize(window, 2 * h, h);
    b.renderer->pumpEvents();
    b.renderer->present();
    SDL_Surface* wide = SDL_GetWindowSurface(window);
    ASSERT_NE(wide, nullptr);
    const PixelImage frame = reference(wide);
    EXPECT_EQ(frame.height, wide->h);
    EXPECT_LT(frame.width, wide->w);
    EXPECT_EQ(surfaceMismatch(wide, frame, cpu.clearColor), "");
}

// Where SDL offers no accelerated renderer at all (no OpenGL to load), only its software one, the window
// takes the same road as without a GPU and says why.
TEST(SdlRenderer, AWindowOfferedOnlySdlsSoftwareRendererDrawsStraightIntoItsSurface) {
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const std::string before = named ? named : "";
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so.1", 1);
    setenv("SDL_VIDEO_GL_DRIVER", "/nonexistent/libGL.so.1", 1);
    {
        Backend b(RenderMode::Window);
        ASSERT_NE(b.renderer, nullptr);
        std::string error;
        ASSERT_TRUE(b.renderer->openWindow(&error)) << error;
        const std::string road = b.renderer->describeDrawing();
        EXPECT_FALSE(b.renderer->accelerated()) << road;
        EXPECT_NE(road.find("straight into the window's surface"), std::string::npos) << road;
        EXPECT_NE(road.find("no accelerated renderer"), std::string::npos) << road;
    }
    unsetenv("SDL_VIDEO_EGL_DRIVER");
    unsetenv("SDL_VIDEO_GL_DRIVER");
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
