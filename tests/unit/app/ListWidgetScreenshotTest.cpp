// The list widgets drawn by the offscreen renderer: a 30-row table with its bar, the tab group with its
// second tab selected and a grid. The picture goes to the scratch folder for a look; the checks are that
// it is not blank, that row texts are drawn in their rows and that the selected tab wears its look.

#include <gtest/gtest.h>

#include <set>

#include "AppFixture.h"
#include "engine/render/Pixels.h"
#include "engine/render/SdlRenderer.h"
#include "game/app/GameScreens.h"
#include "game/ui/FixturePanels.h"

namespace zq {
namespace {

struct ListShots : test::HostedGame {
    ListShots() : test::HostedGame("listshot-") {}

    void SetUp() override {
        std::string error;
        renderer = eng::SdlRenderer::create(
            host.director, eng::RenderServices{.files = &host.files, .ui = ui, .fonts = nullptr},
            eng::RendererSettings{}, eng::RenderMode::Offscreen, &error);
        ASSERT_NE(renderer, nullptr) << error;
        renderer->installTextMetrics();
        ui->metrics = renderer->textMetrics();
        ui->textures = std::make_shared<eng::TextureCache>(host.files);
        ui->frames = std::make_shared<eng::SpriteFrameCache>(host.files, *ui->textures);
        ui->shaders = std::make_shared<eng::ShaderCache>();
        HostServices services = host.services();
        services.ui = ui;
        gameHost =
            std::make_unique<GameHost>(services, [](Game& g) { registerFixturePanels(g.popInfo, g.panels); });
        ASSERT_TRUE(gameHost->start());
        screens = std::make_unique<GameScreens>(game(), [this](double dt) {
            host.clock->advance(dt);
            gameHost->frame(dt);
        });
        screens->driver().wait(0.1);
    }
    void TearDown() override {
        screens.reset();
        gameHost.reset();
        renderer.reset();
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
    std::unique_ptr<eng::SdlRenderer> renderer;
    std::unique_ptr<GameScreens> screens;
};

TEST_F(ListShots, TableBarTabsAndGrid) {
    ScreenDriver& s = screens->driver();
    s.open("fixtureLists");
    s.wait(0.2);
    ASSERT_TRUE(s.tap("fixtureLists/tab2"));
    s.wait(0.2);
    eng::PixelImagePtr image = renderer->renderFrame();
    ASSERT_TRUE(image && !image->empty());
    std::string error;
    EXPECT_TRUE(eng::savePng(*image, host.dir + "/fixtureLists.png", &error)) << error;

    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image->rgba.size(); i += 4 * 7)
        colours.insert(uint32_t(image->rgba[i]) << 16 | uint32_t(image->rgba[i + 1]) << 8 |
                       image->rgba[i + 2]);
    EXPECT_GT(colours.size(), 8u) << "not blank";

    eng::Node* row = s.find("fixtureLists/lblRow");
    ASSERT_NE(row, nullptr);
    EXPECT_GT(pixelsNear(*image, *row, {255, 255, 255}, 60), 40) << "a row's text is drawn";
    EXPECT_GT(pixelsNear(*image, *s.find("fixtureLists/tab2"), {226, 178, 74}, 10), 8000)
        << "the selected tab's look";
    EXPECT_EQ(pixelsNear(*image, *s.find("fixtureLists/tab1"), {226, 178, 74}, 10), 0);
    EXPECT_GT(pixelsNear(*image, *s.find("fixtureLists/imgBar"), {238, 206, 128}, 10), 300)
        << "the bar's thumb";
    EXPECT_GT(pixelsNear(*image, *s.find("fixtureLists/svGrid"), {70, 110, 150}, 10), 20000)
        << "the grid's items";
}

}  // namespace
}  // namespace zq
