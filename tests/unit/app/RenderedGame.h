#pragma once
// A started Game drawn by the offscreen renderer, with the fixture panels and a screen driver on its virtual
// clock: the base of the screenshot tests. shoot() writes the frame to the test's scratch folder for a look;
// the pixel helpers are what the checks read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "AppFixture.h"
#include "engine/render/Pixels.h"
#include "engine/render/SdlRenderer.h"
#include "game/app/GameScreens.h"
#include "game/ui/FixturePanels.h"

namespace zq::test {

struct RenderedGame : HostedGame {
    explicit RenderedGame(const std::string& prefix) : HostedGame(prefix) {}

    void SetUp() override {
        std::string error;
        renderer = eng::SdlRenderer::create(
            host.director, eng::RenderServices{.files = &host.files, .ui = ui, .fonts = nullptr},
            eng::RendererSettings{}, windowed ? eng::RenderMode::Window : eng::RenderMode::Offscreen, &error);
        ASSERT_NE(renderer, nullptr) << error;
        if (windowed) {
            ASSERT_TRUE(renderer->openWindow(&error)) << error;
        }
        renderer->installTextMetrics();
        ui->metrics = renderer->textMetrics();
        ui->textures = std::make_shared<eng::TextureCache>(host.files);
        ui->frames = std::make_shared<eng::SpriteFrameCache>(host.files, *ui->textures);
        ui->shaders = std::make_shared<eng::ShaderCache>();
        HostServices services = host.services();
        services.ui = ui;
        if (tweakServices) tweakServices(services);
        gameHost =
            std::make_unique<GameHost>(services, [](Game& g) { registerFixturePanels(g.popInfo, g.panels); });
        ASSERT_TRUE(gameHost->start());
        screens = std::make_unique<GameScreens>(game(), [this](double dt) {
            host.clock->advance(dt);
            gameHost->frame(dt);
        });
        if (!keepLoginScreen) {
            // See skipLoginScreen.
            for (int i = 0; i < 10 && !game().pnlMgr.isShow("login"); ++i) screens->driver().frame();
            game().pnlMgr.close("login", true, true);
        }
        screens->driver().wait(0.1);
    }
    void TearDown() override {
        screens.reset();
        gameHost.reset();
        renderer.reset();
    }

    // The current frame, also written as `file` in the scratch folder.
    eng::PixelImagePtr shoot(const std::string& file) {
        eng::PixelImagePtr image = renderer->renderFrame();
        EXPECT_TRUE(image && !image->empty());
        if (!image) return image;
        std::string error;
        EXPECT_TRUE(eng::savePng(*image, host.dir + "/" + file, &error)) << error;
        return image;
    }
    // Distinct colours among a sample of the pixels: a blank frame has one or two.
    static size_t distinctColours(const eng::PixelImage& img) {
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < img.rgba.size(); i += 4 * 7)
            colours.insert(uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
        return colours.size();
    }
    // Pixels of the node's box (design units, origin lower-left) within `tolerance` of a colour.
    static int pixelsNear(const eng::PixelImage& img, const eng::Node& node, eng::Color3B c, int tolerance) {
        const eng::Rect box = node.getBoundingBoxInWorld();
        int n = 0;
        for (int y = std::max(0, static_cast<int>(box.minY()));
             y < std::min(img.height, static_cast<int>(box.maxY())); ++y)
            for (int x = std::max(0, static_cast<int>(box.minX()));
                 x < std::min(img.width, static_cast<int>(box.maxX())); ++x) {
                const eng::Color4B p = img.straightAt(x, img.height - 1 - y);
                if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
                    std::abs(p.b - c.b) <= tolerance)
                    ++n;
            }
        return n;
    }

    std::shared_ptr<eng::UiContext> ui = std::make_shared<eng::UiContext>();
    // Set by a test before SetUp: what its Game is given, and whether the login screen stays.
    std::function<void(HostServices&)> tweakServices;
    bool keepLoginScreen = false;
    // A window too (the video driver and SDL's renderer as SDL_VIDEODRIVER and SDL_HINT_RENDER_DRIVER say),
    // so that drawWindowFrame draws through the window's path; screenshots stay the CPU raster's.
    bool windowed = false;
    std::unique_ptr<eng::SdlRenderer> renderer;
    std::unique_ptr<GameScreens> screens;
};

}  // namespace zq::test
