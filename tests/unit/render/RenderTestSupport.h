#pragma once
// Shared set-up of the renderer tests: the fixture folder, one font library for the whole program, a UI
// context with real caches and font metrics, and pixel reads in design coordinates.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/core/BuildPaths.h"
#include "engine/render/SceneRenderer.h"

namespace eng::test {

inline const std::string kRenderFixtures = std::string(ZQ_SOURCE_DIR) + "/tests/fixtures/render";

inline constexpr Color4B kBlack{0, 0, 0, 255};

// Opening the CJK face costs a few milliseconds; every test shares it.
inline std::shared_ptr<FontLibrary> sharedFonts() {
    static std::shared_ptr<FontLibrary> fonts = [] {
        std::string error;
        auto f = FontLibrary::open(FontSettings{}, &error);
        if (!f) ADD_FAILURE() << "the default CJK font did not open: " << error;
        return f;
    }();
    return fonts;
}

struct RenderFixture {
    FileUtils files;
    std::shared_ptr<UiContext> ui = std::make_shared<UiContext>();
    std::unique_ptr<SceneRenderer> renderer;

    RenderFixture() {
        files.setSearchPaths({kRenderFixtures});
        ui->metrics = std::make_shared<FontTextMetrics>(sharedFonts());
        ui->textures = std::make_shared<TextureCache>(files);
        ui->frames = std::make_shared<SpriteFrameCache>(files, *ui->textures);
        ui->shaders = std::make_shared<ShaderCache>();
        renderer = std::make_unique<SceneRenderer>(
            RenderServices{.files = &files, .ui = ui, .fonts = sharedFonts()});
    }

    // Draws the tree on a canvas of the given design size over opaque black.
    PixelImage draw(const Node& root, int w, int h, Color4B clear = {0, 0, 0, 255}) {
        PixelImage canvas(w, h);
        renderer->render(root, canvas, clear);
        return canvas;
    }
};

// The pixel at a design point (origin lower-left, y up) of a canvas.
inline Color4B pixelAt(const PixelImage& img, float x, float y) {
    return img.straightAt(static_cast<int>(x), img.height - 1 - static_cast<int>(y));
}

inline ::testing::AssertionResult colorNear(Color4B got, Color4B want, int tolerance = 3) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance &&
        d(got.a, want.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", " << int(got.a)
           << "), expected (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ", "
           << int(want.a) << ") within " << tolerance;
}

// Pixels of a design rectangle that differ from a colour.
inline int pixelsDifferentFrom(const PixelImage& img, Rect r, Color4B background) {
    int n = 0;
    for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
        for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x)
            if (!colorNear(pixelAt(img, static_cast<float>(x), static_cast<float>(y)), background, 8)) ++n;
    return n;
}

}  // namespace eng::test
