// Grid meshes, the water programs run on them, and texture sampler states, through the CPU raster. A grid
// without a program draws what the plain quad draws; the water programs move with their time uniform and
// stay inside the picture's area; nearest and linear filtering, clamped, repeated and mirrored wraps read
// the border texels as each should.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BackendCompare.h"
#include "RenderTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/ui/Sprite.h"

namespace eng {
namespace {

using test::colorNear;
using test::pixelAt;

// A picture put straight into the renderer's store under a texture of the cache.
TexturePtr addPicture(test::RenderFixture& f, const std::string& key, PixelImagePtr pixels) {
    // The pixels and the texture share one key, and the texture takes its size from the picture,
    // so a sprite made from the returned texture draws these pixels at one point a texel without
    // any file being read.
    f.renderer->pictures().setPixels(key, pixels);
    return f.ui->textures->addTexture(
        key, {static_cast<float>(pixels->width), static_cast<float>(pixels->height)});
}

// Two texels side by side, red then blue, two rows high.
PixelImagePtr redBlue() {
    // Both rows get the same bytes, so filtering or wrapping between rows changes nothing and a
    // sampled colour depends on x alone.
    auto img = std::make_shared<PixelImage>(2, 2);
    for (int y = 0; y < 2; ++y) {
        uint8_t* row = img->at(0, y);
        const uint8_t px[8] = {255, 0, 0, 255, 0, 0, 255, 255};
        std::copy(std::begin(px), std::end(px), row);
    }
    return img;
}

TEST(TextureSampling, FilterAndWrapReadTheBorderTexelsAsEachShould) {
    // The two texels stretched eight times over 16 x 16 pixels: pixel centre x lies at texel (x + 0.5) / 8.
    using Filter = TextureSampling::Filter;
    using Wrap = TextureSampling::Wrap;
    constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};
    // Pixel 7 lies at texel 7.5 / 8 = 0.9375, which is 0.4375 past red's centre at 0.5. Blue
    // therefore weighs 0.4375: 255 x 0.4375 = 112, and red keeps 143. Under the repeat wrap, pixel
    // 0 lies 0.4375 before red's centre and takes the same share from blue, while pixel 15 lies as
    // far past blue's centre and takes it from red.
    constexpr Color4B kMostlyRed{143, 0, 112, 255}, kMostlyBlue{112, 0, 143, 255};
    struct Case {
        const char* what;
        TextureSampling sampling;
        // The canvas column to look at, 0 to 15; the row is fixed at 8 because the rows are alike.
        int x;
        Color4B want;
    };
    const Case cases[] = {
        {"linear, clamped: the first column is the edge texel",
         {Filter::Linear, Wrap::Clamp, Wrap::Clamp},
         0,
         kRed},
        {"linear, clamped: the last column", {Filter::Linear, Wrap::Clamp, Wrap::Clamp}, 15, kBlue},
        {"linear between the texels", {Filter::Linear, Wrap::Clamp, Wrap::Clamp}, 7, kMostlyRed},
        {"linear, repeated: the first column reads the last texel too",
         {Filter::Linear, Wrap::Repeat, Wrap::Clamp},
         0,
         kMostlyRed},
        {"linear, repeated: the last column reads the first",
         {Filter::Linear, Wrap::Repeat, Wrap::Clamp},
         15,
         kMostlyBlue},
        {"linear, mirrored: the edge texel mirrors onto itself",
         {Filter::Linear, Wrap::MirroredRepeat, Wrap::Clamp},
         0,
         kRed},
        {"nearest: the last pixel of the red texel", {Filter::Nearest, Wrap::Clamp, Wrap::Clamp}, 7, kRed},
        {"nearest: the first pixel of the blue texel", {Filter::Nearest, Wrap::Clamp, Wrap::Clamp}, 8, kBlue},
        {"nearest, repeated: one texel a pixel still",
         {Filter::Nearest, Wrap::Repeat, Wrap::Repeat},
         0,
         kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fixture of its own for each case, so the sampling set on one case's texture cannot
        // reach the next.
        test::RenderFixture f;
        TexturePtr texture = addPicture(f, "redBlue", redBlue());
        texture->setSampling(c.sampling);
        auto scene = Scene::create();
        auto sprite = Sprite::createWithTexture(texture, f.ui);
        // With the anchor at the corner and a scale of 8, the 2 x 2 picture covers the 16 x 16
        // canvas exactly. Any shift would move the pixel centres and with them the filter weights
        // the expected colours are worked out from.
        sprite->setAnchorPoint({0, 0});
        sprite->setScale(8);
        scene->addChild(sprite);
        const PixelImage img = f.draw(*scene, 16, 16);
        EXPECT_TRUE(colorNear(pixelAt(img, static_cast<float>(c.x), 8), c.want, 2));
    }

    // Inside a quad the mirrored wrap reads what the clamp reads: the very bytes of the default.
    auto frameWith = [](std::optional<TextureSampling> sampling) {
        test::RenderFixture f;
        TexturePtr texture = addPicture(f, "redBlue", redBlue());
        if (sampling) texture->setSampling(*sampling);
        auto scene = Scene::create();
        auto sprite = Sprite::createWithTexture(texture, f.ui);
        sprite->setPosition({20, 20});
        sprite->setScale(9.5f);
        sprite->setRotation(20);
        scene->addChild(sprite);
        return f.draw(*scene, 40, 40).rgba;
    };
    EXPECT_EQ(frameWith(TextureSampling{Filter::Linear, Wrap::MirroredRepeat, Wrap::MirroredRepeat}),
              frameWith(std::nullopt));
}

TEST(GridMesh, AGridWithoutAProgramDrawsWhatThePlainQuadDraws) {
    // Unturned, the edges of the picture and of the grid's cells run along the pixel rows and
    // columns; turned by 30 degrees they cut across them, where gaps or doubled pixels between
    // cells would show.
    for (float rotation : {0.f, 30.f}) {
        SCOPED_TRACE(rotation);
        test::RenderFixture f;
        // Each call builds a new scene, so the two frames differ in the grid alone; 0 by 0 stands
        // for the plain quad.
        auto frame = [&](int columns, int rows) {
            auto scene = Scene::create();
            auto sprite = Sprite::createWithFile("images/quad.png", f.ui);
            sprite->setPosition({50, 50});
            sprite->setScale(2.5f);
            sprite->setRotation(rotation);
            sprite->setMeshGrid(columns, rows);
            scene->addChild(sprite);
            return f.draw(*scene, 100, 100);
        };
        const PixelImage quad = frame(0, 0), mesh = frame(6, 4);
        const Difference d = compare(quad, mesh, 8);
        // Two empty frames would agree perfectly, so the picture must be there before the
        // agreement counts.
        EXPECT_GT(d.inked, 0.1);
        EXPECT_LE(d.share, 0.01) << "worst channel difference " << d.worst;
    }
}

TEST(GridMesh, TheWaterProgramsMoveTheMeshOverTimeInsideThePicturesArea) {
    struct Case {
        const char* program;
        // The two programs spell this uniform differently, u_Time and u_time, so the name belongs
        // to the case. Setting the wrong one would leave the program's time as it was.
        const char* timeUniform;
        float later;
    };
    for (const Case& c : {Case{"water2", "u_Time", 10}, Case{"water3", "u_time", 20}}) {
        SCOPED_TRACE(c.program);
        test::RenderFixture f;
        f.ui->shaders->addProgram(c.program, "", "");
        auto scene = Scene::create();
        auto sprite = Sprite::createWithFile("images/quad.png", f.ui);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition({20, 20});
        // Dividing by the content size makes the picture 60 x 60 whatever the file's size. From
        // the corner at 20, 20 it spans 20 to 80 both ways, and on a 100 pixel canvas that square
        // stays in place when y is flipped.
        const Size size = sprite->getContentSize();
        sprite->setScale(60 / size.width, 60 / size.height);
        sprite->setMeshGrid(12, 12);
        // Foam along the bottom row, wave and wind everywhere, the depth growing upwards.
        std::vector<Color4B> colours;
        // A grid of 12 x 12 cells has 13 x 13 = 169 vertices, hence the inclusive bounds, and the
        // colours go row by row. The alpha runs from 80 to 80 + 14 x 12 = 248, so it stays within
        // a byte.
        for (int j = 0; j <= 12; ++j)
            for (int i = 0; i <= 12; ++i)
                colours.push_back(
                    {static_cast<uint8_t>(j == 0 ? 255 : 0), 255, 255, static_cast<uint8_t>(80 + 14 * j)});
        sprite->setMeshColors(colours);
        ProgramStatePtr state = f.ui->shaders->setNodeProgram(*sprite, c.program);
        ASSERT_NE(state, nullptr);
        state->setUniformFloat("u_1DivLevelWidth", 1 / size.width);
        state->setUniformFloat("u_1DivLevelHeight", 1 / size.height);
        state->setUniform("SHORE_DARK", Vec3{0.1f, 0.3f, 0.3f});
        state->setUniform("SHORE_LIGHT", Vec3{0.5f, 0.8f, 0.7f});
        state->setUniform("SEA_DARK", Vec3{0, 0.1f, 0.4f});
        state->setUniform("SEA_LIGHT", Vec3{0.2f, 0.4f, 0.9f});
        state->setUniformFloat("u_reflectionFactor", 0.5f);
        scene->addChild(sprite);

        // Scene and state are kept for both frames and only the time changes, so a pixel that
        // differs between them was moved by time.
        state->setUniformFloat(c.timeUniform, 0);
        const PixelImage first = f.draw(*scene, 100, 100);
        state->setUniformFloat(c.timeUniform, c.later);
        const PixelImage second = f.draw(*scene, 100, 100);

        int changed = 0, outside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                // The same half-open square the sprite was scaled to: columns and rows 20 to 79,
                // 3600 pixels.
                const bool inside = x >= 20 && x < 80 && y >= 20 && y < 80;
                const Color4B a = pixelAt(first, static_cast<float>(x), static_cast<float>(y)),
                              b = pixelAt(second, static_cast<float>(x), static_cast<float>(y));
                if (inside && !colorNear(a, b, 2)) ++changed;
                // Inside, a difference of up to 2 counts as rounding; outside, the comparison is
                // exact, so the faintest trace beyond the edge is counted, in either frame.
                if (!inside && (a != test::kBlack || b != test::kBlack)) ++outside;
            }
        EXPECT_GT(changed, 300) << "the surface moves between the two times";
        EXPECT_EQ(outside, 0) << "nothing is drawn outside the picture's area";
        EXPECT_GT(test::pixelsDifferentFrom(first, {20, 20, 60, 60}, test::kBlack), 3000)
            << "the mesh is drawn";
    }
}

}  // namespace
}  // namespace eng
