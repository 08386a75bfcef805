#pragma once
// The CPU raster's inner loops: whole rows of premultiplied pixels tinted, greyed, weighed by clip coverage
// and blended, four pixels at a time in 16-bit lanes (GCC vector types: SSE2 on every x86-64, NEON on arm),
// and the bilinear reads that fill a row from a picture.
//
// The arithmetic is exactly that of one pixel at a time (the tail of every row is drawn so): a bilinear
// read weighs its texels in 1/256ths, the tint multiplies in 1/256ths, grey takes 77/150/29 parts of
// red/green/blue, coverage and the blend divide by 255 rounding to nearest.
//
// Internal to the renderer (Raster.cpp and its tests).
//
// Sections
//   Lanes and the tint   the vector types and what is done to a read colour before it is blended
//   Blended rows         one pixel, a row of pixels and a row of one colour over what is there
//   Bilinear reads       reads that fill a row from a picture, along a list or a straight walk

#include <algorithm>
#include <cstdint>
#include <cstring>

// The 16-lane vectors pass between these inline helpers only, never across a library's edge, so GCC's note
// on their calling convention (given when the unit ends, hence not popped) does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
// The row loops also come built for AVX2, chosen when the program starts on a machine that has it: twice
// the lanes a step where the vectors here are 256 bits. Not with clang (the fuzz builds), which refuses a
// 256-bit vector passed between the AVX2 clone and the plain helpers.
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && !defined(__clang__)
#define ZQ_ROW_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define ZQ_ROW_KERNEL
#endif

namespace eng::rows {

// ---- Lanes and the tint -----------------------------------------------------------------------------------

typedef uint8_t U8x4 __attribute__((vector_size(4)));
typedef uint8_t U8x16 __attribute__((vector_size(16)));
typedef uint16_t U16x16 __attribute__((vector_size(32)));
typedef uint32_t U32x4 __attribute__((vector_size(16)));
typedef uint64_t U64x4 __attribute__((vector_size(32)));
typedef int64_t I64x4 __attribute__((vector_size(32)));
typedef int32_t I32x4 __attribute__((vector_size(16)));

// What is done to every read colour before it is blended: tint (each channel times 0..256 / 256) and grey.
struct Tint {
    uint16_t k[4] = {256, 256, 256, 256};
    bool grey = false;
    bool plain() const { return k[0] == 256 && k[1] == 256 && k[2] == 256 && k[3] == 256; }
};

// Each pixel's channel K copied into all four of its lanes (GCC and clang spell the shuffle apart).
template <int K>
inline U16x16 spreadChannel(U16x16 c) {
#if defined(__clang__)
    return __builtin_shufflevector(c, c, K, K, K, K, 4 + K, 4 + K, 4 + K, 4 + K, 8 + K, 8 + K, 8 + K, 8 + K,
                                   12 + K, 12 + K, 12 + K, 12 + K);
#else
    const U16x16 lanes = {K,     K,     K,     K,     4 + K,  4 + K,  4 + K,  4 + K,
                          8 + K, 8 + K, 8 + K, 8 + K, 12 + K, 12 + K, 12 + K, 12 + K};
    return __builtin_shuffle(c, lanes);
#endif
}

// ---- Blended rows -----------------------------------------------------------------------------------------

// round(x / 255) for x up to 255 * 255, which is (x + 127) / 255.
inline U16x16 div255(U16x16 x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}
inline int div255(int x) {
    return (x + 127) / 255;
}

// One pixel: what the vector loop does to each of its four.
inline void compositePixel(uint8_t* out, const uint8_t* src, const Tint& t, bool plain, int cov) {
    int c[4] = {src[0], src[1], src[2], src[3]};
    if (!plain)
        for (int k = 0; k < 4; ++k) c[k] = (c[k] * t.k[k] + 128) >> 8;
    if (t.grey) c[0] = c[1] = c[2] = (c[0] * 77 + c[1] * 150 + c[2] * 29 + 128) >> 8;
    if (cov != 255)
        for (int k = 0; k < 4; ++k) c[k] = div255(c[k] * cov);
    const int keep = 255 - c[3];
    for (int k = 0; k < 4; ++k) out[k] = static_cast<uint8_t>(std::min(255, c[k] + div255(out[k] * keep)));
}

// src over dst for n pixels, src first tinted and greyed and weighed by cov (one byte a pixel; null: full
// coverage). A clear source pixel leaves dst as it is.
ZQ_ROW_KERNEL inline void compositeRow(uint8_t* dst, const uint8_t* src, int n, const Tint& t, const uint8_t* cov) {
    const bool plain = t.plain();
    const U16x16 tint = {t.k[0], t.k[1], t.k[2], t.k[3], t.k[0], t.k[1], t.k[2], t.k[3],
                         t.k[0], t.k[1], t.k[2], t.k[3], t.k[0], t.k[1], t.k[2], t.k[3]};
    const U16x16 rgbMask = {0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0,
                            0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0};
    const U16x16 max8 = U16x16{} + 255;
    // Four clear source pixels change nothing; four opaque ones drawn as they are replace what is below.
    const bool asIs = plain && !t.grey && !cov;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        U8x16 s8, d8;
        std::memcpy(&s8, src + i * 4, 16);
        U32x4 words;
        std::memcpy(&words, &s8, 16);
        const U32x4 alpha = words >> 24;
        if ((words[0] | words[1] | words[2] | words[3]) == 0) continue;
        if (asIs && (alpha[0] & alpha[1] & alpha[2] & alpha[3]) == 255) {
            std::memcpy(dst + i * 4, &s8, 16);
            continue;
        }
        U16x16 c = __builtin_convertvector(s8, U16x16);
        if (!plain) c = (c * tint + 128) >> 8;
        if (t.grey) {
            const U16x16 r = spreadChannel<0>(c), g = spreadChannel<1>(c), b = spreadChannel<2>(c);
            const U16x16 y = (r * 77 + g * 150 + b * 29 + 128) >> 8;
            c = (y & rgbMask) | (c & ~rgbMask);
        }
        if (cov) {
            const U16x16 w = {cov[i],     cov[i],     cov[i],     cov[i],     cov[i + 1], cov[i + 1],
                              cov[i + 1], cov[i + 1], cov[i + 2], cov[i + 2], cov[i + 2], cov[i + 2],
                              cov[i + 3], cov[i + 3], cov[i + 3], cov[i + 3]};
            c = div255(c * w);
        }
        std::memcpy(&d8, dst + i * 4, 16);
        const U16x16 d = __builtin_convertvector(d8, U16x16);
        const U16x16 keep = 255 - spreadChannel<3>(c);
        U16x16 r = c + div255(d * keep);
        r = r > max8 ? max8 : r;
        const U8x16 out = __builtin_convertvector(r, U8x16);
        std::memcpy(dst + i * 4, &out, 16);
    }
    for (; i < n; ++i) compositePixel(dst + i * 4, src + i * 4, t, plain, cov ? cov[i] : 255);
}

// One colour (premultiplied bytes) over n pixels, weighed by cov (null: full coverage).
inline void fillRow(uint8_t* dst, const uint8_t color[4], int n, const uint8_t* cov) {
    if (!cov && color[3] == 255) {
        uint32_t v;
        std::memcpy(&v, color, 4);
        for (int i = 0; i < n; ++i) std::memcpy(dst + i * 4, &v, 4);
        return;
    }
    if (!cov) {
        // The same colour and the same share kept of every pixel below: no per-pixel weights.
        const U16x16 c = {color[0], color[1], color[2], color[3], color[0], color[1], color[2], color[3],
                          color[0], color[1], color[2], color[3], color[0], color[1], color[2], color[3]};
        const U16x16 keep = U16x16{} + static_cast<uint16_t>(255 - color[3]);
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            U8x16 d8;
            std::memcpy(&d8, dst + i * 4, 16);
            const U16x16 d = __builtin_convertvector(d8, U16x16);
            U16x16 r = c + div255(d * keep);
            r = r > 255 ? U16x16{} + 255 : r;
            const U8x16 out = __builtin_convertvector(r, U8x16);
            std::memcpy(dst + i * 4, &out, 16);
        }
        for (; i < n; ++i) compositePixel(dst + i * 4, color, Tint{}, true, 255);
        return;
    }
    const U16x16 c0 = {color[0], color[1], color[2], color[3], color[0], color[1], color[2], color[3],
                       color[0], color[1], color[2], color[3], color[0], color[1], color[2], color[3]};
    const U16x16 max8 = U16x16{} + 255;
    const Tint none;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        U16x16 c = c0;
        if (cov) {
            const U16x16 w = {cov[i],     cov[i],     cov[i],     cov[i],     cov[i + 1], cov[i + 1],
                              cov[i + 1], cov[i + 1], cov[i + 2], cov[i + 2], cov[i + 2], cov[i + 2],
                              cov[i + 3], cov[i + 3], cov[i + 3], cov[i + 3]};
            c = div255(c * w);
        }
        U8x16 d8;
        std::memcpy(&d8, dst + i * 4, 16);
        const U16x16 d = __builtin_convertvector(d8, U16x16);
        U16x16 r = c + div255(d * (255 - spreadChannel<3>(c)));
        r = r > max8 ? max8 : r;
        const U8x16 out = __builtin_convertvector(r, U8x16);
        std::memcpy(dst + i * 4, &out, 16);
    }
    for (; i < n; ++i) compositePixel(dst + i * 4, color, none, true, cov ? cov[i] : 255);
}

// ---- Bilinear reads -------------------------------------------------------------------------------------

inline U32x4 widen(const uint8_t* p) {
    U8x4 v;
    std::memcpy(&v, p, 4);
    return __builtin_convertvector(v, U32x4);
}

// The four texels from p00 (one step right, one step down; a step of 0 at the picture's edge), weighed in
// 1/256ths: wx towards the right one, wy towards the lower one.
inline void bilinear(const uint8_t* p00, uint32_t stepX, uint32_t stepY, uint32_t wx, uint32_t wy,
                     uint8_t* out) {
    const U32x4 top = widen(p00) * (256 - wx) + widen(p00 + stepX) * wx;
    const U32x4 bottom = widen(p00 + stepY) * (256 - wx) + widen(p00 + stepY + stepX) * wx;
    const U32x4 c = (top * (256 - wy) + bottom * wy + 32768) >> 16;
    const U8x4 b = __builtin_convertvector(c, U8x4);
    std::memcpy(out, &b, 4);
}

// One bilinear read: the byte offset of the texel before the point on both axes, the steps on to the next
// texel right and down (0 at the picture's edge), and the weights of those in 1/256ths.
struct Read {
    uint32_t off = 0, stepX = 0, stepY = 0;
    uint16_t wx = 0, wy = 0;
};

// n reads from a picture's pixels into out, four at a time in 16-bit lanes. Each equals bilinear(): a
// horizontal pass t = a (256 - wx) + b wx fits 16 bits; the vertical pass is split into t's high and low
// bytes, H = h0 (256 - wy) + h1 wy and L likewise, so (t0 (256 - wy) + t1 wy + 32768) >> 16 is
// (H + (L >> 8) + 128) >> 8, every step within 16 bits.
inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Four pixels' bytes as one vector, built in registers: written lane by lane into memory and read back
// whole, the load waits for the four stores (the store cannot be forwarded), which cost more than the math.
inline U8x16 gather4(const uint8_t* p0, const uint8_t* p1, const uint8_t* p2, const uint8_t* p3) {
    const U32x4 v = {load32(p0), load32(p1), load32(p2), load32(p3)};
    return (U8x16)v;
}

// Four pixels' weights, each in its pixel's four 16-bit lanes.
inline U16x16 spread4(uint16_t w0, uint16_t w1, uint16_t w2, uint16_t w3) {
    U64x4 v = {w0, w1, w2, w3};
    v |= v << 16;
    v |= v << 32;
    return (U16x16)v;
}

ZQ_ROW_KERNEL inline void bilinearRow(const uint8_t* pixels, const Read* reads, int n, uint8_t* out) {
    const U16x16 full = U16x16{} + 256;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const Read &r0 = reads[i], &r1 = reads[i + 1], &r2 = reads[i + 2], &r3 = reads[i + 3];
        const uint8_t *p0 = pixels + r0.off, *p1 = pixels + r1.off, *p2 = pixels + r2.off,
                      *p3 = pixels + r3.off;
        const U8x16 a = gather4(p0, p1, p2, p3);
        const U8x16 b = gather4(p0 + r0.stepX, p1 + r1.stepX, p2 + r2.stepX, p3 + r3.stepX);
        p0 += r0.stepY, p1 += r1.stepY, p2 += r2.stepY, p3 += r3.stepY;
        const U8x16 c = gather4(p0, p1, p2, p3);
        const U8x16 d = gather4(p0 + r0.stepX, p1 + r1.stepX, p2 + r2.stepX, p3 + r3.stepX);
        const U16x16 wx = spread4(r0.wx, r1.wx, r2.wx, r3.wx), wy = spread4(r0.wy, r1.wy, r2.wy, r3.wy);
        const U16x16 t0 =
            __builtin_convertvector(a, U16x16) * (full - wx) + __builtin_convertvector(b, U16x16) * wx;
        const U16x16 t1 =
            __builtin_convertvector(c, U16x16) * (full - wx) + __builtin_convertvector(d, U16x16) * wx;
        const U16x16 hi = (t0 >> 8) * (full - wy) + (t1 >> 8) * wy;
        const U16x16 lo = (t0 & 255) * (full - wy) + (t1 & 255) * wy;
        const U8x16 r = __builtin_convertvector((hi + (lo >> 8) + 128) >> 8, U8x16);
        std::memcpy(out + i * 4, &r, 16);
    }
    for (; i < n; ++i) {
        const Read& r = reads[i];
        bilinear(pixels + r.off, r.stepX, r.stepY, r.wx, r.wy, out + i * 4);
    }
}

// bilinearRow over a straight walk through the picture: texel coordinates in 32.32 fixed point from
// (fx0, fy0), a step (sx, sy) a pixel, each held within [minX, maxX] x [minY, maxY] (the region's first and
// last texel centres less half a texel). The reads are worked out four at a time in the vector lanes rather
// than kept in a list, the same texels and weights as reads filled one by one.
ZQ_ROW_KERNEL inline void steppedBilinearRow(const uint8_t* pixels, int w, int h, int64_t fx0, int64_t fy0,
                                             int64_t sx, int64_t sy, const int64_t limits[4], int n,
                                             uint8_t* out) {
    const int64_t minX = limits[0], maxX = limits[1], minY = limits[2], maxY = limits[3];
    const uint32_t rowBytes = static_cast<uint32_t>(w) * 4;
    const U16x16 full = U16x16{} + 256;
    const I64x4 lane = {0, 1, 2, 3};
    const I64x4 lo = I64x4{} + minX, hi = I64x4{} + maxX, top = I64x4{} + minY, bottom = I64x4{} + maxY;
    I64x4 fx = fx0 + sx * lane, fy = fy0 + sy * lane;
    const I64x4 stepX4 = I64x4{} + sx * 4, stepY4 = I64x4{} + sy * 4;
    const I32x4 lastX = I32x4{} + (w - 1), lastY = I32x4{} + (h - 1);
    int i = 0;
    for (; i + 4 <= n; i += 4, fx += stepX4, fy += stepY4) {
        I64x4 cx = fx < lo ? lo : fx, cy = fy < top ? top : fy;
        cx = cx > hi ? hi : cx, cy = cy > bottom ? bottom : cy;
        const I32x4 ix = __builtin_convertvector(cx >> 32, I32x4),
                    iy = __builtin_convertvector(cy >> 32, I32x4);
        const U32x4 off = (U32x4)(iy * static_cast<int32_t>(rowBytes) + ix * 4);
        const U32x4 right = (U32x4)(ix < lastX) & 4, down = (U32x4)(iy < lastY) & rowBytes;
        const uint8_t *p0 = pixels + off[0], *p1 = pixels + off[1], *p2 = pixels + off[2],
                      *p3 = pixels + off[3];
        const U8x16 a = gather4(p0, p1, p2, p3);
        const U8x16 b = gather4(p0 + right[0], p1 + right[1], p2 + right[2], p3 + right[3]);
        p0 += down[0], p1 += down[1], p2 += down[2], p3 += down[3];
        const U8x16 c = gather4(p0, p1, p2, p3);
        const U8x16 d = gather4(p0 + right[0], p1 + right[1], p2 + right[2], p3 + right[3]);
        U64x4 wx64 = __builtin_convertvector((cx >> 24) & 255, U64x4);
        U64x4 wy64 = __builtin_convertvector((cy >> 24) & 255, U64x4);
        wx64 |= wx64 << 16, wy64 |= wy64 << 16;
        wx64 |= wx64 << 32, wy64 |= wy64 << 32;
        const U16x16 wx = (U16x16)wx64, wy = (U16x16)wy64;
        const U16x16 t0 =
            __builtin_convertvector(a, U16x16) * (full - wx) + __builtin_convertvector(b, U16x16) * wx;
        const U16x16 t1 =
            __builtin_convertvector(c, U16x16) * (full - wx) + __builtin_convertvector(d, U16x16) * wx;
        const U16x16 hiPart = (t0 >> 8) * (full - wy) + (t1 >> 8) * wy;
        const U16x16 loPart = (t0 & 255) * (full - wy) + (t1 & 255) * wy;
        const U8x16 r = __builtin_convertvector((hiPart + (loPart >> 8) + 128) >> 8, U8x16);
        std::memcpy(out + i * 4, &r, 16);
    }
    for (; i < n; ++i) {
        const int64_t cx = std::clamp(fx0 + sx * i, minX, maxX), cy = std::clamp(fy0 + sy * i, minY, maxY);
        const int ix = static_cast<int>(cx >> 32), iy = static_cast<int>(cy >> 32);
        bilinear(pixels + static_cast<uint32_t>(iy) * rowBytes + static_cast<uint32_t>(ix) * 4,
                 ix + 1 < w ? 4 : 0, iy + 1 < h ? rowBytes : 0, static_cast<uint32_t>((cx >> 24) & 255),
                 static_cast<uint32_t>((cy >> 24) & 255), out + i * 4);
    }
}

// bilinearRow where every read's row weight is zero (rows on texel centres): two taps a pixel instead of
// four, the same bytes.
ZQ_ROW_KERNEL inline void horizontalRow(const uint8_t* pixels, const Read* reads, int n, uint8_t* out) {
    const U16x16 full = U16x16{} + 256;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const Read &r0 = reads[i], &r1 = reads[i + 1], &r2 = reads[i + 2], &r3 = reads[i + 3];
        const uint8_t *p0 = pixels + r0.off, *p1 = pixels + r1.off, *p2 = pixels + r2.off,
                      *p3 = pixels + r3.off;
        const U8x16 a = gather4(p0, p1, p2, p3);
        const U8x16 b = gather4(p0 + r0.stepX, p1 + r1.stepX, p2 + r2.stepX, p3 + r3.stepX);
        const U16x16 wx = spread4(r0.wx, r1.wx, r2.wx, r3.wx);
        const U16x16 t0 =
            __builtin_convertvector(a, U16x16) * (full - wx) + __builtin_convertvector(b, U16x16) * wx;
        const U8x16 r = __builtin_convertvector((t0 + 128) >> 8, U8x16);
        std::memcpy(out + i * 4, &r, 16);
    }
    for (; i < n; ++i) {
        const Read& r = reads[i];
        bilinear(pixels + r.off, r.stepX, 0, r.wx, 0, out + i * 4);
    }
}

}  // namespace eng::rows
