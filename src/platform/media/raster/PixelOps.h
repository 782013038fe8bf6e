#pragma once

#include <cstddef>
#include <cstdint>

// Integer pixel arithmetic shared by the bitmap operations and the rasteriser.
// "Straight" pixels hold colour independent of alpha; "premultiplied" ones hold
// colour already scaled by alpha, which is what sampling and coverage produce.
namespace platform::media::raster {

// x * y / 255 rounded, for x, y in 0..255.
inline uint32_t mul255(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// An alpha in 0..1 as a weight in 0..256; NaN weighs nothing.
inline uint32_t toAlpha256(double alpha) {
    if (!(alpha > 0)) return 0;
    if (alpha >= 1) return 256;
    return static_cast<uint32_t>(alpha * 256 + 0.5);
}

// Scales all four 8-bit channels of p by k / 256 (k in 0..256).
inline uint32_t scale256(uint32_t p, uint32_t k) {
    uint32_t rb = ((p & 0x00FF00FFu) * k >> 8) & 0x00FF00FFu;
    uint32_t ag = (((p >> 8) & 0x00FF00FFu) * k) & 0xFF00FF00u;
    return rb | ag;
}

inline uint32_t premultiply(uint32_t s) {
    uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return 0;
    return (a << 24) | (mul255((s >> 16) & 0xFF, a) << 16) | (mul255((s >> 8) & 0xFF, a) << 8) |
           mul255(s & 0xFF, a);
}

// premultiply over a row, without its branches (mul255 by 255 and by 0 gives
// the same as they do), so that the loop runs on vectors: whole pictures are
// premultiplied before they are first drawn. Red and blue go through mul255
// side by side in one word: no lane's sum reaches 16 bits.
inline void premultiplyRow(const uint32_t* __restrict in, uint32_t* __restrict out, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t s = in[i];
        uint32_t a = s >> 24;
        uint32_t rb = (s & 0x00FF00FFu) * a + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        out[i] = (s & 0xFF000000u) | rb | (mul255((s >> 8) & 0xFF, a) << 8);
    }
}

inline uint32_t unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    auto ch = [&](int shift) {
        uint32_t c = ((p >> shift) & 0xFF) * 255 + a / 2;
        c /= a;
        return c > 255 ? 255u : c;
    };
    return (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// Premultiplied source over a straight destination, giving a straight pixel.
[[gnu::always_inline]] inline uint32_t overPremultiplied(uint32_t sp, uint32_t d) {
    uint32_t sa = sp >> 24;
    uint32_t da = d >> 24;
    if (da == 255 || sa == 255) {
        if (sa == 255 && da != 255) return sp;
        uint32_t ia = 255 - sa;
        // dst * (255 - sa) / 255 on two channels at a time, rounded.
        uint32_t rb = (d & 0x00FF00FFu) * ia + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        uint32_t g = (d & 0x0000FF00u) * ia + 0x00008000u;
        g = ((g + ((g >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
        return 0xFF000000u | ((sp & 0x00FFFFFFu) + rb + g);
    }
    if (sa == 0) return d;
    uint32_t ia = 255 - sa;
    uint32_t oa = sa + mul255(da, ia);
    uint32_t w = da * ia;  // destination weight, scale 255 * 255
    uint32_t den = oa * 255;
    auto ch = [&](int shift) {
        uint32_t num = ((sp >> shift) & 0xFF) * 65025u + ((d >> shift) & 0xFF) * w;
        uint32_t c = (num + den / 2) / den;
        return c > 255 ? 255u : c;
    };
    return (oa << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// Straight source over a straight destination.
inline uint32_t over(uint32_t s, uint32_t d) {
    uint32_t sa = s >> 24;
    if (sa == 255) return s;
    if (sa == 0) return d;
    return overPremultiplied(premultiply(s), d);
}

}  // namespace platform::media::raster
