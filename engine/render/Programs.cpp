/*
 * Runs named shader programs on the CPU, in two families. makeProgram picks a fragment program
 * that colours single pixels, while makeMeshProgram picks one with a vertex stage that places grid
 * points and a shade stage that colours between them. Uniforms are read while a program is being
 * built, so it holds a snapshot and must be built again to see new values. The two mesh stages
 * share nothing but the varyings array and the program's constant fields, so both must agree on
 * what each slot holds.
 */
#include "engine/render/Programs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace eng {

namespace {

float floatUniform(const ProgramState& s, std::string_view name, float fallback) {
    // A uniform set as an int is accepted too, so 5 reads as 5.0; one of another type counts as
    // absent and yields the fallback.
    if (auto* f = s.uniformAs<float>(name)) return *f;
    if (auto* i = s.uniformAs<int>(name)) return static_cast<float>(*i);
    return fallback;
}

Vec2 vec2Uniform(const ProgramState& s, std::string_view name, Vec2 fallback) {
    if (auto* v = s.uniformAs<Vec2>(name)) return *v;
    return fallback;
}

Rgbaf clamp01(Rgbaf c) {
    return {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
            std::clamp(c.a, 0.f, 1.f)};
}

// A program whose output depends only on the texel and the vertex colour.
class TexelProgram final : public FragmentProgram {
public:
    explicit TexelProgram(std::function<Rgbaf(Rgbaf texel, Rgbaf vc)> f) : f_(std::move(f)) {}
    Rgbaf shade(const Sampler& s, float u, float v, Rgbaf vc) const override {
        return f_(s.sampleUV(u, v), vc);
    }

private:
    std::function<Rgbaf(Rgbaf, Rgbaf)> f_;
};

// Offers two routes to one blur: shade sums a square of taps for a single pixel, and filterImage
// treats a whole image in two passes. The loop in axisTaps must keep the same steps and weights as
// the loops in shade, or the two routes give different pictures.
class BlurProgram final : public FragmentProgram {
public:
    BlurProgram(Vec2 resolution, float radius, float samples) : res_(resolution), r_(radius), n_(samples) {}
    Rgbaf shade(const Sampler& s, float u, float v, Rgbaf vc) const override {
        // The test is negated so that a NaN radius or count also ends here. It keeps the divisions
        // below from meeting a zero count or resolution, and the picture is then drawn merely
        // tinted.
        if (!(r_ > 0 && n_ > 1) || res_.x <= 0 || res_.y <= 0) return s.sampleUV(u, v) * vc;
        const float step = r_ / n_, tw = 1.f / res_.x, th = 1.f / res_.y;
        Rgbaf sum;
        float total = 0;
        // With radius 6 and 3 samples the step is 2 and the taps lie at -6, -4, -2, 0, 2 and 4,
        // weighing 0, 2, 4, 6, 4 and 2 on each axis. The tap at +6 is left out, which changes
        // nothing because it would weigh 0 as well.
        for (float x = -r_; x < r_; x += step) {
            const float wx = r_ - std::fabs(x);
            for (float y = -r_; y < r_; y += step) {
                const float w = wx * (r_ - std::fabs(y));
                if (w <= 0) continue;  // the taps at -r weigh nothing
                sum = sum + s.sampleUV(u + x * tw, v + y * th) * w;
                total += w;
            }
        }
        if (total <= 0) return s.sampleUV(u, v) * vc;
        return sum * (1.f / total) * vc;
    }

    // When every tap falls on whole texels (the image's size is the resolution and the step a whole number
    // of texels, as for screen captures) each read is a texel as it stands and the weight is one tent per
    // axis multiplied, so a pass along the rows and then one down the columns add up the same sums in about
    // two dozen reads a pixel instead of a dozen dozen. Drawn bilinearly, the result is the per-pixel one
    // wherever it is read, because a whole-texel shift keeps the bilinear weights as they are.
    bool filterImage(const Sampler& s, PixelImage& out) const override {
        // Each refusal, here and below, comes before `out` is assigned, so a false result leaves
        // it as it was.
        if (!(r_ > 0 && n_ > 1) || res_.x <= 0 || res_.y <= 0 || !s.image || s.image->empty()) return false;
        const PixelImage& img = *s.image;
        const int w = img.width, h = img.height;
        AxisTaps ax, ay;
        if (!axisTaps(static_cast<float>(w), 1.f / res_.x, s.x0, s.x1, w, ax) ||
            !axisTaps(static_cast<float>(h), 1.f / res_.y, s.y0, s.y1, h, ay))
            return false;
        // The weight of a tap is the product of its axis weights, so the sums multiply too: 18 on
        // each axis gives 324, the total shade would reach by adding tap by tap.
        const float total = ax.total * ay.total;
        if (!(total > 0)) return false;
        const size_t kx = ax.offsets.size(), ky = ay.offsets.size();

        // Along the rows, in byte units: the texel each column reads for each tap, clamped to the region.
        std::vector<int> cols(static_cast<size_t>(w) * kx);
        // Clamping once per column and tap here keeps it out of the inner loop. Column 1 with
        // offset -4 and lo 0 reads texel 0; column 10 reads texel 6, at byte 24.
        for (int i = 0; i < w; ++i)
            for (size_t k = 0; k < kx; ++k)
                cols[i * kx + k] = std::clamp(i + ax.offsets[k], ax.lo, ax.hi) * 4;
        // Holds weighted sums that are neither divided nor rounded, so rounding happens once,
        // after the second pass.
        std::vector<float> across(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = img.at(0, y);
            float* dst = &across[static_cast<size_t>(y) * w * 4];
            for (int i = 0; i < w; ++i, dst += 4) {
                float c0 = 0, c1 = 0, c2 = 0, c3 = 0;
                const int* idx = &cols[i * kx];
                for (size_t k = 0; k < kx; ++k) {
                    const uint8_t* t = row + idx[k];
                    const float wk = ax.weights[k];
                    c0 += t[0] * wk, c1 += t[1] * wk, c2 += t[2] * wk, c3 += t[3] * wk;
                }
                dst[0] = c0, dst[1] = c1, dst[2] = c2, dst[3] = c3;
            }
        }

        // Down the columns, a whole row of the first pass at a time.
        out = PixelImage(w, h);
        const float scale = 1.f / total;
        std::vector<float> acc(static_cast<size_t>(w) * 4);
        for (int y = 0; y < h; ++y) {
            std::fill(acc.begin(), acc.end(), 0.f);
            for (size_t k = 0; k < ky; ++k) {
                // Rows are clamped to the region just as the columns were, which also keeps the
                // index inside `across`.
                const float* src =
                    &across[static_cast<size_t>(std::clamp(y + ay.offsets[k], ay.lo, ay.hi)) * w * 4];
                const float wk = ay.weights[k];
                for (size_t j = 0; j < acc.size(); ++j) acc[j] += src[j] * wk;
            }
            uint8_t* dst = out.at(0, y);
            // The clamp comes before the added half, so the largest value is 255.5, which
            // truncates to 255 and cannot wrap the byte.
            for (size_t j = 0; j < acc.size(); ++j)
                dst[j] = static_cast<uint8_t>(std::clamp(acc[j] * scale, 0.f, 255.f) + 0.5f);
        }
        return true;
    }

private:
    // The taps of one axis: whole-texel offsets and their tent weights, and the texels the region clamps
    // reads to.
    struct AxisTaps {
        std::vector<int> offsets;
        std::vector<float> weights;
        float total = 0;
        int lo = 0, hi = 0;
    };

    // The same offsets as shade walks, as texels of an axis `size` long read at `texel` (1 / resolution) in
    // texture coordinates; false when one falls between texels.
    bool axisTaps(float size, float texel, float from, float to, int count, AxisTaps& out) const {
        const float step = r_ / n_;
        for (float x = -r_; x < r_; x += step) {
            const float weight = r_ - std::fabs(x);
            if (weight <= 0) continue;
            // Turns a tap's distance from resolution pixels into image texels. At resolution 512,
            // a tap at -4 is 4 texels away in an image 512 wide, and 2 texels in one 256 wide.
            const float at = x * texel * size;
            const float whole = std::round(at);
            // The tolerance absorbs float error from the repeated step and the reciprocal, while a
            // tap halfway between texels, off by 0.5, is refused.
            if (std::fabs(at - whole) > 1e-3f) return false;
            out.offsets.push_back(static_cast<int>(whole));
            out.weights.push_back(weight);
            out.total += weight;
        }
        // As the sampler clamps: to the first and last texel centres the region touches.
        out.lo = std::clamp(static_cast<int>(std::floor(from)), 0, count - 1);
        // `to` is exclusive: a region from 10 to 20 clamps to texels 10 to 19, and one from 10.5
        // to 20.5 to texels 10 to 20. Using lo as the lower bound keeps the range from turning
        // inside out for an empty region.
        out.hi = std::clamp(static_cast<int>(std::ceil(to)) - 1, out.lo, count - 1);
        return !out.offsets.empty();
    }

    Vec2 res_;
    float r_, n_;
};

// Adds a faint cross-shaped glow to the texel. The weights sum to 0.98 for each direction, so over
// a flat area of 0.5 the glow is 0.5 * 1.96 * 0.1 = 0.098 and the result 0.598. The vertex colour
// is ignored, which makeProgram reports through tinted = false.
class HighlightProgram final : public FragmentProgram {
public:
    Rgbaf shade(const Sampler& s, float u, float v, Rgbaf) const override {
        static constexpr float kWeights[9] = {0.05f, 0.09f, 0.12f, 0.15f, 0.16f, 0.15f, 0.12f, 0.09f, 0.05f};
        constexpr float kStep = 1.f / 512;
        Rgbaf sum;
        for (int i = 0; i < 9; ++i) {
            // Offsets run from -4/512 to 4/512 in texture coordinates, not texels, so the glow
            // covers the same share of a picture at whatever size.
            const float d = static_cast<float>(i - 4) * kStep;
            sum = sum + s.sampleUV(u + d, v) * kWeights[i] + s.sampleUV(u, v + d) * kWeights[i];
        }
        return clamp01(sum * 0.1f + s.sampleUV(u, v));
    }
};

class Water1Program final : public FragmentProgram {
public:
    explicit Water1Program(float actTime) : t_(3.5f * actTime) {}
    Rgbaf shade(const Sampler& s, float u, float v, Rgbaf) const override {
        Rgbaf texel = s.sampleUV(u, v);
        // d is constant along lines of equal 2u + v, so the bands are slanted. Within a picture
        // that sum runs from 0 to 3; once t_ reaches 3.25, at an act_time of about 0.93, both
        // bands have passed and the texels come out unchanged.
        const float d = t_ - 2 * u - v;
        // The main band covers d from -0.1 to 0.1, and a thinner one covers 0.15 to 0.25, with a
        // gap between them.
        const bool inBand = std::fabs(d) < 0.1f || std::fabs(d - 0.2f) < 0.05f;
        if (inBand && texel.a != 0 && texel.g > 0.3f) return clamp01(texel * 2.5f);
        return texel;
    }

private:
    float t_;
};

}  // namespace

std::unique_ptr<FragmentProgram> makeBlurProgram(Vec2 resolution, float blurRadius, float sampleNum) {
    return std::make_unique<BlurProgram>(resolution, blurRadius, sampleNum);
}

// Starts from the plain drawing and changes just what the name calls for, so a null state or an
// unknown name returns the defaults.
ProgramChoice makeProgram(const ProgramState* state) {
    ProgramChoice out;
    if (!state) return out;
    const std::string& name = state->programName();
    if (name == "ui_gray_scale" || name == "Common_Gray" || name == "Label_OutLine_Gray") {
        // Sets the flag alone: program stays null and, by the test at the end, name stays empty.
        out.grey = true;
    } else if (name == "blur") {
        const Vec2 res = vec2Uniform(*state, "resolution", {});
        // Without a blurRadius or a sampleNum the fallback of 0 makes the program return the
        // tinted texel unblurred.
        const float radius = floatUniform(*state, "blurRadius", 0),
                    samples = floatUniform(*state, "sampleNum", 0);
        out.program = makeBlurProgram(res, radius, samples);
        out.prefiltered = true;
        // A filtered copy is kept under this key, so each uniform the blur reads must be part of
        // it, or a copy made with other settings could be taken for this one. to_string writes six
        // decimals; values that differ by less share a key.
        out.key = "blur " + std::to_string(res.x) + " " + std::to_string(res.y) + " " +
                  std::to_string(radius) + " " + std::to_string(samples);
    } else if (name == "highLight") {
        out.program = std::make_unique<HighlightProgram>();
        out.prefiltered = true;
        out.tinted = false;
        // The name suffices as a key because this program reads no uniforms.
        out.key = name;
    } else if (name == "water1") {
        out.program = std::make_unique<Water1Program>(floatUniform(*state, "act_time", 0));
    } else if (name == "normal") {
        out.program = std::make_unique<TexelProgram>([](Rgbaf t, Rgbaf) { return t; });
    } else if (name == "Light2") {
        out.program = std::make_unique<TexelProgram>([](Rgbaf t, Rgbaf) {
            // The gain grows with brightness, from 2 for black to 4 for white. A grey of 0.2 is
            // multiplied by 2.4 and gives 0.48.
            float grey = 0.3f * t.r + 0.59f * t.g + 0.11f * t.b;
            return clamp01(t * ((grey + 1) * 2));
        });
    } else if (name == "fluxay") {
        // Alpha is forced to 1, so a fully transparent texel, stored as all zeros, comes out as
        // opaque black.
        out.program = std::make_unique<TexelProgram>([](Rgbaf t, Rgbaf) { return Rgbaf{t.r, t.g, t.b, 1}; });
    } else if (name == "rgb") {
        const float r = floatUniform(*state, "r", 0), g = floatUniform(*state, "g", 0),
                    b = floatUniform(*state, "b", 0), p = floatUniform(*state, "p", 0);
        // The uniforms are captured by value, so the program does not depend on the state staying
        // alive or unchanged.
        out.program = std::make_unique<TexelProgram>([=](Rgbaf t, Rgbaf vc) {
            Rgbaf c = t * vc;
            if (c.a < 0.1f) return c;
            // p moves the colour towards (r, g, b) and also sets the alpha, replacing the texel's
            // own. With p = 0.25 and r = 1, a red of 0.6 becomes 0.7 at alpha 0.75. Texels under
            // 0.1 alpha return above, so empty surroundings are not filled in.
            return clamp01({c.r + (r - c.r) * p, c.g + (g - c.g) * p, c.b + (b - c.b) * p, 1 - p});
        });
    } else if (name == "shadow") {
        out.program = std::make_unique<TexelProgram>([](Rgbaf t, Rgbaf) {
            return Rgbaf{0, 0, 0, 0.5f * t.a};
        });
    } else if (name == "shadow2") {
        out.program = std::make_unique<TexelProgram>([](Rgbaf t, Rgbaf) {
            return clamp01({2 * t.r, 0.5f * t.g, 0.5f * t.b, t.a});
        });
    }
    // "textured_default", "label_normal", "Dissolve" without its noise and unknown names draw plainly; the
    // water meshes run as mesh programs (makeMeshProgram) on a grid, and draw plainly without one.
    if (out.program) out.name = name;
    return out;
}

// ---- Mesh programs --------------------------------------------------------------------------------------

std::optional<std::pair<Vec2, float>> projectToCanvas(const Mat4& toCanvas, Vec3 local) {
    const Vec4 q = toCanvas * Vec4{local.x, local.y, local.z, 1};
    // Rejects a divisor that is zero, negative or NaN before the divide below. For q.x = 200, q.y
    // = 100 and q.w = 2 the point is (100, 50), and 2 is returned with it as the depth
    // Water2Program uses.
    if (!(q.w > 1e-6f)) return std::nullopt;
    return std::pair{Vec2{q.x / q.w, q.y / q.w}, q.w};
}

namespace {

Vec3 vec3Uniform(const ProgramState& s, std::string_view name, Vec3 fallback) {
    if (auto* v = s.uniformAs<Vec3>(name)) return *v;
    return fallback;
}

// A picture a program reads by uniform, or the node's own where the uniform names none there is.
struct ProgramPicture {
    PixelImagePtr image;
    // The returned sampler points at the image without owning it, so this object must outlive the
    // sampler. The mesh programs keep theirs as fields for that reason.
    Sampler sampler(const Sampler& own) const {
        if (!image || image->empty()) return own;
        return Sampler{
            .image = image.get(),
            .x0 = 0,
            .y0 = 0,
            .x1 = static_cast<float>(image->width),
            .y1 = static_cast<float>(image->height),
            .sampling = {.wrapS = TextureSampling::Wrap::Repeat, .wrapT = TextureSampling::Wrap::Repeat}};
    }
};

ProgramPicture programPicture(const ProgramState& s, std::string_view name, const ProgramTextures& textures) {
    const std::string* texture = s.uniformAs<std::string>(name);
    // No such uniform, no lookup function, or a lookup that finds nothing: in all three cases
    // image stays null and sampler() falls back to the node's own picture.
    if (!texture || !textures) return {};
    return {textures(*texture)};
}

// Reads at texture coordinates over the whole of a sampler's region, the bump maps repeated.
Rgbaf readUV(const Sampler& s, float u, float v) {
    Sampler wrapped = s;
    wrapped.sampling.wrapS = wrapped.sampling.wrapT = TextureSampling::Wrap::Repeat;
    // Coordinates beyond 0 to 1 are expected, since the bump reads scroll and scale. Over a region
    // from 0 to 256, u = 1.25 lands at 320, which repeating brings back to 64.
    return wrapped.sample(s.x0 + u * (s.x1 - s.x0), s.y0 + v * (s.y1 - s.y0));
}

float mixf(float a, float b, float t) {
    return a + (b - a) * t;
}

// Varyings 0 to 7 are the coordinate pairs of four bump reads, 8 and 9 the canvas position as a
// fraction of its size, and 10 the perspective divisor.
class Water2Program final : public MeshProgram {
public:
    // Of u_color just the w component is used, as the alpha of the whole surface; without that
    // uniform the water is opaque.
    Water2Program(const ProgramState& s, const ProgramTextures& textures)
        : time_(floatUniform(s, "u_Time", 0)),
          alpha_(std::clamp(s.uniformAs<Vec4>("u_color") ? s.uniformAs<Vec4>("u_color")->w : 1.f, 0.f, 1.f)),
          bump_(programPicture(s, "u_bumpTex", textures)),
          reflection_(programPicture(s, "u_refleTex", textures)),
          refraction_(programPicture(s, "u_refraTex", textures)) {}

    std::optional<MeshVertex> vertex(const Input& in, const Mat4& toCanvas) const override {
        auto placed = projectToCanvas(toCanvas, in.position);
        if (!placed) return std::nullopt;
        MeshVertex v;
        v.position = placed->first;
        v.texel = in.texel;
        v.color = {1, 1, 1, 1};
        // t climbs from 0 to 1 over 50 units of time and starts again. The scroll factors 4, 8, 4
        // and 1 are whole numbers, so at the restart each read has moved by whole repeats and the
        // water does not jump.
        const float t = std::fmod(time_ * 2, 100.f) * 0.01f;
        // One repeat of the coarsest read spans 1000 local units; the others repeat 4, 8 and 16
        // times as often.
        const float bx = in.position.x * 0.001f, by = in.position.y * 0.001f;
        const float uv[8] = {bx + 4 * t,     by,     4 * bx + 8 * t, 4 * by,
                             8 * bx + 4 * t, 8 * by, 16 * bx + t,    16 * by};
        std::copy(std::begin(uv), std::end(uv), v.varyings.begin());
        // The screen coordinate, top down as the canvas runs, and the depth the divide brought.
        v.varyings[8] = in.canvas.width > 0 ? placed->first.x / in.canvas.width : 0;
        v.varyings[9] = in.canvas.height > 0 ? placed->first.y / in.canvas.height : 0;
        v.varyings[10] = placed->second;
        return v;
    }

    Rgbaf shade(const Sampler& own, const MeshVertex& at) const override {
        const Sampler bump = bump_.sampler(own), refle = reflection_.sampler(own),
                      refra = refraction_.sampler(own);
        const float* f = at.varyings.data();
        // Each read stands for a direction 2c - 1, and the four -1 terms are gathered into this
        // starting -4. Four reads of (0.5, 0.5, 1) sum to (0, 0, 4), which normalises to (0, 0,
        // 1), a flat surface.
        float nx = -4, ny = -4, nz = -4;
        for (int k = 0; k < 4; ++k) {
            const Rgbaf b = readUV(bump, f[2 * k], f[2 * k + 1]);
            const float a = b.a > 0 ? 1 / b.a : 0;  // the straight colour
            nx += 2 * b.r * a, ny += 2 * b.g * a, nz += 2 * b.b * a;
        }
        const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        // Opposing reads can cancel out; a near-zero normal is left as it is rather than divided
        // by its tiny length.
        if (len > 1e-6f) nx /= len, ny /= len, nz /= len;
        // The normal shifts the reflection by up to 0.1 of the picture and the refraction by up to
        // 0.02, so reflections ripple five times as strongly.
        const Rgbaf reflection = readUV(refle, f[8] + nx * 0.1f, f[9] + ny * 0.1f);
        const Rgbaf refraction = readUV(refra, f[8] + nx * 0.02f, f[9] + ny * 0.02f);
        const float facing = std::clamp(std::fabs(nz), 0.f, 1.f);
        // Reflection weighs 0.2 where the normal faces straight out and rises to 1 where it lies
        // flat. The fifth power keeps it low for long: at facing 0.5 it is just 0.225.
        const float fresnel = 0.2f + 0.8f * std::pow(1 - facing, 5.f);
        // Up to a depth of 10 the refraction shows in full. At 40 the mix is 0.25, and the deep
        // colour makes up the other three quarters.
        const float depthMix = std::clamp(10 / std::max(f[10], 0.0001f), 0.f, 1.f);
        const float deep[3] = {0, 0.1f, 0.125f}, tone[3] = {0, 0.1f, 0.15f};
        const float refr[3] = {refraction.r, refraction.g, refraction.b},
                    refl[3] = {reflection.r, reflection.g, reflection.b};
        float out[3];
        for (int i = 0; i < 3; ++i) {
            const float water = mixf(mixf(deep[i], refr[i], depthMix), refl[i], fresnel);
            // Half of the result is the fixed tone. Multiplying by alpha_ after the clamp makes
            // the output premultiplied, to match the alpha returned with it.
            out[i] = std::clamp(mixf(water, tone[i], 0.5f), 0.f, 1.f) * alpha_;
        }
        return {out[0], out[1], out[2], alpha_};
    }

private:
    float time_, alpha_;
    ProgramPicture bump_, reflection_, refraction_;
};

// Varyings 0 to 2 hold the dark colour and 3 to 5 the light one, both already mixed between shore
// and sea. 6 and 7 are the bump coordinates, 8 the diffuse light, 9 the fade from the light, 10
// the alpha and 11 the foam.
class Water3Program final : public MeshProgram {
public:
    Water3Program(const ProgramState& s, const ProgramTextures& textures)
        : time_(floatUniform(s, "u_time", 0)),
          invW_(floatUniform(s, "u_1DivLevelWidth", 0)),
          invH_(floatUniform(s, "u_1DivLevelHeight", 0)),
          waveHeight_(floatUniform(s, "WAVE_HEIGHT", 0)),
          waveMovement_(floatUniform(s, "WAVE_MOVEMENT", 0)),
          reflectionFactor_(floatUniform(s, "u_reflectionFactor", 0)),
          shoreDark_(vec3Uniform(s, "SHORE_DARK", {})),
          shoreLight_(vec3Uniform(s, "SHORE_LIGHT", {})),
          seaDark_(vec3Uniform(s, "SEA_DARK", {})),
          seaLight_(vec3Uniform(s, "SEA_LIGHT", {})),
          lightPos_(vec3Uniform(s, "u_lightPos", {})),
          normal_(programPicture(s, "normal0", textures)) {}

    std::optional<MeshVertex> vertex(const Input& in, const Mat4& toCanvas) const override {
        Vec3 pos = in.position;
        const Rgbaf c = in.color;
        const float swell = std::cos(0.5f + time_);
        // (swell + 1) / 2 stays between 0 and 1, so y is pushed from its rest position in one
        // direction, while z below swings both ways. A vertex with no blue stays put in both.
        pos.y += waveMovement_ * (swell + 1) / 2 * c.g * c.b;
        pos.z += swell * waveHeight_ * c.b;
        // Projection must follow the swell, or the waves would alter the shading without moving
        // the mesh.
        auto placed = projectToCanvas(toCanvas, pos);
        if (!placed) return std::nullopt;
        MeshVertex v;
        v.position = placed->first;
        v.texel = in.texel;
        v.color = {1, 1, 1, 1};
        const float depth = c.a;
        // Water turns opaque at a depth of 0.55; a depth of 0.22 gives an alpha of 0.4, which
        // softens the shoreline.
        const float waterAlpha = std::clamp(depth / 0.55f, 0.f, 1.f);
        const float diffuse =
            std::clamp(1.f / std::sqrt(2.f), 0.f, 1.f);  // (-1, 1, 0) normalised, against up
        const float dx = pos.x - lightPos_.x, dy = pos.y - lightPos_.y, dz = pos.z - lightPos_.z;
        // The light fades linearly with distance from the moved vertex: 1 at the light, 0.6 at 50
        // units, and 0 from 125 on.
        const float fade = std::clamp(1 - std::sqrt(dx * dx + dy * dy + dz * dz) * 0.008f, 0.f, 1.f);
        const float lx = pos.x * invW_, ly = pos.y * invH_;
        const float fromCentre =
            std::clamp(std::sqrt((lx - 0.5f) * (lx - 0.5f) + (ly - 0.5f) * (ly - 0.5f)) / 0.75f, 0.f, 1.f);
        // The larger value wins, so shallow water far from the level's centre still takes the sea
        // colours. A level corner lies 0.707 from the centre, which gives 0.94.
        const float open = std::clamp(std::max(depth, fromCentre), 0.f, 1.f);
        float* f = v.varyings.data();
        f[0] = mixf(shoreDark_.x, seaDark_.x, open), f[1] = mixf(shoreDark_.y, seaDark_.y, open);
        f[2] = mixf(shoreDark_.z, seaDark_.z, open);
        f[3] = mixf(shoreLight_.x, seaLight_.x, open), f[4] = mixf(shoreLight_.y, seaLight_.y, open);
        f[5] = mixf(shoreLight_.z, seaLight_.z, open);
        // The bump picture repeats four times across the level and drifts along one axis, by a
        // full repeat in about 133 units of time.
        f[6] = lx * 4, f[7] = ly * 4 + 0.0075f * time_;
        f[8] = diffuse, f[9] = fade, f[10] = waterAlpha;
        f[11] = c.r;  // foam
        return v;
    }

    Rgbaf shade(const Sampler& own, const MeshVertex& at) const override {
        const float* f = at.varyings.data();
        const Rgbaf b = readUV(normal_.sampler(own), f[6], f[7]);
        const float inv = b.a > 0 ? 1 / b.a : 0;
        const float br = b.r * inv, bg = b.g * inv, bb = b.b * inv;
        // The bump's blue, scaled by light and fade, is a single amount added to all three
        // channels below, so it shows as a whitish glint.
        const float reflection = bb * b.a * reflectionFactor_ * f[8] * f[9];
        const float alpha = std::clamp(f[10], 0.f, 1.f);
        Rgbaf out{0, 0, 0, alpha};
        float* ch[3] = {&out.r, &out.g, &out.b};
        for (int i = 0; i < 3; ++i) {
            // The mean of the bump's red and green picks the shade: 0 gives the dark colour, 1 the
            // light one.
            float colour = mixf(f[i], f[3 + i], (br + bg) * 0.5f) + reflection;
            // Full foam pulls the colour halfway to white, never the whole way.
            colour = mixf(colour, 1.f, f[11] * 0.5f);
            *ch[i] = std::clamp(colour, 0.f, 1.f) * alpha;
        }
        return out;
    }

private:
    float time_, invW_, invH_, waveHeight_, waveMovement_, reflectionFactor_;
    Vec3 shoreDark_, shoreLight_, seaDark_, seaLight_, lightPos_;
    ProgramPicture normal_;
};

}  // namespace

// `textures` is called just while the program is being constructed; the program then shares
// ownership of the pictures it found, so the function need not outlive this call.
std::unique_ptr<MeshProgram> makeMeshProgram(const ProgramState* state, const ProgramTextures& textures) {
    if (!state) return nullptr;
    if (state->programName() == "water2") return std::make_unique<Water2Program>(*state, textures);
    if (state->programName() == "water3") return std::make_unique<Water3Program>(*state, textures);
    return nullptr;
}

}  // namespace eng
