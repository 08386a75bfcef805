#include "engine/render/Programs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace eng {

namespace {

float floatUniform(const ProgramState& s, std::string_view name, float fallback) {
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

class BlurProgram final : public FragmentProgram {
public:
    BlurProgram(Vec2 resolution, float radius, float samples) : res_(resolution), r_(radius), n_(samples) {}
    Rgbaf shade(const Sampler& s, float u, float v, Rgbaf vc) const override {
        if (!(r_ > 0 && n_ > 1) || res_.x <= 0 || res_.y <= 0) return s.sampleUV(u, v) * vc;
        const float step = r_ / n_, tw = 1.f / res_.x, th = 1.f / res_.y;
        Rgbaf sum;
        float total = 0;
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
        if (!(r_ > 0 && n_ > 1) || res_.x <= 0 || res_.y <= 0 || !s.image || s.image->empty()) return false;
        const PixelImage& img = *s.image;
        const int w = img.width, h = img.height;
        AxisTaps ax, ay;
        if (!axisTaps(static_cast<float>(w), 1.f / res_.x, s.x0, s.x1, w, ax) ||
            !axisTaps(static_cast<float>(h), 1.f / res_.y, s.y0, s.y1, h, ay))
            return false;
        const float total = ax.total * ay.total;
        if (!(total > 0)) return false;
        const size_t kx = ax.offsets.size(), ky = ay.offsets.size();

        // Along the rows, in byte units: the texel each column reads for each tap, clamped to the region.
        std::vector<int> cols(static_cast<size_t>(w) * kx);
        for (int i = 0; i < w; ++i)
            for (size_t k = 0; k < kx; ++k)
                cols[i * kx + k] = std::clamp(i + ax.offsets[k], ax.lo, ax.hi) * 4;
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
                const float* src =
                    &across[static_cast<size_t>(std::clamp(y + ay.offsets[k], ay.lo, ay.hi)) * w * 4];
                const float wk = ay.weights[k];
                for (size_t j = 0; j < acc.size(); ++j) acc[j] += src[j] * wk;
            }
            uint8_t* dst = out.at(0, y);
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
            const float at = x * texel * size;
            const float whole = std::round(at);
            if (std::fabs(at - whole) > 1e-3f) return false;
            out.offsets.push_back(static_cast<int>(whole));
            out.weights.push_back(weight);
            out.total += weight;
        }
        // As the sampler clamps: to the first and last texel centres the region touches.
        out.lo = std::clamp(static_cast<int>(std::floor(from)), 0, count - 1);
        out.hi = std::clamp(static_cast<int>(std::ceil(to)) - 1, out.lo, count - 1);
        return !out.offsets.empty();
    }

    Vec2 res_;
    float r_, n_;
};

class HighlightProgram final : public FragmentProgram {
public:
    Rgbaf shade(const Sampler& s, float u, float v, Rgbaf) const override {
        static constexpr float kWeights[9] = {0.05f, 0.09f, 0.12f, 0.15f, 0.16f, 0.15f, 0.12f, 0.09f, 0.05f};
        constexpr float kStep = 1.f / 512;
        Rgbaf sum;
        for (int i = 0; i < 9; ++i) {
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
        const float d = t_ - 2 * u - v;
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

ProgramChoice makeProgram(const ProgramState* state) {
    ProgramChoice out;
    if (!state) return out;
    const std::string& name = state->programName();
    if (name == "ui_gray_scale" || name == "Common_Gray" || name == "Label_OutLine_Gray") {
        out.grey = true;
    } else if (name == "blur") {
        const Vec2 res = vec2Uniform(*state, "resolution", {});
        const float radius = floatUniform(*state, "blurRadius", 0),
                    samples = floatUniform(*state, "sampleNum", 0);
        out.program = makeBlurProgram(res, radius, samples);
        out.prefiltered = true;
        out.key = "blur " + std::to_string(res.x) + " " + std::to_string(res.y) + " " +
                  std::to_string(radius) + " " + std::to_string(samples);
    } else if (name == "highLight") {
        out.program = std::make_unique<HighlightProgram>();
        out.prefiltered = true;
        out.tinted = false;
        out.key = name;
    } else if (name == "water1") {
        out.program = std::make_unique<Water1Program>(floatUniform(*state, "act_time", 0));
    } else if (name == "normal") {
        out.program = std::make_unique<TexelProgram>([](Rgbaf t, Rgbaf) { return t; });
    } else if (name == "Light2") {
        out.program = std::make_unique<TexelProgram>([](Rgbaf t, Rgbaf) {
            float grey = 0.3f * t.r + 0.59f * t.g + 0.11f * t.b;
            return clamp01(t * ((grey + 1) * 2));
        });
    } else if (name == "fluxay") {
        out.program = std::make_unique<TexelProgram>([](Rgbaf t, Rgbaf) { return Rgbaf{t.r, t.g, t.b, 1}; });
    } else if (name == "rgb") {
        const float r = floatUniform(*state, "r", 0), g = floatUniform(*state, "g", 0),
                    b = floatUniform(*state, "b", 0), p = floatUniform(*state, "p", 0);
        out.program = std::make_unique<TexelProgram>([=](Rgbaf t, Rgbaf vc) {
            Rgbaf c = t * vc;
            if (c.a < 0.1f) return c;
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
    // "textured_default", "label_normal", "Dissolve" without its noise, the 3D water and unknown names
    // draw plainly.
    if (out.program) out.name = name;
    return out;
}

}  // namespace eng
