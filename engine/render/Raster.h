#pragma once
// The CPU rasteriser: quads of a node's local space drawn into a pixel image through a projection.
//
// Index
// - Rgbaf, IRect            premultiplied float colour; integer pixel rectangle (half-open)
// - ClipRegion              the pixels drawing may touch: a rectangle, optionally with per-pixel coverage
// - Projection              node-local points (origin lower-left, y up) to canvas pixels (origin top-left)
// - Sampler                 bilinear reads of an image region, clamped to the region's edges
// - FragmentProgram         a per-pixel program run in place of the plain textured colour
// - RadialSweep             the part of a quad a radial timer shows
// - Paint                   vertex colour, grey flag, program, stencil mode
// - ResampleCache          bilinear results of scaled pictures kept between frames (bounded, LRU)
// - fillQuad / fillGradient / drawImage
//
// Every quad is drawn by inverse mapping: a pixel is drawn when its centre, taken back into local space
// through the inverse projection, lies inside the quad. A quad covers [x0, x1) x [y0, y1) of local space, so
// quads that share an edge (the nine pieces of a scale-9 image) tile without gaps or double-drawn seams.
//
// Drawing goes by rows: the run of a row's pixels inside the quad is found from the row's mapping, then
// filled whole. Under an affine map, and under a camera tilted about the canvas's horizontal axis (the
// city's), the local point moves linearly along a row and texels are evaluated per column in fixed point;
// other perspective rows divide per pixel. Axis-aligned pictures read their texels per column and per row
// once; pictures drawn at their own size are blended row by row straight from their pixels. A row's local
// points are counted from the quad's own first column, never from where the canvas or the clip cut it, so a
// clipped drawing (a partial redraw) gives each pixel it draws the very bytes an unclipped one does.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/TextureCache.h"
#include "engine/core/Math.h"
#include "engine/render/Pixels.h"

namespace eng {

struct Rgbaf {
    float r = 0, g = 0, b = 0, a = 0;
    Rgbaf operator*(const Rgbaf& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Rgbaf operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Rgbaf operator+(const Rgbaf& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // The premultiplied form of an 8-bit straight colour with an extra opacity factor.
    static Rgbaf fromStraight(Color3B c, float alpha) {
        return {c.r / 255.f * alpha, c.g / 255.f * alpha, c.b / 255.f * alpha, alpha};
    }
    static Rgbaf fromStraight(Color4B c) { return fromStraight(Color3B{c.r, c.g, c.b}, c.a / 255.f); }
};

struct IRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    IRect intersect(const IRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool operator==(const IRect&) const = default;
};

// ---- Clipping -------------------------------------------------------------------------------------------

struct ClipRegion {
    IRect bounds;
    std::vector<uint8_t> coverage;  // empty: all of bounds; else bounds.width() x bounds.height() values

    uint8_t at(int x, int y) const {
        if (x < bounds.x0 || y < bounds.y0 || x >= bounds.x1 || y >= bounds.y1) return 0;
        if (coverage.empty()) return 255;
        return coverage[static_cast<size_t>(y - bounds.y0) * bounds.width() + (x - bounds.x0)];
    }
};
using ClipPtr = std::shared_ptr<const ClipRegion>;

// The pixels in both; null stands for "no clip".
ClipPtr intersectClips(const ClipPtr& a, const ClipPtr& b);
// The pixels of a stencil image whose alpha is set (see Paint::stencilThreshold), as a clip; with `inverted`,
// the pixels of `within` that are not set.
ClipPtr clipFromStencil(const PixelImage& stencil, bool inverted, IRect within);
class Projection;
// The pixels of `within` whose centres a local rectangle covers through the projection: what filling it into
// a stencil and taking the stencil as a clip gives, without the stencil.
ClipPtr clipFromQuad(const Projection& p, Rect local, IRect within);

// ---- Projection -----------------------------------------------------------------------------------------

class Projection {
public:
    // From the 4x4 matrix that takes local points to canvas pixels (after the perspective divide); nullopt
    // when the plane z = 0 of local space is seen edge-on.
    static std::optional<Projection> fromMatrix(const Mat4& localToCanvas);
    // The canvas point of a local point; nullopt behind the eye.
    std::optional<Vec2> apply(Vec2 local) const;
    // True when local axes map to canvas axes (no rotation, skew or perspective): clips stay rectangles.
    bool isAxisAligned() const;
    // The pixel rectangle a local rectangle covers, when axis-aligned (pixel centres inside the rectangle).
    IRect pixelBounds(Rect local) const;

    double h[9];    // row-major 3x3, local (x, y, 1) -> canvas (X, Y, W)
    double inv[9];  // canvas -> local
};

// ---- Sampling and programs ------------------------------------------------------------------------------

struct Sampler {
    const PixelImage* image = nullptr;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the region in texels, origin top-left
    // Nearest reads the texel under the coordinate; a wrap other than clamp reads coordinates beyond the
    // region (and a bilinear tap past its edge) from the region again, repeated or mirrored.
    TextureSampling sampling;

    // Bilinear at a texel coordinate (pixel centres at .5), clamped to the region (by default).
    Rgbaf sample(float tx, float ty) const;
    // At texture coordinates over the whole image, (0, 0) top-left, (1, 1) bottom-right.
    Rgbaf sampleUV(float u, float v) const { return sample(u * image->width, v * image->height); }
};

// A program runs once per covered pixel and returns the premultiplied colour to blend. u and v are the
// pixel's texture coordinates over the whole image; vertexColor is the paint colour.
class FragmentProgram {
public:
    virtual ~FragmentProgram() = default;
    virtual Rgbaf shade(const Sampler& s, float u, float v, Rgbaf vertexColor) const = 0;
    // The program over the sampler's whole image at once, for programs that can do it faster than pixel by
    // pixel: `out` becomes an image of the same size holding, at every texel inside the sampler's region,
    // what shade returns at that texel's centre with a white vertex colour. Only for programs that multiply
    // their result by the vertex colour and whose result, read bilinearly between texel centres, is theirs
    // there too, so that drawing `out` plainly draws what the program would. False (the default): the
    // program runs per pixel.
    virtual bool filterImage(const Sampler& /*s*/, PixelImage& /*out*/) const { return false; }
};

// The sweep of a radial timer over a local rectangle: the points whose angle around the midpoint, measured
// on the rectangle's unit square from twelve o'clock clockwise (counter-clockwise when reversed), is below
// the limit.
struct RadialSweep {
    Rect box;         // the rectangle the unit square stands for
    Vec2 mid;         // the midpoint as fractions of the box
    float limit = 0;  // radians, 0 to 2 pi
    bool reverse = false;
    bool contains(Vec2 local) const;
};

struct Paint {
    Rgbaf color{1, 1, 1, 1};  // premultiplied vertex colour: node colour x opacity, opacity
    bool grey = false;        // luminance of the result, after colour and program
    const FragmentProgram* program = nullptr;
    // At 0 or above the drawing marks a stencil instead of blending colour: a covered pixel is set when its
    // alpha is above the threshold, or always at a threshold of 1 or more (no alpha test).
    float stencilThreshold = -1;
    // Optional limits in local space: only the part of a quad inside crop is drawn (loading bars), and
    // only the points keep accepts (radial timers); the picture's mapping stays that of the whole quad.
    const Rect* crop = nullptr;
    const std::function<bool(Vec2)>* keep = nullptr;
    const RadialSweep* sweep = nullptr;
    // Pictures only: the colour is added to what lies below (glows) rather than drawn over it.
    bool additive = false;
    // Pictures only, two-colour tinting: the dark colour, premultiplied by the paint's alpha (not by its
    // colour). Each texel T (premultiplied) then draws
    //     rgb = T.rgb * color.rgb + (T.a - T.rgb) * dark.rgb,   a = T.a * color.a,
    // the premultiplied form of light * t + dark * (1 - t) per channel on the straight texel t, so that a
    // white texel shows the light colour, a black one the dark colour and a clear one nothing.
    std::optional<Rgbaf> dark;
};

class PixelTarget;

// Where a picture comes from: an image and a region of it, in texels with the origin at the top-left.
// A rotated region is stored turned a quarter clockwise in the image (atlas packing); source then holds the
// region's upright size at its place in the image.
// `part`, when set, is the piece of the upright region to draw (scale-9 pieces), in the region's pixels
// from its top-left.
struct ImageRegion {
    const PixelImage* image = nullptr;
    // The image's owner, when the caller lets a ResampleCache keep results for it; pictures drawn this way
    // are never changed in place (new pixels come as a new image).
    std::weak_ptr<const PixelImage> owner;
    Rect source;
    std::optional<Rect> part;
    bool flipX = false;
    bool flipY = false;
    bool rotated = false;
    // A render target drawn as it stands, by surfaces that draw their own targets (image is null then).
    PixelTarget* target = nullptr;
    // What keeps the picture wanted (its texture in the texture cache), for surfaces that keep copies of
    // it: a copy goes once this has expired. Empty: the copy lives as long as the image.
    std::weak_ptr<const void> holder;
    // The texture's sampler state; wrapping acts on the region (an atlas frame repeats itself).
    TextureSampling sampling;
};

// ---- Resampled pictures ---------------------------------------------------------------------------------

// What a scaled picture resamples to on the canvas, kept for the next frames: a picture that stays where it
// is (a background stretched over the screen) is then copied instead of resampled pixel by pixel. Entries
// are found by the exact texel taps of every canvas column and row, so a hit gives the very bytes
// resampling would, wherever the picture moved by whole pixels; a drawing clipped to part of a kept
// placement (a partial redraw) copies its block of it. A placement is kept from its second sighting on, so
// moving pictures do not churn the cache.
class ResampleCache {
public:
    explicit ResampleCache(size_t maxBytes = size_t{32} << 20);
    ~ResampleCache();
    ResampleCache(const ResampleCache&) = delete;
    ResampleCache& operator=(const ResampleCache&) = delete;

    // Once a frame: forgets sightings of placements not seen again, and entries of images gone.
    void endFrame();
    void clear();
    size_t bytes() const;
    size_t entries() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// ---- Drawing --------------------------------------------------------------------------------------------

void fillQuad(PixelImage& canvas, const Projection& p, Rect local, const Paint& paint,
              const ClipRegion* clip);
// Colours interpolated along a direction: `from` at the side the direction starts from, `to` at the side
// it points to, the full range spread between the two corners furthest apart along it.
void fillGradient(PixelImage& canvas, const Projection& p, Rect local, Rgbaf from, Rgbaf to, Vec2 direction,
                  const Paint& paint, const ClipRegion* clip);
// The region stretched over the local rectangle, its top-left corner at the rectangle's top-left.
// With a cache and the region's owner set, scaled placements are kept in and drawn from the cache.
void drawImage(PixelImage& canvas, const Projection& p, Rect local, const ImageRegion& region,
               const Paint& paint, const ClipRegion* clip, ResampleCache* cache = nullptr);

// ---- Meshes ---------------------------------------------------------------------------------------------

// A mesh vertex as the vertex stage left it: on the canvas, with its texel and colour, and what a mesh
// program's fragment stage reads between vertices.
struct MeshVertex {
    Vec2 position;  // canvas pixels
    Vec2 texel;     // in the region's image, origin top-left, texel centres at .5
    Rgbaf color;    // premultiplied
    static constexpr size_t kVaryings = 12;
    std::array<float, kVaryings> varyings{};
};

// The fragment stage of a mesh program: the colour at a covered pixel from what the three vertices
// interpolate to there (screen-space linear, as 2D renderers interpolate triangles), premultiplied; the
// drawing multiplies it by the interpolated vertex colour.
class MeshFragment {
public:
    virtual ~MeshFragment() = default;
    virtual Rgbaf shade(const Sampler& s, const MeshVertex& at) const = 0;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;                // triangles, three a piece
    const MeshFragment* fragment = nullptr;  // null: the texel times the vertex colour
};

// Triangles of a mesh: a pixel is drawn when its centre lies inside a triangle (top-left fill rule, so
// triangles sharing an edge draw it once). Paint supplies grey, additive, stencil mode; colours come from
// the vertices.
void drawMesh(PixelImage& canvas, const Mesh& mesh, const ImageRegion& region, const Paint& paint,
              const ClipRegion* clip);

}  // namespace eng
