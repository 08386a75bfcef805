/*
 * Draws fills, gradients, pictures and meshes with SDL's 2D renderer, and hands what that path
 * does not cover to the CPU raster, whose pixels are then uploaded. A draw first goes through
 * bindFor(), which picks the target or a mask layer and sets clip and offset; then it is queued as
 * geometry or issued directly. The device keeps the state its surfaces share (bound target, clip,
 * blend mode, pending batch), so code that changes this state or draws directly has to flush
 * first. Coverage clips are drawn unmasked into a layer that endLayer() reads back, masks and puts
 * on the target. Image textures hold straight alpha, targets premultiplied pixels.
 */
#include "engine/render/GpuSurface.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {

namespace {

// Texture coordinates are interpolated linearly over each triangle, which is wrong under
// perspective; cutting the quad into 8 x 8 cells keeps the error within a cell small.
constexpr int kPerspectiveGrid = 8;  // cells a side of a perspective quad

// Adding a half before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t to8(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

// A premultiplied colour as the bytes of a vertex: straight for straight-alpha textures and flat colours,
// premultiplied for premultiplied textures.
SDL_Color vertexColor(Rgbaf c, bool premultiplied) {
    // White at half opacity, (0.5, 0.5, 0.5, 0.5), becomes 128, 128, 128, 128 here and 255, 255,
    // 255, 128 below.
    if (premultiplied) return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
    // Guards the division; a colour without alpha has no straight form and comes out as
    // transparent black.
    if (c.a <= 0) return {0, 0, 0, 0};
    return {to8(c.r / c.a), to8(c.g / c.a), to8(c.b / c.a), to8(c.a)};
}

// The weights add up to 1 and the formula is linear, so it works on premultiplied colours as it
// stands and grey never exceeds alpha when the channels do not.
Rgbaf greyed(Rgbaf c) {
    const float g = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {g, g, g, c.a};
}

// No second rectangle means no limit. Rectangles that only touch, and NaN edges, give nullopt
// because the test is negated.
std::optional<Rect> intersect(Rect a, const Rect* b) {
    if (!b) return a;
    const float x0 = std::max(a.minX(), b->minX()), y0 = std::max(a.minY(), b->minY());
    const float x1 = std::min(a.maxX(), b->maxX()), y1 = std::min(a.maxY(), b->maxY());
    if (!(x1 > x0 && y1 > y0)) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Premultiplied pixels with their colours divided back out, as straight-alpha textures take them.
std::vector<uint8_t> straightBytes(const PixelImage& px) {
    std::vector<uint8_t> out(px.rgba.size());
    for (size_t i = 0; i < px.rgba.size(); i += 4) {
        const uint8_t a = px.rgba[i + 3];
        if (a == 0) continue;  // already zero
        // Rounded division: colour 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. The minimum
        // holds channels that are larger than their alpha at 255 instead of letting the cast wrap.
        for (int k = 0; k < 3; ++k)
            out[i + k] = a == 255 ? px.rgba[i + k]
                                  : static_cast<uint8_t>(std::min(255, (px.rgba[i + k] * 255 + a / 2) / a));
        out[i + 3] = a;
    }
    return out;
}

// With h[6] and h[7] zero, the divisor is the constant h[8] for every point, so straight-line
// interpolation over the whole quad is exact and no grid is needed.
bool affine(const Projection& p) {
    return std::fabs(p.h[6]) < 1e-12 && std::fabs(p.h[7]) < 1e-12 && std::fabs(p.h[8]) > 1e-12;
}

// A convex polygon in local space cut to a rectangle (Sutherland-Hodgman).
std::vector<Vec2> cutToRect(std::vector<Vec2> poly, Rect r) {
    // Cuts the polygon along one edge of the rectangle: inside corners are kept, and a crossing
    // point is added wherever a side changes from in to out or back. The result replaces poly, so
    // the four passes chain, each working on what the one before left.
    auto pass = [&](auto inside, auto cross) {
        std::vector<Vec2> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(cross(a, b));
        }
        poly = std::move(out);
    };
    // The division cannot be by zero: a crossing is asked for only when the two ends lie on
    // different sides of the line, so their coordinates differ.
    auto atX = [](Vec2 a, Vec2 b, float x) { return Vec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    auto atY = [](Vec2 a, Vec2 b, float y) { return Vec2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    pass([&](Vec2 v) { return v.x >= r.minX(); }, [&](Vec2 a, Vec2 b) { return atX(a, b, r.minX()); });
    if (poly.empty()) return poly;
    pass([&](Vec2 v) { return v.x <= r.maxX(); }, [&](Vec2 a, Vec2 b) { return atX(a, b, r.maxX()); });
    if (poly.empty()) return poly;
    pass([&](Vec2 v) { return v.y >= r.minY(); }, [&](Vec2 a, Vec2 b) { return atY(a, b, r.minY()); });
    if (poly.empty()) return poly;
    pass([&](Vec2 v) { return v.y <= r.maxY(); }, [&](Vec2 a, Vec2 b) { return atY(a, b, r.maxY()); });
    return poly;
}

// The polygons of a radial sweep inside a rectangle: wedges of at most a quarter turn, each cut to it.
std::vector<std::vector<Vec2>> sweepPolygons(const RadialSweep& s, Rect within) {
    std::vector<std::vector<Vec2>> out;
    const float limit = std::clamp(s.limit, 0.f, 2 * kPi);
    if (!(limit > 0) || !(s.box.size.width > 0 && s.box.size.height > 0)) return out;
    // A sweep of 200 degrees needs ceil(200 / 90) = 3 wedges. At a quarter turn or less, the outer
    // edge of a wedge stays at least 4 * cos(45 degrees) = 2.8 box units from the midpoint, beyond
    // the 1.4 of the box's diagonal; a wider triangle would cut corners off.
    const int wedges = std::max(1, static_cast<int>(std::ceil(limit / (kPi / 2))));
    auto at = [&](float fx, float fy) {
        return Vec2{s.box.minX() + fx * s.box.size.width, s.box.minY() + fy * s.box.size.height};
    };
    // Angle 0 points towards larger y and grows towards larger x; reverse mirrors the direction in
    // x.
    auto far = [&](float angle) {
        // Four unit squares out: beyond every corner even from a midpoint at a corner.
        const float dx = std::sin(angle) * (s.reverse ? -1.f : 1.f), dy = std::cos(angle);
        return at(s.mid.x + 4 * dx, s.mid.y + 4 * dy);
    };
    for (int i = 0; i < wedges; ++i) {
        // One wedge's end angle is computed exactly like the next one's start, so neighbours share
        // an edge without a gap.
        const float a0 = limit * static_cast<float>(i) / wedges,
                    a1 = limit * static_cast<float>(i + 1) / wedges;
        auto poly = cutToRect({at(s.mid.x, s.mid.y), far(a0), far(a1)}, within);
        // A wedge that misses the rectangle, or is cut to fewer than three corners, has no area to
        // draw.
        if (poly.size() >= 3) out.push_back(std::move(poly));
    }
    return out;
}

// Where a texel of a region lies for a local point: the same affine map the CPU raster draws with.
struct TexelMap {
    // Coefficients of tx = txX * x + txY * y + txC, and likewise for ty; texels are counted in the
    // whole texture, not in the region.
    double txX, txY, txC, tyX, tyY, tyC;

    // Divides by the sizes of both rectangles, so neither may be zero; image() checks this before
    // building a map.
    TexelMap(Rect local, const ImageRegion& region) {
        const Rect src = region.source;
        // First come fractions of the picture. Rows run against local y: for y from 10 to 30, ay
        // is -0.05 and by is 1.5, so y = 30 reads row fraction 0 and y = 10 reads 1.
        double ax = 1.0 / local.size.width, bx = -local.minX() / local.size.width;
        double ay = -1.0 / local.size.height, by = 1.0 + local.minY() / local.size.height;
        // The quad shows only a part of the source, so its fractions are squeezed into that part:
        // a part starting at 20 and 50 wide in a source of width 100 maps the quad's left edge to
        // 0.2 and its right edge to 0.7.
        if (region.part) {
            const Rect pr = *region.part;
            ax = ax * pr.size.width / src.size.width;
            bx = (pr.minX() + bx * pr.size.width) / src.size.width;
            ay = ay * pr.size.height / src.size.height;
            by = (pr.minY() + by * pr.size.height) / src.size.height;
        }
        // Flips come after the part, so they mirror within the full source: 0.2 to 0.7 turns into
        // 0.8 to 0.3.
        if (region.flipX) ax = -ax, bx = 1 - bx;
        if (region.flipY) ay = -ay, by = 1 - by;
        // A rotated region lies in the texture turned a quarter clockwise, with source.size still
        // giving the upright size. The picture's height therefore runs along texture x, its top
        // row at the right end, and its width runs down texture y.
        if (region.rotated) {
            txX = 0, txY = -ay * src.size.height, txC = src.minX() + (1 - by) * src.size.height;
            tyX = ax * src.size.width, tyY = 0, tyC = src.minY() + bx * src.size.width;
        } else {
            txX = ax * src.size.width, txY = 0, txC = src.minX() + bx * src.size.width;
            tyX = 0, tyY = ay * src.size.height, tyC = src.minY() + by * src.size.height;
        }
    }
    Vec2 at(Vec2 l) const {
        return {static_cast<float>(txX * l.x + txY * l.y + txC),
                static_cast<float>(tyX * l.x + tyY * l.y + tyC)};
    }
};

// Tolerance for the rounding error of the map, so that a coordinate like 63.9998 still counts as a
// texel edge.
bool whole(double v) {
    return std::fabs(v - std::round(v)) < 1e-3;
}

// A projection moved so that canvas pixel (dx, dy) becomes the origin.
Projection shifted(const Projection& p, double dx, double dy) {
    Projection q = p;
    // Subtracting dx and dy times the bottom row takes them off after the perspective division, so
    // this holds for perspective too: x = 107 with dx = 100 becomes 7.
    for (int c = 0; c < 3; ++c) {
        q.h[c] = p.h[c] - dx * p.h[6 + c];
        q.h[3 + c] = p.h[3 + c] - dy * p.h[6 + c];
    }
    // The inverse gets the opposite move, (dx, dy) added before it is applied, so that h and inv
    // remain inverses of each other.
    for (int r = 0; r < 3; ++r)
        q.inv[r * 3 + 2] = p.inv[r * 3] * dx + p.inv[r * 3 + 1] * dy + p.inv[r * 3 + 2];
    return q;
}

}  // namespace

// ---- GpuDevice ------------------------------------------------------------------------------------------

GpuDevice::GpuDevice(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) name_ = info.name;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Blending for premultiplied sources: result = source + destination * (1 - source alpha), for
    // colour and alpha alike.
    const SDL_BlendMode pm = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // A renderer that refuses the mode on a texture refuses it for drawing too.
    if (SDL_Texture* probe =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
        premultiplied_ = SDL_SetTextureBlendMode(probe, pm) == 0;
        SDL_DestroyTexture(probe);
    }
    premultipliedMode_ = static_cast<int>(pm);
    // Starts the record from the target really in use; bind() relies on it to skip switches that
    // change nothing.
    bound_ = SDL_GetRenderTarget(renderer_);
}

// Queued geometry refers to textures, so it is drawn before they are destroyed.
GpuDevice::~GpuDevice() {
    flush();
    // Targets are owned elsewhere and may outlive the device. Detaching frees their textures now,
    // while the renderer can be used, and turns later calls on them into no-ops.
    for (GpuTarget* t : std::vector<GpuTarget*>(targets_)) t->detach();
    for (auto& [img, e] : textures_) SDL_DestroyTexture(e.texture);
    if (scratch_) SDL_DestroyTexture(scratch_);
    SDL_SetRenderTarget(renderer_, nullptr);
}

void GpuDevice::uploadStraight(SDL_Texture* texture, const PixelImage& px) {
    // Geometry queued earlier may use this texture and must be drawn with its old pixels.
    flush();
    const std::vector<uint8_t> straight = straightBytes(px);
    SDL_UpdateTexture(texture, nullptr, straight.data(), px.width * 4);
}

// Finds or creates the texture for an image, keyed by the image's address. Pixels are uploaded
// once, so changing an image in place does not reach its texture. An image without a live owner
// never matches and is uploaded again on each call. Returns null for an empty image or when SDL
// cannot create the texture.
SDL_Texture* GpuDevice::texture(const PixelImage& image, const std::weak_ptr<const PixelImage>& owner,
                                const std::weak_ptr<const void>& holder, bool* opaque) {
    if (image.empty()) return nullptr;
    auto it = textures_.find(&image);
    if (it != textures_.end()) {
        Entry& e = it->second;
        // An entry whose image is gone never matches, even if a new image took its address.
        if (!e.owner.expired() && e.owner.lock().get() == &image) {
            // An entry made without a holder takes the first live one it is offered; from then on,
            // endFrame() drops the texture once that holder is gone, even while the image lives.
            if (!e.held && !holder.expired()) e.holder = holder, e.held = true;
            if (opaque) *opaque = e.opaque;
            return e.texture;
        }
        // The pending batch may still draw with the texture about to be destroyed.
        flush();
        SDL_DestroyTexture(e.texture);
        textures_.erase(it);
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    uploadStraight(t, image);
    bool solid = true;
    // Stops at the first pixel that is not fully opaque. Only a fully opaque picture may be drawn
    // without blending.
    for (size_t i = 3; i < image.rgba.size() && solid; i += 4) solid = image.rgba[i] == 255;
    Entry e{.owner = owner, .holder = holder, .held = !holder.expired(), .opaque = solid, .texture = t};
    textures_.emplace(&image, std::move(e));
    if (opaque) *opaque = solid;
    return t;
}

void GpuDevice::setDrawBlend(bool blend) {
    if (blend == drawBlend_) return;
    // Flushed before the mode is set, since drawing an untextured batch sets the renderer's mode
    // and drawBlend_ itself.
    flush();
    SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    drawBlend_ = blend;
}

// Collects consecutive geometry with the same texture and blend mode into one call. Target and
// clip must be set before queueing; changing either later flushes the batch first, so it is drawn
// under the state it was queued in.
void GpuDevice::queueGeometry(SDL_Texture* texture, int blendMode, const SDL_Vertex* vertices,
                              int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (!batch_.indices.empty() && (batch_.texture != texture || batch_.blendMode != blendMode))
        flush();
    batch_.texture = texture;
    batch_.blendMode = blendMode;
    const int base = static_cast<int>(batch_.vertices.size());
    batch_.vertices.insert(batch_.vertices.end(), vertices, vertices + vertexCount);
    // Indices are moved past the vertices already queued: after a first quad, 0, 1, 2, 0, 2, 3 is
    // stored as 4, 5, 6, 4, 6, 7.
    for (int i = 0; i < indexCount; ++i) batch_.indices.push_back(base + indices[i]);
}

// Draws the pending batch, if there is one. Draws keep their order only because each direct draw,
// clear, read-back and state change calls this beforehand.
void GpuDevice::flush() {
    if (batch_.indices.empty()) return;
    const auto mode = static_cast<SDL_BlendMode>(batch_.blendMode);
    if (batch_.texture) {
        // The vertices carry the tint; an earlier copy may have left its own on the texture.
        SDL_SetTextureBlendMode(batch_.texture, mode);
        SDL_SetTextureColorMod(batch_.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(batch_.texture, 255);
    } else {
        // Geometry without a texture takes the renderer's draw mode, so the record that
        // setDrawBlend() compares with has to follow.
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        drawBlend_ = mode != SDL_BLENDMODE_NONE;
    }
    SDL_RenderGeometry(renderer_, batch_.texture, batch_.vertices.data(),
                       static_cast<int>(batch_.vertices.size()), batch_.indices.data(),
                       static_cast<int>(batch_.indices.size()));
    ++geometryCalls_;
    batch_.vertices.clear();
    batch_.indices.clear();
}

// Filtering belongs to the texture, not to a draw, so a change would also affect geometry already
// queued with it; hence the flush, and the early return when nothing changes.
void GpuDevice::setFiltering(SDL_Texture* texture, bool nearest) {
    SDL_ScaleMode now = SDL_ScaleModeLinear;
    const SDL_ScaleMode want = nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (SDL_GetTextureScaleMode(texture, &now) == 0 && now == want) return;
    flush();
    SDL_SetTextureScaleMode(texture, want);
}

// Returns a cached picture holding alpha minus colour, which image() uses for the dark pass. The
// cache owns the result, so it stays at one address and its texture can be reused from frame to
// frame.
std::shared_ptr<const PixelImage> GpuDevice::inverseOf(const PixelImage& image,
                                                       const std::weak_ptr<const PixelImage>& owner) {
    auto it = inverses_.find(&image);
    // Two weak pointers share an owner when neither orders before the other. This tells a new
    // image at a reused address from the old one without locking either.
    if (it != inverses_.end() && (it->second.owner.expired() || it->second.owner.owner_before(owner) ||
                                  owner.owner_before(it->second.owner))) {
        inverses_.erase(it);  // another image at the same address
        it = inverses_.end();
    }
    if (it == inverses_.end()) {
        auto inverse = std::make_shared<PixelImage>(image.width, image.height);
        for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
            const uint8_t a = image.rgba[i + 3];
            // At alpha 200, a red of 50 becomes 150. The minimum turns a channel above its alpha
            // into 0 instead of letting it wrap around.
            inverse->rgba[i] = static_cast<uint8_t>(a - std::min(a, image.rgba[i]));
            inverse->rgba[i + 1] = static_cast<uint8_t>(a - std::min(a, image.rgba[i + 1]));
            inverse->rgba[i + 2] = static_cast<uint8_t>(a - std::min(a, image.rgba[i + 2]));
            inverse->rgba[i + 3] = a;
        }
        it = inverses_.emplace(&image, Inverse{owner, std::move(inverse)}).first;
    }
    return it->second.image;
}

// Ends a frame: draws what is pending, then frees textures whose image or holder is gone. Inverses
// are dropped first, because that expires the owners of their own textures, which the loop below
// then frees in the same call.
void GpuDevice::endFrame() {
    flush();
    std::erase_if(inverses_, [](const auto& kv) { return kv.second.owner.expired(); });
    for (auto it = textures_.begin(); it != textures_.end();) {
        const Entry& e = it->second;
        if (e.owner.expired() || (e.held && e.holder.expired())) {
            SDL_DestroyTexture(e.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns null for an empty size or when the texture cannot be created; otherwise the new target
// is left bound.
std::shared_ptr<GpuTarget> GpuDevice::makeTarget(int width, int height, bool opaque) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) return nullptr;
    flush();
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // Straight blending of an opaque target is its premultiplied blending, faded pictures of it included.
    SDL_SetTextureBlendMode(
        t, premultiplied_ ? static_cast<SDL_BlendMode>(premultipliedMode_) : SDL_BLENDMODE_BLEND);
    auto target = std::make_shared<GpuTarget>(*this, t, width, height, opaque);
    // The contents of a new target texture are undefined, so it is cleared to transparent before
    // anything can blend with it.
    bind(t);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    return target;
}

// Pending geometry belongs to the old target and is drawn there first. The clip is lifted and its
// record reset on every switch, so callers set their clip after binding, not before.
void GpuDevice::bind(SDL_Texture* target) {
    if (target == bound_) return;
    flush();
    SDL_SetRenderTarget(renderer_, target);
    bound_ = target;
    clipOn_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Null lifts the clip. The comparison with the last rectangle saves a flush when successive draws
// share a clip, which lets them stay in one batch.
void GpuDevice::setClip(const IRect* rect) {
    if (!rect) {
        if (clipOn_) flush(), SDL_RenderSetClipRect(renderer_, nullptr);
        clipOn_ = false;
        return;
    }
    if (clipOn_ && clip_ == *rect) return;
    flush();
    const SDL_Rect r{rect->x0, rect->y0, rect->width(), rect->height()};
    SDL_RenderSetClipRect(renderer_, &r);
    clipOn_ = true;
    clip_ = *rect;
}

// Draws a premultiplied image one to one at (x, y) of the bound target, under the current clip. It
// is issued at once instead of queued, since the next call overwrites the scratch texture.
void GpuDevice::drawPixels(const PixelImage& px, int x, int y) {
    if (px.empty()) return;
    flush();
    if (!scratch_ || scratchW_ < px.width || scratchH_ < px.height) {
        if (scratch_) SDL_DestroyTexture(scratch_);
        // The scratch texture only grows: 60 x 80 followed by 100 x 40 gives 100 x 80, which fits
        // both. Just the part under the image is updated and drawn.
        scratchW_ = std::max(px.width, scratchW_);
        scratchH_ = std::max(px.height, scratchH_);
        scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                     scratchW_, scratchH_);
        if (!scratch_) return;
        SDL_SetTextureScaleMode(scratch_, SDL_ScaleModeNearest);
    }
    const SDL_Rect part{0, 0, px.width, px.height};
    if (premultiplied_) {
        SDL_SetTextureBlendMode(scratch_, static_cast<SDL_BlendMode>(premultipliedMode_));
        SDL_UpdateTexture(scratch_, &part, px.rgba.data(), px.width * 4);
    } else {
        // Without the custom mode, the colours are divided by alpha here and multiplied by it
        // again in SDL's blending.
        SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_BLEND);
        const std::vector<uint8_t> straight = straightBytes(px);
        SDL_UpdateTexture(scratch_, &part, straight.data(), px.width * 4);
    }
    SDL_SetTextureColorMod(scratch_, 255, 255, 255);
    SDL_SetTextureAlphaMod(scratch_, 255);
    const SDL_Rect dst{x, y, px.width, px.height};
    SDL_RenderCopy(renderer_, scratch_, &part, &dst);
}

// ---- GpuTarget ------------------------------------------------------------------------------------------

GpuTarget::GpuTarget(GpuDevice& device, SDL_Texture* texture, int width, int height, bool opaque)
    : device_(&device),
      texture_(texture),
      width_(width),
      height_(height),
      opaque_(opaque),
      surface_(&device, texture, width, height) {
    // Registers the target so that the device's destructor can detach it.
    device.targets_.push_back(this);
}

GpuTarget::~GpuTarget() {
    // A detached target has already had its textures freed.
    if (!device_) return;
    std::erase(device_->targets_, this);
    // Queued geometry may draw into this texture or sample it, so it goes out first; the texture
    // is then unbound before it is destroyed.
    device_->flush();
    if (device_->bound_ == texture_) device_->bind(nullptr);
    if (straight_) SDL_DestroyTexture(straight_);
    SDL_DestroyTexture(texture_);
}

// Called from the device's destructor after its flush. Clearing the surface's device as well makes
// draws on it return early, and readBack() then returns an image that nothing was read into.
void GpuTarget::detach() {
    if (straight_) SDL_DestroyTexture(straight_);
    if (surface_.layer_) SDL_DestroyTexture(surface_.layer_);
    SDL_DestroyTexture(texture_);
    straight_ = nullptr;
    texture_ = nullptr;
    surface_.layer_ = nullptr;
    surface_.device_ = nullptr;
    surface_.target_ = nullptr;
    device_ = nullptr;
}

DrawSurface& GpuTarget::surface() {
    // Whoever asks for the surface draws into the target: the straight copy is stale from now on.
    straightStale_ = true;
    return surface_;
}

PixelImagePtr GpuTarget::readBack() {
    auto img = std::make_shared<PixelImage>(width_, height_);
    if (!device_) return img;
    // The order matters: finish() puts a masked layer into the target, bind() makes the target the
    // one being read, and flush() draws geometry that bind() leaves queued when the target was
    // bound already.
    surface_.finish();
    device_->bind(texture_);
    device_->flush();
    SDL_RenderReadPixels(device_->sdl(), nullptr, SDL_PIXELFORMAT_ABGR8888, img->rgba.data(), width_ * 4);
    return img;
}

// Reading back a single pixel makes the renderer complete everything drawn so far; the value
// itself is not used.
void GpuTarget::sync() {
    if (!device_) return;
    surface_.finish();
    device_->bind(texture_);
    device_->flush();
    uint8_t px[4];
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(device_->sdl(), &one, SDL_PIXELFORMAT_ABGR8888, px, 4);
}

void GpuTarget::upload(const PixelImage& pixels) {
    // An image of another size is ignored.
    if (!device_ || pixels.width != width_ || pixels.height != height_) return;
    // A target texture takes no upload on every renderer: the pixels are drawn in, replacing what is there.
    device_->bind(texture_);
    device_->setClip(nullptr);
    device_->flush();
    // drawPixels() blends, and blending over transparent black leaves just the image's own pixels.
    SDL_SetRenderDrawColor(device_->sdl(), 0, 0, 0, 0);
    SDL_RenderClear(device_->sdl());
    device_->drawPixels(pixels, 0, 0);
    straightStale_ = true;
}

// Returns the texture to sample when this target is drawn as a picture, and tells through
// premultiplied how the tint has to be given. It may bind this target to finish or read it, so
// callers must bind their own destination afterwards.
SDL_Texture* GpuTarget::drawable(bool& premultiplied) {
    premultiplied = false;
    if (!device_) return nullptr;
    surface_.finish();
    if (device_->premultipliedBlend()) {
        premultiplied = true;
        return texture_;
    }
    if (opaque_) return texture_;  // premultiplied and straight are the same pixels
    // Straight alpha cannot be had from the target directly, so a converted copy is kept and
    // renewed only after someone has asked for the surface or uploaded pixels.
    if (!straight_ || straightStale_) {
        PixelImagePtr px = readBack();
        if (!straight_) {
            straight_ = SDL_CreateTexture(device_->sdl(), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                          width_, height_);
            if (!straight_) return nullptr;
            SDL_SetTextureBlendMode(straight_, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(straight_, SDL_ScaleModeLinear);
        }
        device_->uploadStraight(straight_, *px);
        straightStale_ = false;
    }
    return straight_;
}

// ---- GpuSurface -----------------------------------------------------------------------------------------

GpuSurface::~GpuSurface() {
    // A layer still pending is discarded, not masked in; finish() has to be called before if its
    // content matters.
    if (layer_ && device_) device_->flush(), SDL_DestroyTexture(layer_);
}

bool GpuSurface::drawsTarget(const PixelTarget& t) const {
    auto* g = dynamic_cast<const GpuTarget*>(&t);
    // Textures belong to one renderer, so a target of another device does not qualify.
    return g && device_ && g->device() == device_;
}

std::shared_ptr<PixelTarget> GpuSurface::makeTarget(int width, int height, bool opaque) {
    if (!device_) return nullptr;
    return device_->makeTarget(width, height, opaque);
}

void GpuSurface::clear(Color4B c) {
    if (!device_) return;
    // A pending layer is put down before the clear; left open, it would appear on top of the
    // cleared surface later.
    endLayer();
    device_->bind(target_);
    device_->setClip(nullptr);
    device_->flush();
    // Targets hold premultiplied pixels.
    auto pre = [&](uint8_t v) { return static_cast<uint8_t>((v * c.a + 127) / 255); };
    SDL_SetRenderDrawColor(device_->sdl(), pre(c.r), pre(c.g), pre(c.b), c.a);
    SDL_RenderClear(device_->sdl());
}

// Prepares target, clip rectangle and offset for one draw; false means there is nothing to draw.
// Callers must compute positions after this call and subtract offsetX_ and offsetY_, which are
// non-zero while a layer is open. A crop is applied only for axis-aligned projections; other
// callers cut their polygons to it.
bool GpuSurface::bindFor(const ClipRegion* clip, const Rect* crop, const Projection* p) {
    if (!device_) return false;
    IRect within{0, 0, width_, height_};
    if (clip) within = within.intersect(clip->bounds);
    if (crop && p && p->isAxisAligned()) within = within.intersect(p->pixelBounds(*crop));
    if (within.empty()) return false;
    if (clip && !clip->coverage.empty()) {
        // Clips are compared by address: draws passing the same ClipRegion object collect in one
        // layer. The object must stay alive until the layer ends, because endLayer() reads its
        // coverage.
        if (layerClip_ != clip) {
            // The old layer is read and drawn before its texture is reused or destroyed below.
            endLayer();
            const IRect b = clip->bounds;
            if (!layer_ || layerW_ != b.width() || layerH_ != b.height()) {
                device_->flush();
                if (layer_) SDL_DestroyTexture(layer_);
                layer_ = SDL_CreateTexture(device_->sdl(), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET,
                                           b.width(), b.height());
                layerW_ = b.width();
                layerH_ = b.height();
                if (!layer_) return false;
            }
            device_->bind(layer_);
            device_->setClip(nullptr);
            device_->flush();
            SDL_SetRenderDrawColor(device_->sdl(), 0, 0, 0, 0);
            SDL_RenderClear(device_->sdl());
            layerClip_ = clip;
            layerDrawn_ = {};
            // The layer covers just the clip's bounds: with bounds starting at x = 120, canvas x =
            // 150 lies at 30 in the layer.
            offsetX_ = static_cast<float>(b.x0);
            offsetY_ = static_cast<float>(b.y0);
        }
        device_->bind(layer_);
        const IRect local{within.x0 - clip->bounds.x0, within.y0 - clip->bounds.y0,
                          within.x1 - clip->bounds.x0, within.y1 - clip->bounds.y0};
        device_->setClip(&local);
        return true;
    }
    // A draw without coverage closes the pending layer first, so the earlier masked draws end up
    // beneath it.
    endLayer();
    device_->bind(target_);
    // A clip covering the whole canvas is the same as none; dropping it avoids needless clip
    // changes between draws.
    const bool whole = within == IRect{0, 0, width_, height_};
    device_->setClip(whole ? nullptr : &within);
    return true;
}

// Adds the box around a quad to the part of the layer known to be drawn, which is all that
// endLayer() reads back. Too large a box costs time; too small a one would lose pixels. It needs
// layerClip_, so it follows bindFor().
void GpuSurface::reach(const Projection& p, Rect local) {
    if (!layerClip_) return;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 c : {Vec2{local.minX(), local.minY()}, Vec2{local.maxX(), local.minY()},
                   Vec2{local.minX(), local.maxY()}, Vec2{local.maxX(), local.maxY()}}) {
        auto q = p.apply(c);
        if (!q) {
            x0 = y0 = -1e30f, x1 = y1 = 1e30f;  // reaches behind the eye: assume everywhere
            break;
        }
        x0 = std::min(x0, q->x), y0 = std::min(y0, q->y), x1 = std::max(x1, q->x), y1 = std::max(y1, q->y);
    }
    // Casting a float outside the range of int is undefined, so far-off coordinates are clamped
    // first.
    auto clampi = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    const IRect b = layerClip_->bounds;
    // Leaves a margin of one pixel for edge rounding: x from 130.4 to 150.2 in a layer starting at
    // 120 gives 9 to 32.
    IRect r{clampi(std::floor(x0)) - b.x0 - 1, clampi(std::floor(y0)) - b.y0 - 1,
            clampi(std::ceil(x1)) - b.x0 + 1, clampi(std::ceil(y1)) - b.y0 + 1};
    r = r.intersect({0, 0, layerW_, layerH_});
    if (r.empty()) return;
    layerDrawn_ = layerDrawn_.empty() ? r
                                      : IRect{std::min(layerDrawn_.x0, r.x0), std::min(layerDrawn_.y0, r.y0),
                                              std::max(layerDrawn_.x1, r.x1), std::max(layerDrawn_.y1, r.y1)};
}

// Closes the open layer, if any. The layer fields are reset before the early return for an
// untouched layer, so the surface is back to plain target coordinates either way.
void GpuSurface::endLayer() {
    if (!layerClip_ || !device_) {
        layerClip_ = nullptr;
        return;
    }
    const ClipRegion& clip = *layerClip_;
    const IRect drawn = layerDrawn_;
    layerClip_ = nullptr;
    offsetX_ = offsetY_ = 0;
    if (drawn.empty()) return;
    // The drawn part of the layer masked by the clip's coverage, then drawn where it lies.
    PixelImage px(drawn.width(), drawn.height());
    device_->bind(layer_);
    // Geometry still queued for the layer has to land in it before its pixels are read.
    device_->flush();
    const SDL_Rect part{drawn.x0, drawn.y0, drawn.width(), drawn.height()};
    SDL_RenderReadPixels(device_->sdl(), &part, SDL_PIXELFORMAT_ABGR8888, px.rgba.data(), px.width * 4);
    const int ox = clip.bounds.x0 + drawn.x0, oy = clip.bounds.y0 + drawn.y0;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) {
            const uint8_t cov = clip.at(ox + x, oy + y);
            if (cov == 255) continue;
            uint8_t* q = px.at(x, y);
            // The pixels are premultiplied, so coverage scales all four channels: 200 under
            // coverage 128 becomes 100.
            for (int k = 0; k < 4; ++k) q[k] = static_cast<uint8_t>((q[k] * cov + 127) / 255);
        }
    device_->bind(target_);
    device_->setClip(nullptr);
    device_->drawPixels(px, ox, oy);
}

void GpuSurface::fill(const Projection& p, Rect local, const Paint& paint, const ClipRegion* clip) {
    if (paint.stencilThreshold >= 0) return;  // stencils are marked on the CPU
    Rgbaf c = paint.grey ? greyed(paint.color) : paint.color;
    if (c.a <= 0 && c.r <= 0 && c.g <= 0 && c.b <= 0) return;
    const bool aligned = p.isAxisAligned();
    // For an aligned quad the crop becomes part of the clip rectangle in bindFor(); otherwise the
    // quad itself is cut here.
    const std::optional<Rect> drawn = intersect(local, aligned ? nullptr : paint.crop);
    if (!drawn || !bindFor(clip, paint.crop, &p)) return;
    reach(p, local);
    const SDL_Color col = vertexColor(c, false);
    SDL_Renderer* r = device_->sdl();
    if (aligned) {
        auto a = p.apply({local.minX(), local.minY()}), b = p.apply({local.maxX(), local.maxY()});
        if (!a || !b) return;
        // A projection may swap the order of the corners, so the rectangle is built from minimum
        // and absolute difference to keep its size positive.
        const SDL_FRect rect{std::min(a->x, b->x) - offsetX_, std::min(a->y, b->y) - offsetY_,
                             std::fabs(b->x - a->x), std::fabs(b->y - a->y)};
        // This rectangle bypasses the batch, so geometry queued earlier is drawn first to keep the
        // order.
        device_->flush();
        SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
        device_->setDrawBlend(col.a < 255);
        SDL_RenderFillRectF(r, &rect);
        return;
    }
    std::array<SDL_Vertex, 4> v{};
    const Vec2 corners[4] = {{drawn->minX(), drawn->minY()},
                             {drawn->maxX(), drawn->minY()},
                             {drawn->maxX(), drawn->maxY()},
                             {drawn->minX(), drawn->maxY()}};
    for (int i = 0; i < 4; ++i) {
        auto q = p.apply(corners[i]);
        // One corner that cannot be projected drops the whole quad.
        if (!q) return;
        v[i] = SDL_Vertex{{q->x - offsetX_, q->y - offsetY_}, col, {0, 0}};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    device_->queueGeometry(nullptr, col.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE, v.data(), 4, idx,
                           6);
}

void GpuSurface::gradient(const Projection& p, Rect local, Rgbaf from, Rgbaf to, Vec2 direction,
                          const Paint& paint, const ClipRegion* clip) {
    if (paint.stencilThreshold >= 0) return;
    const std::optional<Rect> drawn = intersect(local, paint.crop);
    // No crop is passed, because the corners are already cut to it.
    if (!drawn || !bindFor(clip, nullptr, nullptr)) return;
    reach(p, local);
    // The CPU's gradient is linear over the quad (the corners take the pure colours at most), so vertex
    // colours interpolated over its two triangles give the same colours.
    float len = direction.length();
    // A zero direction falls back to pointing towards smaller y.
    Vec2 u = len > 0 ? direction / len : Vec2{0, -1};
    const float sq2 = std::sqrt(2.f);
    // Scales u so that its dot product with the corners of the -1 to 1 square peaks at sqrt(2),
    // which makes f run exactly from 0 to 1. For direction (0, -1), the edge at the largest y gets
    // f = 1, the from colour, and the opposite edge f = 0, the to colour.
    u = u * (sq2 / (std::fabs(u.x) + std::fabs(u.y)));
    std::array<SDL_Vertex, 4> v{};
    const Vec2 corners[4] = {{drawn->minX(), drawn->minY()},
                             {drawn->maxX(), drawn->minY()},
                             {drawn->maxX(), drawn->maxY()},
                             {drawn->minX(), drawn->maxY()}};
    for (int i = 0; i < 4; ++i) {
        auto q = p.apply(corners[i]);
        if (!q) return;
        const Vec2 lp = corners[i];
        // Measured against the full quad, not the cropped one, so a crop shows its section of the
        // gradient instead of squeezing the whole into it.
        Vec2 d{(lp.x - local.minX()) / local.size.width * 2 - 1,
               (lp.y - local.minY()) / local.size.height * 2 - 1};
        float f = std::clamp((sq2 - u.dot(d)) / (2 * sq2), 0.f, 1.f);
        Rgbaf c = (to + (from + to * -1) * f) * paint.color;
        if (paint.grey) c = greyed(c);
        v[i] = SDL_Vertex{{q->x - offsetX_, q->y - offsetY_}, vertexColor(c, false), {0, 0}};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    device_->queueGeometry(nullptr, SDL_BLENDMODE_BLEND, v.data(), 4, idx, 6);
}

// Rasters the picture into a scratch image covering only its visible area, then draws that image
// on the target.
void GpuSurface::imageOnCpu(const Projection& p, Rect local, const ImageRegion& region, const Paint& paint,
                            const ClipRegion* clip) {
    PixelImagePtr pixels;
    ImageRegion r = region;
    if (!r.image && r.target) {
        // The local pixels pointer keeps the read-back image alive until the raster is done; the
        // region only points at it.
        pixels = r.target->readBack();
        r.image = pixels.get();
        r.owner = pixels;
        r.target = nullptr;
    }
    if (!r.image) return;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 c : {Vec2{local.minX(), local.minY()}, Vec2{local.maxX(), local.minY()},
                   Vec2{local.minX(), local.maxY()}, Vec2{local.maxX(), local.maxY()}}) {
        auto q = p.apply(c);
        if (!q) return;
        x0 = std::min(x0, q->x), y0 = std::min(y0, q->y), x1 = std::max(x1, q->x), y1 = std::max(y1, q->y);
    }
    IRect area{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
               static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
    area = area.intersect({0, 0, width_, height_});
    if (clip) area = area.intersect(clip->bounds);
    if (area.empty()) return;
    PixelImage scratch(area.width(), area.height());
    const Projection moved = shifted(p, area.x0, area.y0);
    std::optional<ClipRegion> movedClip;
    if (clip) {
        // Clip and projection move by the same amount, so the coverage still falls on the same
        // pixels of the picture.
        movedClip = *clip;
        movedClip->bounds = {clip->bounds.x0 - area.x0, clip->bounds.y0 - area.y0, clip->bounds.x1 - area.x0,
                             clip->bounds.y1 - area.y0};
    }
    drawImage(scratch, moved, local, r, paint, movedClip ? &*movedClip : nullptr);
    // The raster has already applied the clip, so none is passed here. The call still closes a
    // pending layer, which keeps the draw order.
    if (!bindFor(nullptr, nullptr, nullptr)) return;
    device_->drawPixels(scratch, area.x0, area.y0);
}

// Tries the cheapest path that gives the right pixels: a direct copy for aligned quads on whole
// texels, otherwise textured polygons. Kept, repeating and some darkened pictures go to the CPU.
void GpuSurface::image(const Projection& p, Rect local, const ImageRegion& region, const Paint& paint,
                       const ClipRegion* clip) {
    if (!device_ || paint.stencilThreshold >= 0) return;
    if (region.source.size.width <= 0 || region.source.size.height <= 0) return;
    if (local.size.width <= 0 || local.size.height <= 0) return;
    if (paint.keep) return imageOnCpu(p, local, region, paint, clip);
    using Wrap = TextureSampling::Wrap;
    if (region.sampling.wrapS == Wrap::Repeat || region.sampling.wrapT == Wrap::Repeat)
        return imageOnCpu(p, local, region, paint, clip);
    // A dark colour takes two passes: texel times light, then (alpha - texel) times dark added.
    // For an opaque texel of 0.25 with light 1 and dark 0.5 that is 0.25 + 0.75 * 0.5 = 0.625.
    // Both passes clear dark, so the recursion goes one level deep.
    if (paint.dark) {
        if (paint.grey || paint.program || !region.image) return imageOnCpu(p, local, region, paint, clip);
        const std::shared_ptr<const PixelImage> inverse = device_->inverseOf(*region.image, region.owner);
        Paint light = paint;
        light.dark.reset();
        image(p, local, region, light, clip);
        // The dark part, (T.a - T.rgb) x dark, added: the inverse's straight texel times its alpha times
        // the colour the additive pass multiplies in.
        ImageRegion darkRegion = region;
        darkRegion.image = inverse.get();
        darkRegion.owner = inverse;
        Paint darkPass = paint;
        darkPass.dark.reset();
        darkPass.color = {paint.dark->r, paint.dark->g, paint.dark->b, 1};
        darkPass.additive = true;
        return image(p, local, darkRegion, darkPass, clip);
    }
    SDL_Texture* tex = nullptr;
    bool premultiplied = false, opaque = false;
    int tw = 0, th = 0;
    if (region.target) {
        auto* t = dynamic_cast<GpuTarget*>(region.target);
        if (!t || t->device() != device_) return imageOnCpu(p, local, region, paint, clip);
        // Comes before bindFor(), since preparing the other target may change the bound one.
        tex = t->drawable(premultiplied);
        tw = t->width(), th = t->height();
    } else if (region.image) {
        tex = device_->texture(*region.image, region.owner, region.holder, &opaque);
        tw = region.image->width, th = region.image->height;
        if (!tex) return imageOnCpu(p, local, region, paint, clip);
        device_->setFiltering(tex, region.sampling.filter == TextureSampling::Filter::Nearest);
    }
    if (!tex) return;
    const Rgbaf c = paint.color;
    if (c.a <= 0 && c.r <= 0 && c.g <= 0 && c.b <= 0) return;
    // The tint has to match the texture's alpha form, or faded pictures come out too dark or too
    // bright.
    const SDL_Color col = vertexColor(c, premultiplied);
    // An opaque picture drawn at full opacity is copied, not blended (pictures only: targets keep theirs);
    // a glow adds its straight colour times its alpha, as the raster adds the premultiplied one.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    if (region.image)
        blend = paint.additive ? SDL_BLENDMODE_ADD : opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    else
        SDL_GetTextureBlendMode(tex, &blend);
    const TexelMap map(local, region);
    SDL_Renderer* r = device_->sdl();
    const bool aligned = p.isAxisAligned() && !region.rotated && !paint.sweep;

    if (aligned) {
        // The whole quad's texels, drawn through the clip rectangle that a crop adds.
        const Vec2 t0 = map.at({local.minX(), local.maxY()}), t1 = map.at({local.maxX(), local.minY()});
        const double sx = std::min(t0.x, t1.x), sy = std::min(t0.y, t1.y);
        const double sw = std::fabs(t1.x - t0.x), sh = std::fabs(t1.y - t0.y);
        // SDL's copy takes its source rectangle in integers. Fractional source edges go to the
        // polygon path, whose texture coordinates can hold them.
        if (whole(sx) && whole(sy) && whole(sw) && whole(sh) && sw >= 1 && sh >= 1) {
            auto a = p.apply({local.minX(), local.maxY()}), b = p.apply({local.maxX(), local.minY()});
            if (!a || !b) return;
            if (!bindFor(clip, paint.crop, &p)) return;
            reach(p, local);
            const SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                               static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
            const SDL_FRect dst{std::min(a->x, b->x) - offsetX_, std::min(a->y, b->y) - offsetY_,
                                std::fabs(b->x - a->x), std::fabs(b->y - a->y)};
            // Texels running against the canvas axes are the picture mirrored.
            int flip = SDL_FLIP_NONE;
            // The picture is mirrored only if texels and canvas run in opposite directions; two
            // reversals cancel out.
            if ((t1.x < t0.x) != (b->x < a->x)) flip |= SDL_FLIP_HORIZONTAL;
            if ((t1.y < t0.y) != (b->y < a->y)) flip |= SDL_FLIP_VERTICAL;
            // The blend and tint set next belong to the texture, which the pending batch may be
            // using, and the copy must land after that batch.
            device_->flush();
            SDL_SetTextureBlendMode(tex, blend);
            SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(tex, col.a);
            SDL_RenderCopyExF(r, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            return;
        }
    }

    // Polygons in local space: the cropped quad, or the sweep's wedges inside it.
    const std::optional<Rect> drawn = intersect(local, paint.crop);
    // The crop is not passed on because the polygons are cut to it already.
    if (!drawn || !bindFor(clip, nullptr, nullptr)) return;
    reach(p, local);
    std::vector<std::vector<Vec2>> polys;
    if (paint.sweep) {
        polys = sweepPolygons(*paint.sweep, *drawn);
    } else if (affine(p)) {
        polys.push_back({{drawn->minX(), drawn->minY()},
                         {drawn->maxX(), drawn->minY()},
                         {drawn->maxX(), drawn->maxY()},
                         {drawn->minX(), drawn->maxY()}});
    } else {
        const float cw = drawn->size.width / kPerspectiveGrid, ch = drawn->size.height / kPerspectiveGrid;
        for (int j = 0; j < kPerspectiveGrid; ++j)
            for (int i = 0; i < kPerspectiveGrid; ++i) {
                const float x = drawn->minX() + cw * i, y = drawn->minY() + ch * j;
                polys.push_back({{x, y}, {x + cw, y}, {x + cw, y + ch}, {x, y + ch}});
            }
    }
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    for (const auto& poly : polys) {
        const int base = static_cast<int>(verts.size());
        for (const Vec2& lp : poly) {
            auto q = p.apply(lp);
            if (!q) return;  // a quad crossing behind the eye is not drawn
            // Coordinates are divided by the size of the whole texture, since the map already
            // places the region within it.
            const Vec2 t = map.at(lp);
            verts.push_back(SDL_Vertex{{q->x - offsetX_, q->y - offsetY_},
                                       col,
                                       {t.x / static_cast<float>(tw), t.y / static_cast<float>(th)}});
        }
        // A fan around the first corner, valid because the polygons are convex: five corners give
        // triangles 0 1 2, 0 2 3 and 0 3 4.
        for (size_t k = 1; k + 1 < poly.size(); ++k) {
            idx.push_back(base);
            idx.push_back(base + static_cast<int>(k));
            idx.push_back(base + static_cast<int>(k) + 1);
        }
    }
    if (idx.empty()) return;
    device_->queueGeometry(tex, blend, verts.data(), static_cast<int>(verts.size()), idx.data(),
                           static_cast<int>(idx.size()));
}

// The CPU path for meshes, built like imageOnCpu(), except that the vertices are canvas positions
// already and are moved themselves instead of a projection.
void GpuSurface::meshOnCpu(const Mesh& mesh, const ImageRegion& region, const Paint& paint,
                           const ClipRegion* clip) {
    if (!region.image || mesh.vertices.empty()) return;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const MeshVertex& v : mesh.vertices) {
        // Points that are not finite are left out of the bounds, which they would otherwise spoil.
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) continue;
        x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
    }
    // No finite vertex was found, so the bounds are still inverted.
    if (x1 < x0) return;
    auto clampi = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    IRect area{clampi(std::floor(x0)) - 1, clampi(std::floor(y0)) - 1, clampi(std::ceil(x1)) + 1,
               clampi(std::ceil(y1)) + 1};
    area = area.intersect({0, 0, width_, height_});
    if (clip) area = area.intersect(clip->bounds);
    if (area.empty()) return;
    PixelImage scratch(area.width(), area.height());
    Mesh moved = mesh;
    for (MeshVertex& v : moved.vertices)
        v.position = v.position + Vec2{-static_cast<float>(area.x0), -static_cast<float>(area.y0)};
    std::optional<ClipRegion> movedClip;
    if (clip) {
        movedClip = *clip;
        movedClip->bounds = {clip->bounds.x0 - area.x0, clip->bounds.y0 - area.y0, clip->bounds.x1 - area.x0,
                             clip->bounds.y1 - area.y0};
    }
    drawMesh(scratch, moved, region, paint, movedClip ? &*movedClip : nullptr);
    if (!bindFor(nullptr, nullptr, nullptr)) return;
    device_->drawPixels(scratch, area.x0, area.y0);
}

void GpuSurface::mesh(const Mesh& mesh, const ImageRegion& region, const Paint& paint,
                      const ClipRegion* clip) {
    if (!device_ || paint.stencilThreshold >= 0 || !region.image || mesh.indices.empty()) return;
    using Wrap = TextureSampling::Wrap;
    // Texels beyond the region would show the rest of the texture here: only whole pictures with clamped
    // or no coordinates outside them are drawn by SDL.
    const bool wrapped = region.sampling.wrapS != Wrap::Clamp || region.sampling.wrapT != Wrap::Clamp;
    if (mesh.fragment || paint.grey || paint.program || paint.dark || wrapped)
        return meshOnCpu(mesh, region, paint, clip);
    bool opaque = false;
    SDL_Texture* tex = device_->texture(*region.image, region.owner, region.holder, &opaque);
    if (!tex) return meshOnCpu(mesh, region, paint, clip);
    device_->setFiltering(tex, region.sampling.filter == TextureSampling::Filter::Nearest);
    // Binds before the vertices are built, because they subtract the offset set here.
    if (!bindFor(clip, nullptr, nullptr)) return;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    std::vector<SDL_Vertex> verts;
    verts.reserve(mesh.vertices.size());
    const float tw = static_cast<float>(region.image->width), th = static_cast<float>(region.image->height);
    for (const MeshVertex& v : mesh.vertices) {
        // On this path a single non-finite vertex drops the whole mesh.
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) return;
        x0 = std::min(x0, v.position.x), y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x), y1 = std::max(y1, v.position.y);
        verts.push_back(SDL_Vertex{{v.position.x - offsetX_, v.position.y - offsetY_},
                                   vertexColor(v.color, false),
                                   {v.texel.x / tw, v.texel.y / th}});
    }
    std::vector<int> idx;
    idx.reserve(mesh.indices.size());
    // Incomplete triples at the end are ignored: seven indices give two triangles.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const int a = mesh.indices[t], b = mesh.indices[t + 1], cc = mesh.indices[t + 2];
        const int n = static_cast<int>(verts.size());
        // A triangle naming a vertex that does not exist is left out, so SDL never gets an index
        // outside the array.
        if (a < 0 || b < 0 || cc < 0 || a >= n || b >= n || cc >= n) continue;
        idx.insert(idx.end(), {a, b, cc});
    }
    if (idx.empty()) return;
    // The vertices are on the canvas already, so the identity projection lets reach() take their
    // bounding box as it is.
    if (auto identity = Projection::fromMatrix(Mat4::identity()))
        reach(*identity, {x0, y0, x1 - x0, y1 - y0});
    device_->queueGeometry(tex, paint.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND, verts.data(),
                           static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace eng
