// The city page through both drawing backends of the window: the street map with its buildings and name
// plates under the city overlay, drawn by the CPU raster (what screenshots keep) and by SDL's 2D renderer
// (SDL's own software renderer, chosen by name as CI has no GPU), compared as the renderer's own screens are.

#include <SDL.h>

#include <cstdlib>

#include "RenderedGame.h"
#include "game/city/CityBg.h"
#include "game/core/Define.h"
#include "unit/render/BackendCompare.h"

namespace zq::test {
namespace {

struct CityBothBackends : RenderedGame {
    CityBothBackends() : RenderedGame("city-backends-") {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // ZQ_RENDER_COMPARE_DRIVER names another of SDL's renderers to compare (opengl where a GPU is).
        const char* driver = std::getenv("ZQ_RENDER_COMPARE_DRIVER");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver && *driver ? driver : "software");
        windowed = true;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) screens->driver().frame();
    }
};

TEST_F(CityBothBackends, TheCityPageLooksTheSameThroughBothBackends) {
    ASSERT_TRUE(renderer->accelerated()) << "SDL's software renderer drives the accelerated path";
    ui->frames->addSpriteFramesWithFile("ui/plist/common.plist");
    game().sceneMgr.switchTo("city");
    frames(10);
    game().pnlMgr.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_CITY));
    frames(60);
    ASSERT_TRUE(game().pnlMgr.isShow("city_main")) << "the overlay is up";
    auto* map = dynamic_cast<CityBg*>(getCityBg(game().sceneMgr.get()));
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->isVisible());
    ASSERT_FALSE(map->getBuild()->buildings().empty());

    eng::PixelImagePtr gpu = renderer->drawWindowFrame();
    eng::PixelImagePtr cpu = renderer->renderFrame();
    ASSERT_NE(gpu, nullptr);
    ASSERT_NE(cpu, nullptr);
    eng::keep("cityPage", *cpu, *gpu);
    const eng::Difference d = eng::compare(*cpu, *gpu, eng::kTolerance);
    EXPECT_GT(d.inked, 0.05) << "the page draws something";
    EXPECT_LE(d.share, eng::kMaxShare) << "worst channel difference " << d.worst << ", share " << d.share;
    // A second frame draws from the kept textures and copies: the same picture again.
    eng::PixelImagePtr again = renderer->drawWindowFrame();
    ASSERT_NE(again, nullptr);
    EXPECT_LE(eng::compare(*gpu, *again, 0).share, 0.0);
}

}  // namespace
}  // namespace zq::test
