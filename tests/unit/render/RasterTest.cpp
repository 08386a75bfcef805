// The rasteriser and the CPU programs, below any node tree.

#include "engine/render/Raster.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "RenderTestSupport.h"
#include "engine/render/Programs.h"
#include "engine/render/RowKernels.h"
#include "engine/render/SceneRenderer.h"

namespace eng {
namespace {

using test::colorNear;

// Local design points to the pixels of a canvas of height h (y flipped), after a node transform.
Projection project(const Mat4& node, int h) {
    // Flipping sends y to h - y: with h = 64, design y 20 becomes canvas row edge 44. It stands on
    // the left of the product, so the node's transform is applied first, in design points.
    Mat4 flip;
    flip.at(1, 1) = -1;
    flip.at(1, 3) = static_cast<float>(h);
    auto p = Projection::fromMatrix(flip * node);
    EXPECT_TRUE(p.has_value());
    return *p;
}

TEST(Raster, FillCoversExactlyTheTransformedQuad) {
    struct Case {
        const char* name;
        Mat4 transform;
        Rect local;
        Vec2 in;   // canvas pixels (top-left origin) that must be filled
        Vec2 out;  // and one that must not
    };
    // The plain rect spans x 10 to 30 and design y 10 to 20, which is canvas rows 44 to 53. Pixels
    // are judged by their centres: row 44 has its centre at design y 19.5 and is filled, row 43 at
    // 20.5 is not; column 29 is in, column 30 out. The quarter turn sends local (x, y) to design
    // (32 + y, 32 - x), so the quad fills columns 32 to 35 and rows 32 to 51; a turn the other way
    // would miss pixel 33, 50.
    const Case cases[] = {
        {"plain rect, upper edge exclusive", Mat4::translation(10, 10, 0), {0, 0, 20, 10}, {10, 44}, {10, 43}},
        {"plain rect, right edge exclusive", Mat4::translation(10, 10, 0), {0, 0, 20, 10}, {29, 50}, {30, 50}},
        {"scaled twice", Mat4::translation(0, 0, 0) * Mat4::scaling(2, 2, 1), {0, 0, 10, 10}, {19, 45}, {21, 45}},
        // A quarter turn clockwise on screen: the local x axis points down the canvas.
        {"turned clockwise", Mat4::translation(32, 32, 0) * Mat4::rotationZ(-kPi / 2), {0, 0, 20, 4}, {33, 50}, {50, 33}},
    };
    for (const Case& c : cases) {
        PixelImage canvas(64, 64);
        Paint paint;
        paint.color = Rgbaf::fromStraight(Color4B{255, 0, 0, 255});
        fillQuad(canvas, project(c.transform, 64), c.local, paint, nullptr);
        EXPECT_TRUE(colorNear(canvas.straightAt(int(c.in.x), int(c.in.y)), {255, 0, 0, 255})) << c.name;
        // The canvas starts clear, so an alpha of 0 shows that the fill never touched this pixel.
        EXPECT_EQ(canvas.straightAt(int(c.out.x), int(c.out.y)).a, 0) << c.name;
    }
}

TEST(Raster, BlendsPremultipliedAndHonoursClipCoverage) {
    PixelImage canvas(4, 1);
    canvas.fill({0, 0, 255, 255});
    Projection p = project(Mat4::identity(), 1);
    // Bounds are left, top, right and bottom, with right and bottom exclusive, and the coverage
    // holds one byte for each pixel inside them. The canvas is one pixel wider than the clip, so
    // column 3 tests the bounds and column 2 a coverage of 0.
    ClipRegion clip{.bounds = {0, 0, 3, 1}, .coverage = {255, 128, 0}};
    Paint half;
    half.color = Rgbaf::fromStraight(Color3B{255, 0, 0}, 0.5f);
    fillQuad(canvas, p, {0, 0, 4, 1}, half, &clip);
    EXPECT_TRUE(colorNear(canvas.straightAt(0, 0), {128, 0, 127, 255})) << "half red over blue";
    // Coverage 128 of 255 halves the paint's alpha of 0.5 to about 0.25: red 255 x 0.25 = 64, and
    // blue keeps 191.
    EXPECT_TRUE(colorNear(canvas.straightAt(1, 0), {64, 0, 191, 255})) << "half coverage halves the paint";
    EXPECT_TRUE(colorNear(canvas.straightAt(2, 0), {0, 0, 255, 255})) << "no coverage: untouched";
    EXPECT_TRUE(colorNear(canvas.straightAt(3, 0), {0, 0, 255, 255})) << "outside the clip's bounds";

    // An empty coverage means that each pixel within the bounds is fully covered, which is why the
    // intersection answers 255 at 7, 7. The bounds shared by both run from the larger left and top
    // to the smaller right and bottom.
    auto a = std::make_shared<ClipRegion>(ClipRegion{.bounds = {0, 0, 10, 10}, .coverage = {}});
    auto b = std::make_shared<ClipRegion>(ClipRegion{.bounds = {5, 5, 20, 20}, .coverage = {}});
    ClipPtr both = intersectClips(a, b);
    EXPECT_EQ(both->bounds, (IRect{5, 5, 10, 10}));
    EXPECT_EQ(both->at(4, 6), 0);
    EXPECT_EQ(both->at(7, 7), 255);
}

TEST(Raster, GradientGoesFromStartToEndAlongItsDirection) {
    PixelImage canvas(10, 10);
    Projection p = project(Mat4::identity(), 10);
    Paint paint;
    // The direction is in local points, where y grows upwards, so 0, -1 runs down the canvas. The
    // top row's centre lies 0.5 / 10 = 5% along the way: red 255 x 0.95 = 242 and blue 13. The
    // bottom row's lies at 95%, with the two swapped.
    fillGradient(canvas, p, {0, 0, 10, 10}, Rgbaf::fromStraight(Color4B{255, 0, 0, 255}),
                 Rgbaf::fromStraight(Color4B{0, 0, 255, 255}), {0, -1}, paint, nullptr);
    // Straight down by default: red along the top row, blue along the bottom.
    EXPECT_TRUE(colorNear(canvas.straightAt(5, 0), {242, 0, 13, 255}, 4));
    EXPECT_TRUE(colorNear(canvas.straightAt(5, 9), {13, 0, 242, 255}, 4));
}

// ---- Fast paths --------------------------------------------------------------------------------------------

// "" when two canvases of one size hold the same bytes, else the first pixel that differs.
std::string firstDifference(const PixelImage& a, const PixelImage& b) {
    // The loop runs over the first canvas's bytes, so both must have the same size.
    for (size_t i = 0; i < a.rgba.size(); ++i)
        if (a.rgba[i] != b.rgba[i]) {
            // Four bytes make a pixel: on a canvas 48 wide, byte 402 belongs to pixel 100, which
            // is column 4 of row 2, channel 2.
            const size_t px = i / 4;
            return "pixel (" + std::to_string(px % a.width) + ", " + std::to_string(px / a.width) + ") channel " +
                   std::to_string(i % 4) + ": " + std::to_string(a.rgba[i]) + " vs " + std::to_string(b.rgba[i]);
        }
    return "";
}

// A picture with every kind of texel: opaque, half-clear and clear, premultiplied.
std::shared_ptr<PixelImage> patterned(int w, int h) {
    auto img = std::make_shared<PixelImage>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img->at(x, y);
            // Texels whose x + y divides by 3 are clear; of the rest those with an odd sum are
            // opaque and those with an even one have alpha 128. So 0, 0 is clear, 0, 1 opaque and
            // 1, 1 half clear. The colours are scaled by the alpha below, so none exceeds it, as
            // premultiplied pixels require.
            const int a = (x + y) % 3 == 0 ? 0 : (x * 7 + y * 3) % 2 ? 255 : 128;
            p[0] = uint8_t((x * 37 % 256) * a / 255);
            p[1] = uint8_t((y * 53 % 256) * a / 255);
            p[2] = uint8_t(((x ^ y) * 29 % 256) * a / 255);
            p[3] = uint8_t(a);
        }
    return img;
}

// The same mapping with the homogeneous row doubled: drawing takes the general per-pixel walk (it is no
// longer affine) and, powers of two being exact, finds the very same local points.
Projection generalWalkOf(const Mat4& m) {
    Mat4 twice = m;
    // The divisor doubles along with the coordinates, so the quotient stays: a point at 10 / 1
    // becomes 20 / 2.
    for (float& v : twice.m) v *= 2;
    auto p = Projection::fromMatrix(twice);
    EXPECT_TRUE(p.has_value());
    return *p;
}

// A canvas to draw over whose colours differ from pixel to pixel and whose alpha alternates
// between 255 and 160 by column, so a blend that goes wrong only over a half-clear canvas shows
// too. Each call gives the same bytes, which lets tests make new copies to compare with.
PixelImage backdrop() {
    PixelImage canvas(48, 40);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            uint8_t* p = canvas.at(x, y);
            p[0] = uint8_t(x * 5), p[1] = uint8_t(y * 6), p[2] = 90, p[3] = uint8_t(x % 2 ? 255 : 160);
        }
    return canvas;
}

TEST(Raster, AxisAlignedSpansDrawWhatThePerPixelWalkDraws) {
    auto img = patterned(13, 11);
    const Rect crop{4, 3, 20, 14};
    auto coverage = std::make_shared<ClipRegion>();
    coverage->bounds = {2, 1, 40, 36};
    // Neighbouring bytes differ by 37 modulo 256, and 37 is odd, so all 256 values come up before
    // one repeats; 0 and 255 are among the weights tried.
    for (int i = 0; i < coverage->bounds.width() * coverage->bounds.height(); ++i)
        coverage->coverage.push_back(uint8_t(i * 37 % 256));
    struct Case {
        const char* name;
        Mat4 transform;
        Rect local;
        ImageRegion region;
        Rgbaf color;
        bool grey;
        const Rect* crop;
        const ClipRegion* clip;
    };
    // The region points at the picture without owning it; img lives to the end of the test and
    // outlasts all of them.
    auto regionOf = [&](Rect source) {
        ImageRegion r;
        r.image = img.get();
        r.source = source;
        return r;
    };
    const ImageRegion whole = regionOf({0, 0, 13, 11});
    ImageRegion flipped = whole, turned = regionOf({1, 2, 8, 10}), piece = regionOf({1, 1, 11, 9});
    flipped.flipX = flipped.flipY = true;
    turned.rotated = true;
    piece.part = Rect{3, 2, 4, 5};
    const Rgbaf white{1, 1, 1, 1}, tint{0.8f, 0.3f, 0.5f, 0.9f};
    const Case cases[] = {
        {"own size at whole pixels", Mat4::translation(3, 4, 0), {0, 0, 13, 11}, whole, white, false, nullptr, nullptr},
        {"stretched at a fraction", Mat4::translation(2.3f, 1.7f, 0), {0, 0, 31.5f, 22.25f}, whole, white, false, nullptr,
         nullptr},
        {"shrunk", Mat4::translation(5.5f, 6, 0), {0, 0, 7.2f, 5.1f}, whole, white, false, nullptr, nullptr},
        {"flipped and scaled by the node", Mat4::translation(1, 2, 0) * Mat4::scaling(1.7f, 2.2f, 1), {0, 0, 13, 11},
         flipped, white, false, nullptr, nullptr},
        {"mirrored by a negative scale", Mat4::translation(40, 3, 0) * Mat4::scaling(-2.5f, 1.5f, 1), {0, 0, 13, 11},
         whole, white, false, nullptr, nullptr},
        {"rotated atlas region", Mat4::translation(4.25f, 3, 0), {0, 0, 25, 17}, turned, white, false, nullptr, nullptr},
        {"scale-9 piece", Mat4::translation(6, 5, 0), {0, 0, 29, 19}, piece, white, false, nullptr, nullptr},
        {"tinted grey half-clear", Mat4::translation(3.6f, 2.1f, 0), {0, 0, 30, 25}, whole, tint, true, nullptr, nullptr},
        {"cropped", Mat4::translation(1.5f, 1, 0), {0, 0, 33, 27}, whole, tint, false, &crop, nullptr},
        {"through clip coverage", Mat4::translation(0.4f, 0.2f, 0), {0, 0, 44, 37}, whole, white, false, nullptr,
         coverage.get()},
    };
    for (const Case& c : cases) {
        // The same flip as in project(), but the matrix itself is needed here, because
        // generalWalkOf() has to double it before a projection is made of it.
        const Mat4 m = [&] {
            Mat4 flip;
            flip.at(1, 1) = -1;
            flip.at(1, 3) = 40;
            return flip * c.transform;
        }();
        Paint paint;
        paint.color = c.color;
        paint.grey = c.grey;
        paint.crop = c.crop;
        // Both drawings start from equal backdrops, so any differing byte comes from the way of
        // drawing.
        PixelImage fast = backdrop(), general = backdrop();
        drawImage(fast, *Projection::fromMatrix(m), c.local, c.region, paint, c.clip);
        drawImage(general, generalWalkOf(m), c.local, c.region, paint, c.clip);
        EXPECT_EQ(firstDifference(fast, general), "") << c.name;
        // Two drawings that both drew nothing would pass the comparison above; this rules that
        // out.
        EXPECT_NE(fast.rgba, backdrop().rgba) << c.name << ": something was drawn";

        // The same placements as plain fills: the region no longer matters, but the colour, grey
        // flag, crop and clip still apply.
        PixelImage fillFast = backdrop(), fillGeneral = backdrop();
        fillQuad(fillFast, *Projection::fromMatrix(m), c.local, paint, c.clip);
        fillQuad(fillGeneral, generalWalkOf(m), c.local, paint, c.clip);
        EXPECT_EQ(firstDifference(fillFast, fillGeneral), "") << c.name << " (fill)";
    }
}

TEST(Raster, KeptResamplingGivesTheSameBytesAndStaysBounded) {
    auto img = patterned(40, 30);
    ImageRegion region;
    region.image = img.get();
    // The owner is how the cache learns whether the picture is still alive; the end of this test
    // relies on it.
    region.owner = img;
    region.source = {0, 0, 40, 30};
    auto at = [](float x, float y) {
        Mat4 flip;
        flip.at(1, 1) = -1;
        flip.at(1, 3) = 120;
        return *Projection::fromMatrix(flip * Mat4::translation(x, y, 0));
    };
    const Rect stretched{0, 0, 97.5f, 71.25f};
    // A null cache draws directly and gives the reference. Canvas and background are new each
    // time, so the bytes depend on the placement alone and not on earlier calls.
    auto draw = [&](ResampleCache* cache, float x, float y) {
        PixelImage canvas(128, 120);
        canvas.fill({20, 40, 60, 255});
        drawImage(canvas, at(x, y), stretched, region, Paint{}, nullptr, cache);
        return canvas;
    };
    ResampleCache cache;
    const PixelImage reference = draw(nullptr, 5.3f, 7.6f);
    EXPECT_EQ(firstDifference(draw(&cache, 5.3f, 7.6f), reference), "") << "first sighting: drawn directly";
    // A single sighting leaves no entry. That is why the loops below draw each new placement
    // twice: the first turn compares the direct drawing, the second the kept one.
    EXPECT_EQ(cache.entries(), 0u);
    EXPECT_EQ(firstDifference(draw(&cache, 5.3f, 7.6f), reference), "") << "second sighting: kept, drawn from it";
    EXPECT_EQ(cache.entries(), 1u);
    EXPECT_EQ(firstDifference(draw(&cache, 5.3f, 7.6f), reference), "") << "drawn from the cache";
    // A whole pixel further the texel taps are the same: the kept bytes serve the new place.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(firstDifference(draw(&cache, 6.3f, 9.6f), draw(nullptr, 6.3f, 9.6f)), "");
    // The step from 5.3, 7.6 to 6.3, 9.6 is one whole pixel across and two up, so both fractions
    // stay the same and no entry is added.
    EXPECT_EQ(cache.entries(), 1u);
    // At another fraction of a pixel the taps differ: a placement of its own, never the old bytes.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(firstDifference(draw(&cache, 5.7f, 7.6f), draw(nullptr, 5.7f, 7.6f)), "");
    EXPECT_EQ(cache.entries(), 2u);

    // The stretched picture is 97.5 x 71.25 pixels at 4 bytes each, over 27,000 bytes, while this
    // budget is 16,384. Three sightings would have been enough to keep it, so only the size can be
    // what stops it.
    ResampleCache small(16 * 1024);
    for (int i = 0; i < 3; ++i) draw(&small, 5.3f, 7.6f);
    EXPECT_EQ(small.entries(), 0u) << "a placement larger than the budget is not kept";
    EXPECT_LE(small.bytes(), 16u * 1024);

    // Once the picture is gone its entries go too; a new picture at the same address never matches them.
    auto other = patterned(40, 30);
    // This region copies the first one's source and is drawn at the same place from a picture with
    // equal texels, yet it gets a third entry: entries belong to a picture, not to its content or
    // placement.
    ImageRegion gone = region;
    gone.owner = other;
    gone.image = other.get();
    PixelImage canvas(128, 120);
    for (int i = 0; i < 2; ++i) drawImage(canvas, at(5.3f, 7.6f), stretched, gone, Paint{}, nullptr, &cache);
    EXPECT_EQ(cache.entries(), 3u);
    // The region gone still stands at this point, so its owner field must not itself keep the
    // picture alive; otherwise the entry would outlast the reset. The pointer gone.image must not
    // be drawn from after this.
    other.reset();
    // Entries of vanished pictures are dropped at the end of a frame, so the count is read after
    // this call; the two entries of the first picture remain.
    cache.endFrame();
    EXPECT_EQ(cache.entries(), 2u);
}

// ---- Programs ------------------------------------------------------------------------------------------

// An 11 x 11 black image with one white pixel in the middle.
PixelImage dot() {
    // With black all around and a single white pixel, the red that a filter gives at some distance
    // from the middle is the very weight it puts on that distance.
    PixelImage img(11, 11);
    img.fill({0, 0, 0, 255});
    uint8_t* c = img.at(5, 5);
    c[0] = c[1] = c[2] = 255;
    return img;
}

// Runs a program for one pixel as a drawing at the image's own size would: the coordinates are the
// texel's centre as a fraction of the image, and the sampler's bounds are the whole image. The
// default vertex colour of white changes nothing.
Rgbaf shadeAt(const FragmentProgram& prog, const PixelImage& img, int x, int y, Rgbaf vc = {1, 1, 1, 1}) {
    Sampler s{
        .image = &img, .x0 = 0, .y0 = 0, .x1 = float(img.width), .y1 = float(img.height), .sampling = {}};
    return prog.shade(s, (x + 0.5f) / img.width, (y + 0.5f) / img.height, vc);
}

TEST(Raster, RowKernelsComputeWhatOnePixelAtATimeDoes) {
    // Odd lengths leave a tail drawn pixel by pixel; the vector body must agree with it byte for byte.
    uint32_t seed = 12345;
    // A generator with a fixed seed: each run of the test sees the same numbers, so a failing
    // round can be repeated. The multiplication wraps at 32 bits, which unsigned arithmetic
    // defines, and the top byte is returned, 0 to 255.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 24;
    };
    // About a quarter of the pixels are clear and a third of the others opaque, so a kernel's
    // shortcuts for these are met often. Each colour is scaled by the alpha and cannot exceed it.
    auto premultiplied = [&](uint8_t* p) {
        const uint32_t a = next() % 4 == 0 ? 0 : next() % 3 == 0 ? 255 : next();
        for (int k = 0; k < 3; ++k) p[k] = uint8_t(next() * a / 255);
        p[3] = uint8_t(a);
    };
    PixelImage picture(9, 7);
    for (int i = 0; i < 63; ++i) premultiplied(picture.rgba.data() + i * 4);
    for (int round = 0; round < 40; ++round) {
        // Lengths from 1 to 23 cover rows too short for a vector step as well as full steps
        // followed by a tail.
        const int n = 1 + int(next() % 23);
        std::vector<rows::Read> reads(n);
        for (auto& r : reads) {
            const uint32_t x = next() % 9, y = next() % 7;
            // A row of the 9 pixel wide picture is 36 bytes. The steps lead to the right and lower
            // neighbours and are 0 in the last column and row, so a read stays inside the picture:
            // at x 8, y 6 the offset is 248, the last pixel of the 252 bytes, and all four taps
            // read it.
            r = {y * 36 + x * 4, x + 1 < 9 ? 4u : 0u, y + 1 < 7 ? 36u : 0u, uint16_t(next()),
                 uint16_t(next())};
        }
        std::vector<uint8_t> row(n * 4), one(n * 4);
        rows::bilinearRow(picture.rgba.data(), reads.data(), n, row.data());
        for (int i = 0; i < n; ++i) {
            const rows::Read& r = reads[i];
            rows::bilinear(picture.rgba.data() + r.off, r.stepX, r.stepY, r.wx, r.wy, one.data() + i * 4);
        }
        EXPECT_EQ(row, one) << "bilinear, round " << round;
        // Reads on texel-centre rows take two taps: the same bytes as four with the lower ones weighed 0.
        for (auto& r : reads) r.wy = 0;
        rows::horizontalRow(picture.rgba.data(), reads.data(), n, row.data());
        rows::bilinearRow(picture.rgba.data(), reads.data(), n, one.data());
        EXPECT_EQ(row, one) << "horizontal, round " << round;

        rows::Tint tint;
        // Tint, grey and coverage follow different periods of the round number, so they meet in
        // several combinations: round 0 is grey only, round 1 tinted and weighed, round 9 all
        // three. The factor 256 does not fit a byte, so a kernel must not narrow the factors to 8
        // bits.
        if (round % 2) tint.k[0] = 200, tint.k[1] = 31, tint.k[2] = 256, tint.k[3] = 180;
        tint.grey = round % 3 == 0;
        std::vector<uint8_t> src(n * 4), dst(n * 4), cov(n);
        for (int i = 0; i < n; ++i) premultiplied(src.data() + i * 4), premultiplied(dst.data() + i * 4);
        for (auto& c : cov) c = next() % 3 == 0 ? 255 : uint8_t(next());
        const bool weighed = round % 4 == 1;
        // Compositing writes over its target, so each way gets its own copy of the same row.
        std::vector<uint8_t> vector = dst, scalar = dst;
        // No coverage row must mean the same as a coverage of 255 at each pixel, which is what the
        // single-pixel form is given in unweighed rounds.
        rows::compositeRow(vector.data(), src.data(), n, tint, weighed ? cov.data() : nullptr);
        for (int i = 0; i < n; ++i)
            rows::compositePixel(scalar.data() + i * 4, src.data() + i * 4, tint, tint.plain(),
                                 weighed ? cov[i] : 255);
        EXPECT_EQ(vector, scalar) << "composite, round " << round;

        // A premultiplied colour: no channel exceeds the alpha of 120. Filling a row must equal
        // compositing this one pixel over and over without a tint.
        const uint8_t colour[4] = {40, 0, 90, 120};
        std::vector<uint8_t> filled = dst, byPixel = dst;
        rows::fillRow(filled.data(), colour, n, weighed ? cov.data() : nullptr);
        for (int i = 0; i < n; ++i)
            rows::compositePixel(byPixel.data() + i * 4, colour, rows::Tint{}, true, weighed ? cov[i] : 255);
        EXPECT_EQ(filled, byPixel) << "fill, round " << round;
    }
}

// What drawing a picture through a projection means, pixel by pixel in floats: the pixels whose centres map
// inside the quad take the bilinear texel there, tinted, weighed by the clip and blended.
PixelImage drawnPixelByPixel(PixelImage canvas, const Projection& p, Rect local, const PixelImage& img,
                             Rgbaf tint, const ClipRegion* clip) {
    const Sampler s{
        .image = &img, .x0 = 0, .y0 = 0, .x1 = float(img.width), .y1 = float(img.height), .sampling = {}};
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            // The inverse is a 3 x 3 matrix stored row by row that takes canvas pixels back to
            // local points. The added 0.5 makes it the pixel's centre that decides.
            const double* m = p.inv;
            const double X = m[0] * (x + 0.5) + m[1] * (y + 0.5) + m[2],
                         Y = m[3] * (x + 0.5) + m[4] * (y + 0.5) + m[5],
                         W = m[6] * (x + 0.5) + m[7] * (y + 0.5) + m[8];
            // Points with no positive divisor lie behind the eye; dividing by it would bring them
            // back mirrored, perhaps inside the quad.
            if (W <= 0) continue;
            const double lx = X / W, ly = Y / W;
            // The lower bounds are inclusive and the upper ones exclusive, so two quads sharing an
            // edge never both take the same pixel.
            if (lx < local.minX() || lx >= local.maxX() || ly < local.minY() || ly >= local.maxY()) continue;
            const float cov = (clip ? clip->at(x, y) : 255) / 255.f;
            const float tx = float((lx - local.minX()) / local.size.width * img.width);
            // Local y runs up while image rows run down, so the bottom of the quad reads the
            // image's last row and the top its first.
            const float ty = float((1 - (ly - local.minY()) / local.size.height) * img.height);
            // The texel is premultiplied, so tint and coverage scale all four channels, and the
            // alpha that weighs the canvas below already includes the coverage. With c.r and c.a
            // at 0.5 over a canvas value of 100: 127.5 + 50 + 0.5 gives 178.
            const Rgbaf c = s.sample(tx, ty) * tint * cov;
            uint8_t* out = canvas.at(x, y);
            const float rgba[4] = {c.r, c.g, c.b, c.a};
            for (int k = 0; k < 4; ++k)
                out[k] = uint8_t(std::clamp(rgba[k] * 255.f + out[k] * (1 - c.a) + 0.5f, 0.f, 255.f));
        }
    return canvas;
}

TEST(Raster, TurnedAndTiltedPicturesDrawnByRowsMatchThePerPixelMapping) {
    auto img = patterned(13, 11);
    auto coverage = std::make_shared<ClipRegion>();
    coverage->bounds = {3, 2, 45, 37};
    for (int i = 0; i < coverage->bounds.width() * coverage->bounds.height(); ++i)
        coverage->coverage.push_back(uint8_t(i * 53 % 256));
    auto tilted = [](float depthPerY, float depthPerX) {
        Mat4 m = Mat4::translation(6.3f, 3.1f, 0) * Mat4::scaling(2.1f, 2.6f, 1);
        // These entries sit in the row that gives the divisor, which becomes 1 + depthPerY x y +
        // depthPerX x x in the picture's own points. With 0.02 the top edge at y 11 is divided by
        // 1.22 and the bottom edge by 1. They are set after the product, so the scaling does not
        // change them.
        m.at(3, 1) = depthPerY;  // farther up the picture: smaller on the canvas
        m.at(3, 0) = depthPerX;
        return m;
    };
    struct Case {
        const char* name;
        Mat4 transform;
        Rgbaf tint;
        const ClipRegion* clip;
    };
    const Case cases[] = {
        {"turned and scaled",
         Mat4::translation(22, 4, 0) * Mat4::rotationZ(0.5f) * Mat4::scaling(1.9f, 1.4f, 1),
         {1, 1, 1, 1},
         nullptr},
        {"turned, tinted, clipped",
         Mat4::translation(30, 30, 0) * Mat4::rotationZ(-2.2f) * Mat4::scaling(1.3f, 2.4f, 1),
         {0.7f, 0.2f, 0.5f, 0.8f},
         coverage.get()},
        {"tilted away from the eye", tilted(0.02f, 0), {1, 1, 1, 1}, nullptr},
        {"seen from the side", tilted(0.01f, 0.015f), {0.9f, 0.9f, 0.9f, 0.9f}, coverage.get()},
    };
    for (const Case& c : cases) {
        const Projection p = project(c.transform, 40);
        const Rect local{0, 0, 13, 11};
        ImageRegion region;
        region.image = img.get();
        region.source = {0, 0, 13, 11};
        Paint paint;
        paint.color = c.tint;
        PixelImage rows = backdrop();
        drawImage(rows, p, local, region, paint, c.clip);
        const PixelImage reference = drawnPixelByPixel(backdrop(), p, local, *img, c.tint, c.clip);
        // Drawn is counted on the reference, so an empty result from drawImage cannot hide behind
        // it. Off counts pixels, not channels, hence the break. The slack of 3 is there because
        // the rows weigh texels in whole steps while the reference works in floats.
        int drawn = 0, off = 0;
        for (size_t i = 0; i < rows.rgba.size(); i += 4) {
            drawn +=
                reference.rgba[i + 3] != backdrop().rgba[i + 3] || reference.rgba[i] != backdrop().rgba[i];
            for (int k = 0; k < 4; ++k)
                if (std::abs(int(rows.rgba[i + k]) - int(reference.rgba[i + k])) > 3) {
                    ++off;
                    break;
                }
        }
        EXPECT_GT(drawn, 100) << c.name;
        EXPECT_EQ(off, 0) << c.name;
    }
}

// What a partial redraw rests on: a drawing clipped to a rectangle (or cut by the canvas's edge) gives
// every pixel it draws the bytes the unclipped drawing gives it, whatever the transform and the paint.
TEST(Raster, AClippedDrawingDrawsTheVeryBytesOfTheUnclippedOne) {
    auto img = patterned(13, 11);
    auto tilted = [](float depthPerY, float depthPerX) {
        Mat4 m = Mat4::translation(16.3f, 3.1f, 0) * Mat4::scaling(9.1f, 4.6f, 1);
        m.at(3, 1) = depthPerY;
        m.at(3, 0) = depthPerX;
        return m;
    };
    const RadialSweep sweep{.box = {0, 0, 13, 11}, .mid = {0.5f, 0.5f}, .limit = 4.1f, .reverse = false};
    struct Case {
        const char* name;
        Mat4 transform;
        // The tint comes before the defaulted members, so most cases list three values and only
        // those for a fill or a sweep go on.
        Rgbaf tint;
        bool fill = false;
        const RadialSweep* sweep = nullptr;
    };
    const Case cases[] = {
        {"scaled by a fraction",
         Mat4::translation(3.3f, 2.7f, 0) * Mat4::scaling(13.93f, 4.07f, 1),
         {1, 1, 1, 1}},
        {"scaled, tinted",
         Mat4::translation(1.6f, 4.2f, 0) * Mat4::scaling(11.21f, 3.2f, 1),
         {0.7f, 0.3f, 0.5f, 0.8f}},
        {"turned",
         Mat4::translation(62, 4, 0) * Mat4::rotationZ(0.3f) * Mat4::scaling(10.9f, 3.4f, 1),
         {1, 1, 1, 1}},
        {"turned, filled",
         Mat4::translation(90, 30, 0) * Mat4::rotationZ(-2.2f) * Mat4::scaling(8.3f, 2.4f, 1),
         {0.6f, 0.2f, 0.1f, 0.7f},
         true},
        {"tilted away", tilted(0.02f, 0), {1, 1, 1, 1}},
        {"seen from the side", tilted(0.01f, 0.0015f), {0.9f, 0.9f, 0.9f, 0.9f}},
        {"a radial sweep",
         Mat4::translation(5.5f, 6.25f, 0) * Mat4::scaling(7.7f, 2.9f, 1),
         {1, 1, 1, 1},
         false,
         &sweep},
        {"across the canvas's left edge",
         Mat4::translation(-29.4f, 3, 0) * Mat4::scaling(13.3f, 2.9f, 1),
         {1, 1, 1, 1}},
        {"turned, long rows",
         Mat4::translation(-3, 2, 0) * Mat4::rotationZ(0.031f) * Mat4::scaling(61.7f, 3.3f, 1),
         {1, 1, 1, 1}},
        {"tilted, long rows",
         Mat4::translation(-5, 2, 0) * tilted(0.004f, 0) * Mat4::scaling(6.1f, 0.8f, 1),
         {1, 1, 1, 1}},
    };
    // A canvas this wide makes an error that builds up along a row visible: the case of turned
    // long rows is 13 x 61.7 = 802 points long and crosses all 720 columns.
    PixelImage back(720, 40);
    for (int y = 0; y < back.height; ++y)
        for (int x = 0; x < back.width; ++x) {
            uint8_t* p = back.at(x, y);
            // Red passes 255 from column 52 on and wraps in the conversion to a byte, which is
            // harmless because only equality with this same backdrop matters.
            p[0] = uint8_t(x * 5), p[1] = uint8_t(y * 6), p[2] = 90, p[3] = uint8_t(x % 2 ? 255 : 160);
        }
    for (const Case& c : cases) {
        const Projection p = project(c.transform, 40);
        const Rect local{0, 0, 13, 11};
        ImageRegion region;
        region.image = img.get();
        region.source = {0, 0, 13, 11};
        Paint paint;
        paint.color = c.tint;
        paint.sweep = c.sweep;
        auto draw = [&](PixelImage& canvas, const ClipRegion* clip) {
            if (c.fill)
                fillQuad(canvas, p, local, paint, clip);
            else
                drawImage(canvas, p, local, region, paint, clip);
        };
        PixelImage whole = back;
        draw(whole, nullptr);
        // A case whose picture missed the canvas would satisfy every comparison below, so it ends
        // the test here.
        ASSERT_NE(whole.rgba, back.rgba) << c.name << ": something is drawn";
        // Clips starting at every column of the left part, and a few across rows.
        int off = 0, outside = 0;
        for (int i = 0; i < 96; ++i) {
            // The first 80 clips start at columns 1, 10, 19 up to 712 and reach the canvas's right
            // and bottom edges; as 9 is odd, their starts fall on every offset within a group of
            // eight. The last 16 are narrow: i = 80 gives columns 140 to 157 and rows 2 to 22, and
            // i = 90 a single row.
            const IRect r =
                i < 80 ? IRect{i * 9 + 1, (i * 7) % 30, 720, 40} : IRect{(i * 13) % 150, 2, 158, 3 + i % 30};
            ClipRegion clip;
            clip.bounds = r;
            PixelImage part = back;
            draw(part, &clip);
            for (int y = 0; y < part.height; ++y)
                for (int x = 0; x < part.width; ++x) {
                    const bool in = x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
                    // Two promises are checked at once: inside the clip the bytes of the unclipped
                    // drawing, outside it the untouched backdrop. Each has its own counter, so a
                    // failure tells which one broke.
                    const uint8_t* want = in ? whole.at(x, y) : back.at(x, y);
                    if (std::memcmp(part.at(x, y), want, 4) != 0) ++(in ? off : outside);
                }
        }
        EXPECT_EQ(off, 0) << c.name << ": pixels the clip changed";
        EXPECT_EQ(outside, 0) << c.name << ": pixels drawn outside the clip";
    }
}

// Placements found where counting a row's points from the clip's first pixel moved a texel's weight by a
// 1/256th (one pixel each): a turned picture and one tilted under a camera.
TEST(Raster, ClippedPlacementsThatOnceShiftedAWeightDrawTheUnclippedBytes) {
    PixelImage img(13, 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x) {
            // The texels are opaque and differ strongly from their neighbours, so a small change
            // in a weight can show up as a changed byte.
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t((x * 97 + y * 31) % 256), p[1] = uint8_t((x * 13) ^ (y * 71)), p[2] = 200,
            p[3] = 255;
        }
    struct Case {
        const char* name;
        // In this layout entries 12 and 13 move the picture, and entry 7 adds to the divisor with
        // y, which makes the last two cases tilted. The digits are written out in full because the
        // cases depend on the exact fractions; rounding them would lose the placement.
        std::array<float, 16> matrix;  // column-major, as Mat4 keeps it
        int clipX0;
    };
    const Case cases[] = {
        {"turned",
         {12.3589163f, 2.35030699f, 0, 0, -1.20076716f, 6.31414557f, 0, 0, 0, 0, 1, 0, 8.06453323f,
          4.48487568f, 0, 1},
         111},
        {"turned the other way",
         {12.5711002f, -2.6141839f, 0, 0, 1.13041425f, 5.43594122f, 0, 0, 0, 0, 1, 0, 23.1686707f,
          13.2506132f, 0, 1},
         43},
        {"tilted",
         {10.730073f, 0, 0, 0, 0, 6.41583443f, 0, 0.00755531667f, 0, 0, 1, 0, 21.5975533f, 7.07267666f, 0, 1},
         73},
        {"tilted more",
         {10.4657145f, 0, 0, 0, 0, 6.21534443f, 0, 0.0157881454f, 0, 0, 1, 0, 6.78734398f, 9.7320919f, 0, 1},
         49},
    };
    for (const Case& c : cases) {
        Mat4 m;
        m.m = c.matrix;
        const Projection p = project(m, 40);
        ImageRegion region;
        region.image = &img;
        region.source = {0, 0, 13, 11};
        PixelImage whole(160, 40), part(160, 40);
        drawImage(whole, p, {0, 0, 13, 11}, region, Paint{}, nullptr);
        // The clip cuts only on the left, at the column given by the case, so the row's points may
        // be counted from there instead of from the picture's edge. Columns before it are not
        // compared.
        ClipRegion clip;
        clip.bounds = {c.clipX0, 0, 160, 40};
        drawImage(part, p, {0, 0, 13, 11}, region, Paint{}, &clip);
        int off = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = c.clipX0; x < 160; ++x) off += std::memcmp(part.at(x, y), whole.at(x, y), 4) != 0;
        // No tolerance and no allowed share: a single pixel is all that such a shift changes.
        EXPECT_EQ(off, 0) << c.name;
    }
}

TEST(Raster, AQuadClipIsTheStencilItsFillWouldMark) {
    struct Case {
        const char* name;
        Mat4 transform;
        IRect within;
    };
    Mat4 tilt = Mat4::translation(5, 2, 0);
    // The divisor grows to 1 + 0.015 x 29 = 1.435 at the far edge of the box, so its sides lean
    // together and are no longer parallel.
    tilt.at(3, 1) = 0.015f;
    const Case cases[] = {
        {"turned", Mat4::translation(30, 3, 0) * Mat4::rotationZ(0.7f), {0, 0, 64, 64}},
        {"turned, cut by its parent's clip",
         Mat4::translation(30, 3, 0) * Mat4::rotationZ(0.7f),
         {10, 12, 40, 50}},
        {"tilted", tilt, {0, 0, 64, 64}},
    };
    for (const Case& c : cases) {
        const Projection p = project(c.transform, 64);
        const Rect box{0, 0, 37, 29};
        PixelImage marks(64, 64);
        Paint stencil;
        stencil.stencilThreshold = 1;
        fillQuad(marks, p, box, stencil, nullptr);
        // The long way round: the quad is drawn as marks on a canvas of its own and the marks are
        // read back as a clip. clipFromQuad() has to give the same answer without that canvas.
        const ClipPtr marked = clipFromStencil(marks, false, c.within);
        const ClipPtr direct = clipFromQuad(p, box, c.within);
        int inside = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // The whole canvas is compared, including pixels beyond the parent's bounds, and
                // the first mismatch ends the test instead of reporting up to 4096 of them.
                ASSERT_EQ(direct->at(x, y), marked->at(x, y)) << c.name << " at " << x << "," << y;
                inside += direct->at(x, y) == 255;
            }
        // Two empty clips would agree as well; the box holds 37 x 29 = 1073 points, so even when
        // cut or tilted it must leave a good number of pixels.
        EXPECT_GT(inside, 200) << c.name;
    }
}

TEST(Programs, BlurIsATentFilterOfRadiusFive) {
    PixelImage img = dot();
    auto blur = makeBlurProgram({11, 11}, 6, 6);
    // The weights per axis run 1 .. 6 .. 1 over -5 .. 5 and total 1296.
    EXPECT_NEAR(shadeAt(*blur, img, 5, 5).r, 36.f / 1296, 1e-4);
    // The weight is 6 minus the distance, multiplied over the two axes: one step aside gives 5 x 6
    // = 30, and two across with three down gives 4 x 3 = 12.
    EXPECT_NEAR(shadeAt(*blur, img, 6, 5).r, 30.f / 1296, 1e-4);
    EXPECT_NEAR(shadeAt(*blur, img, 7, 8).r, 12.f / 1296, 1e-4);
    EXPECT_NEAR(shadeAt(*blur, img, 5, 5).a, 1, 1e-4) << "opaque stays opaque";

    struct Off {
        const char* name;
        float radius, samples;
    };
    // Either setting alone leaves nothing to average, and the program must then pass the texel
    // through: white times a vertex colour of 0.5 is 0.5.
    for (Off o : {Off{"radius 0", 0, 6}, Off{"one sample", 6, 1}}) {
        auto plain = makeBlurProgram({11, 11}, o.radius, o.samples);
        Rgbaf c = shadeAt(*plain, img, 5, 5, {0.5f, 0.5f, 0.5f, 0.5f});
        EXPECT_NEAR(c.r, 0.5f, 1e-4) << o.name << ": the texel times the vertex colour";
        EXPECT_NEAR(c.a, 0.5f, 1e-4) << o.name;
    }
}

// A program run through another: counts the calls, and with `whole` false hides its whole-image form.
struct Relay final : FragmentProgram {
    // Keeps a reference, so the program relayed to must outlive the relay.
    Relay(const FragmentProgram& p, bool w) : of(p), whole(w) {}
    Rgbaf shade(const Sampler& s, float u, float v, Rgbaf vc) const override {
        ++shaded;
        return of.shade(s, u, v, vc);
    }
    bool filterImage(const Sampler& s, PixelImage& out) const override {
        ++filtered;
        // Returning false tells the caller that there is no whole-image form, and it falls back to
        // shade() for each pixel. With whole unset the inner program is not even asked.
        return whole && of.filterImage(s, out);
    }
    const FragmentProgram& of;
    bool whole;
    // Mutable because both calls counted are const in the interface.
    mutable int shaded = 0, filtered = 0;
};

// The largest difference of one channel between two images of one size, with where it is.
std::pair<int, std::string> largestDifference(const PixelImage& a, const PixelImage& b) {
    std::pair<int, std::string> out{0, ""};
    // The bytes widen to int before the subtraction, so it cannot wrap. A tie keeps the first
    // place found, and equal images give 0 with an empty place.
    for (size_t i = 0; i < a.rgba.size(); ++i)
        if (std::abs(a.rgba[i] - b.rgba[i]) > out.first)
            out = {std::abs(a.rgba[i] - b.rgba[i]), "pixel " + std::to_string(i / 4 % a.width) + ", " +
                                                        std::to_string(i / 4 / a.width) + " channel " +
                                                        std::to_string(i % 4)};
    return out;
}

TEST(Programs, TheWholeImageBlurDrawsWhatThePerPixelBlurDraws) {
    // Sharp edges: opaque white left of column 9, clear to the right with a half-clear red square in it.
    auto img = std::make_shared<PixelImage>(21, 15);
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) {
            uint8_t* p = img->at(x, y);
            if (x < 9) p[0] = p[1] = p[2] = p[3] = 255;
            if (x >= 14 && x < 18 && y >= 4 && y < 9) p[0] = p[3] = 128;
        }
    const Rgbaf white{1, 1, 1, 1};
    struct Case {
        const char* name;
        Vec2 resolution;
        float radius, samples;
        Rect source;
        Rgbaf tint;
        // It applies when the step between samples is a whole number of texels: radius / samples x
        // image size / resolution. 6 / 6 x 21 / 21 is 1, 6 / 3 is 2 and half the resolution also
        // gives 2, while 5 / 3 and 21 / 20 are no whole steps.
        bool whole;  // the whole-image form applies
    };
    const Rect all{0, 0, 21, 15};
    const Case cases[] = {
        {"the capture settings", {21, 15}, 6, 6, all, white, true},
        {"tinted and half clear", {21, 15}, 6, 6, all, {0.25f, 0.5f, 0.5f, 0.5f}, true},
        {"steps of two texels", {21, 15}, 6, 3, all, white, true},
        {"half the resolution: steps of two texels", {10.5f, 7.5f}, 6, 6, all, white, true},
        {"a piece of the image, clamped to its edges", {21, 15}, 6, 6, {10, 5, 10, 9}, white, true},
        {"steps of 5/3 texel", {21, 15}, 5, 3, all, white, false},
        {"a resolution off the size", {20, 15}, 6, 6, all, white, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto blur = makeBlurProgram(c.resolution, c.radius, c.samples);
        // Both relays lead to the same blur, so the two pictures can differ only through the form
        // that was used.
        const Relay fast(*blur, true), slow(*blur, false);
        const int w = static_cast<int>(c.source.size.width), h = static_cast<int>(c.source.size.height);
        ImageRegion region;
        region.image = img.get();
        region.source = c.source;
        auto drawn = [&](const FragmentProgram& program) {
            PixelImage canvas(w, h);
            Paint paint;
            paint.color = c.tint;
            paint.program = &program;
            drawImage(canvas, project(Mat4::identity(), h), {0, 0, float(w), float(h)}, region, paint,
                      nullptr);
            return canvas;
        };
        const PixelImage viaFilter = drawn(fast), perPixel = drawn(slow);
        EXPECT_EQ(fast.filtered, 1) << "asked once per drawing";
        // Where the whole-image form is refused, each pixel is shaded once, 21 x 15 = 315 for the
        // full picture. The counts are read before the copies below, which run the same relays
        // again.
        EXPECT_EQ(fast.shaded, c.whole ? 0 : w * h);
        const auto [most, where] = largestDifference(viaFilter, perPixel);
        EXPECT_LE(most, 1) << where;
        // Column 20 is clear in the source, and the red square ends at column 17, three texels
        // away and within the blur's reach of five. Without such spreading the two forms might
        // agree by not blurring at all.
        EXPECT_GT(perPixel.at(w - 1, h / 2)[3], 0) << "the edge spread into the clear part";

        // The copies surfaces that draw plain pictures only are given.
        SceneRenderer renderer(RenderServices{});
        PixelImagePtr copyFast =
            renderer.preparedCopy(img, c.source, false, &fast, "fast", false, {255, 255, 255});
        PixelImagePtr copySlow =
            renderer.preparedCopy(img, c.source, false, &slow, "slow", false, {255, 255, 255});
        // Both copies are dereferenced next, so a missing one has to end the test here.
        ASSERT_TRUE(copyFast && copySlow);
        const auto [mostCopy, whereCopy] = largestDifference(*copyFast, *copySlow);
        EXPECT_LE(mostCopy, 1) << whereCopy;
    }
}

TEST(Programs, NamedProgramsReadTheirSharedState) {
    ShaderCache cache;
    for (const char* n : {"normal", "highLight", "water1", "blur", "ui_gray_scale"}) cache.addProgram(n, "", "");
    PixelImage img(40, 40);
    img.fill({51, 102, 51, 255});  // green 0.4, above the water threshold
    const Rgbaf faded{0.5f, 0.5f, 0.5f, 0.5f};

    for (const char* n : {"normal", "highLight", "water1"}) {
        ProgramChoice c = makeProgram(cache.getProgramState(n).get());
        ASSERT_NE(c.program, nullptr) << n;
        // The vertex colour has an alpha of 0.5, so a result of 1 shows that these programs do not
        // multiply by it.
        EXPECT_NEAR(shadeAt(*c.program, img, 5, 5, faded).a, 1, 1e-4) << n << " ignores the node's opacity";
    }
    EXPECT_TRUE(makeProgram(cache.getProgramState("ui_gray_scale").get()).grey);
    // A node without a program state has no program to run, and makeProgram() accepts the null
    // pointer for it.
    EXPECT_EQ(makeProgram(nullptr).program, nullptr);

    // water1 at act_time 0 brightens only the corner where 2u + v < 0.1; at 1 nothing.
    ProgramStatePtr water = cache.getProgramState("water1");
    water->setUniformFloat("act_time", 0);
    ProgramChoice w0 = makeProgram(water.get());
    // The centre of pixel 0, 0 has u = v = 0.0125, so 2u + v = 0.0375 and it lies in the band.
    // Pixel 20, 20 has u = v = 0.5125, a sum of about 1.54.
    EXPECT_NEAR(shadeAt(*w0.program, img, 0, 0).g, 1.0f, 1e-3) << "in the band: 2.5 x 0.4";
    EXPECT_NEAR(shadeAt(*w0.program, img, 20, 20).g, 0.4f, 1e-3) << "outside the band";
    water->setUniformFloat("act_time", 1);
    // The program is made anew after the uniform changed, so the check does not depend on whether
    // w0 would notice the new time.
    ProgramChoice w1 = makeProgram(water.get());
    for (int x : {0, 20, 39}) EXPECT_NEAR(shadeAt(*w1.program, img, x, x).g, 0.4f, 1e-3) << x;

    PixelImage dark(40, 40);
    dark.fill({51, 51, 51, 255});  // green 0.2: never brightened
    // The same corner of the picture, where brightening would have given 2.5 x 0.2 = 0.5; the
    // threshold on green keeps it from happening.
    EXPECT_NEAR(shadeAt(*w0.program, dark, 0, 0).g, 0.2f, 1e-3);

    // blur reads resolution / blurRadius / sampleNum from the one state of its program.
    PixelImage d = dot();
    ProgramStatePtr blur = cache.getProgramState("blur");
    blur->setUniformVec2("resolution", {11, 11});
    blur->setUniformFloat("blurRadius", 6);
    blur->setUniformFloat("sampleNum", 6);
    ProgramChoice b = makeProgram(blur.get());
    // The same weight that makeBlurProgram() gave when called directly with these values, so all
    // three uniforms arrived.
    EXPECT_NEAR(shadeAt(*b.program, d, 5, 5).r, 36.f / 1296, 1e-4);
}

}  // namespace
}  // namespace eng
