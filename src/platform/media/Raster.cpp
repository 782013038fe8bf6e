#include "platform/media/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
// Wider loops for processors that have them, chosen while running.
#define WG_RASTER_AVX2 1
#include <immintrin.h>
#endif

#include "platform/media/raster/PixelOps.h"

namespace platform::media {

using raster::overPremultiplied;
using raster::premultiply;
using raster::scale256;
using raster::unpremultiply;

namespace {

bool finite(double v) { return std::isfinite(v); }

uint32_t toAlpha256(double alpha) {
    if (!(alpha > 0)) return 0;
    if (alpha >= 1) return 256;
    return static_cast<uint32_t>(alpha * 256 + 0.5);
}

// Antiderivative of clamp(s, 0, 1): the area left of a pixel edge under a unit ramp.
double ramp(double s) {
    if (s <= 0) return 0;
    if (s <= 1) return 0.5 * s * s;
    return s - 0.5;
}

float coverageOf(float acc, Winding winding, bool antiAlias) {
    float c = std::fabs(acc);
    if (winding == Winding::EVEN_ODD) {
        c = std::fmod(c, 2.0f);
        if (c > 1) c = 2 - c;
    } else if (c > 1) {
        c = 1;
    }
    if (!antiAlias) return c >= 0.5f ? 1.0f : 0.0f;
    return c;
}

// Interpolates two pixels channel by channel, f in 0..256 towards q.
inline uint32_t lerp(uint32_t p, uint32_t q, uint32_t f) {
    uint32_t g = 256 - f;
    uint32_t rb = (((p & 0x00FF00FFu) * g + (q & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    uint32_t ag = (((p >> 8) & 0x00FF00FFu) * g + ((q >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

inline uint32_t transformPremultiplied(uint32_t p, const geom::ColorTransform& ct) {
    return premultiply(ct.apply(unpremultiply(p)));
}

int wrapIndex(int i, int n) {
    int r = i % n;
    return r < 0 ? r + n : r;
}

// Samples a bitmap pattern at (u, v) in its pixel space.
uint32_t samplePattern(const BitmapData& bmp, double u, double v, bool repeat, bool smooth) {
    int w = bmp.width();
    int h = bmp.height();
    const uint32_t* px = bmp.data();
    auto at = [&](int x, int y) {
        x = repeat ? wrapIndex(x, w) : std::clamp(x, 0, w - 1);
        y = repeat ? wrapIndex(y, h) : std::clamp(y, 0, h - 1);
        return premultiply(px[size_t(y) * w + x]);
    };
    if (!smooth) return at(int(std::floor(u)), int(std::floor(v)));
    double fu = u - 0.5;
    double fv = v - 0.5;
    int x0 = int(std::floor(fu));
    int y0 = int(std::floor(fv));
    auto fx = uint32_t((fu - x0) * 256);
    auto fy = uint32_t((fv - y0) * 256);
    uint32_t top = lerp(at(x0, y0), at(x0 + 1, y0), fx);
    uint32_t bottom = lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
    return lerp(top, bottom, fy);
}

// std::llround without the library call, run for every row: halves away
// from zero. x - trunc(x) is exact, so the comparison is too.
[[gnu::always_inline]] inline int64_t roundHalfAway(double x) {
    auto t = static_cast<int64_t>(x);
    double f = x - static_cast<double>(t);
    // Branch-free: the fraction is as good as random from row to row.
    return t + int64_t(f >= 0.5) - int64_t(f <= -0.5);
}

// The pixel range [lo, hi) whose centres c satisfy min <= a * c + b < max.
[[gnu::always_inline]] inline void solveSpan(double a, double b, double min, double max, int& lo, int& hi) {
    if (a == 0) {
        if (!(b >= min && b < max)) hi = lo;
        return;
    }
    double p = (min - b) / a - 0.5;
    double q = (max - b) / a - 0.5;
    double from = a > 0 ? std::ceil(p) : std::floor(q) + 1;
    double to = a > 0 ? std::ceil(q) : std::floor(p) + 1;
    // min and max of doubles rather than clamp: no branches per row.
    lo = std::max(lo, int(std::min(std::max(from, -1e9), 1e9)));
    hi = std::min(hi, int(std::min(std::max(to, -1e9), 1e9)));
}

#ifdef __SSE2__
// Two interiorAt samples in 16-bit lanes, from each one's top and bottom
// pixel pairs, its down weight spread over all lanes, and the across weights.
[[gnu::always_inline]] inline __m128i samplePair(__m128i topA, __m128i bottomA, __m128i topB, __m128i bottomB,
                                                 __m128i fyA, __m128i fyB, __m128i fx) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i full = _mm_set1_epi16(256);
    __m128i colA = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(topA, zero), _mm_sub_epi16(full, fyA)),
                                 _mm_mullo_epi16(_mm_unpacklo_epi8(bottomA, zero), fyA));
    __m128i colB = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(topB, zero), _mm_sub_epi16(full, fyB)),
                                 _mm_mullo_epi16(_mm_unpacklo_epi8(bottomB, zero), fyB));
    colA = _mm_srli_epi16(_mm_add_epi16(colA, half), 8);
    colB = _mm_srli_epi16(_mm_add_epi16(colB, half), 8);
    __m128i left = _mm_unpacklo_epi64(colA, colB);
    __m128i right = _mm_unpackhi_epi64(colA, colB);
    __m128i s = _mm_add_epi16(_mm_mullo_epi16(left, _mm_sub_epi16(full, fx)), _mm_mullo_epi16(right, fx));
    return _mm_srli_epi16(_mm_add_epi16(s, half), 8);
}

// overPremultiplied onto opaque pixels, two in 16-bit lanes: s + d * (255 - sa) / 255
// rounded, which brings alpha to 255 as the scalar form does.
[[gnu::always_inline]] inline __m128i overOpaque(__m128i s, __m128i d) {
    const __m128i half = _mm_set1_epi16(128);
    __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), sa)), half);
    t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    return _mm_add_epi16(s, t);
}
#endif

#ifdef WG_RASTER_AVX2
struct Sampler;
int interiorOctetsOver(const Sampler& sampler, uint32_t* dst, int n, int64_t& u, int64_t& v, uint32_t alpha256);
#endif

// Premultiplied 8-bit pixels at 16.16 fixed-point positions, clamped to a
// source rectangle. The *Over variants composite straight onto the target.
struct Sampler {
    const uint32_t* px;
    size_t stride;
    int minX, minY, maxX, maxY;  // inclusive
    int64_t du, dv;
    bool wide = false;  // the processor has AVX2

    [[gnu::always_inline]] uint32_t nearestAt(int64_t u, int64_t v) const {
        int ix = std::clamp(int(u >> 16), minX, maxX);
        int iy = std::clamp(int(v >> 16), minY, maxY);
        return px[size_t(iy) * stride + ix];
    }

    [[gnu::always_inline]] uint32_t bilinearAt(int64_t u, int64_t v) const {
        int64_t uu = u - 32768;
        int64_t vv = v - 32768;
        int ix = int(uu >> 16);
        int iy = int(vv >> 16);
        auto fx = uint32_t((uu >> 8) & 0xFF);
        auto fy = uint32_t((vv >> 8) & 0xFF);
        // Clamped always: these are the edge pixels, where a test would guess wrong.
        int xa = std::clamp(ix, minX, maxX);
        int xb = std::clamp(ix + 1, minX, maxX);
        int ya = std::clamp(iy, minY, maxY);
        int yb = std::clamp(iy + 1, minY, maxY);
        const uint32_t* ra = px + size_t(ya) * stride;
        const uint32_t* rb = px + size_t(yb) * stride;
        return interpolate(ra[xa], ra[xb], rb[xa], rb[xb], fx, fy);
    }

    [[gnu::always_inline]] static uint32_t interpolate(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t fx, uint32_t fy) {
        if ((p00 | p01 | p10 | p11) == 0) return 0;
        if (p00 == p01 && p00 == p10 && p00 == p11) return p00;
        // Weights in 1/256ths that always sum to 256, so flat areas stay exact.
        uint32_t w00 = ((256 - fx) * (256 - fy)) >> 8;
        uint32_t w01 = (fx * (256 - fy)) >> 8;
        uint32_t w10 = ((256 - fx) * fy) >> 8;
        uint32_t w11 = 256 - w00 - w01 - w10;
// Two channels per multiply: every lane stays below 65536.
        uint32_t rb = ((p00 & 0x00FF00FFu) * w00 + (p01 & 0x00FF00FFu) * w01 + (p10 & 0x00FF00FFu) * w10 +
                       (p11 & 0x00FF00FFu) * w11 + 0x00800080u) >> 8;
        uint32_t ag = ((p00 >> 8) & 0x00FF00FFu) * w00 + ((p01 >> 8) & 0x00FF00FFu) * w01 +
                      ((p10 >> 8) & 0x00FF00FFu) * w10 + ((p11 >> 8) & 0x00FF00FFu) * w11 + 0x00800080u;
        return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
    }

    void nearest(uint32_t* out, int n, int64_t u, int64_t v) const {
        for (int i = 0; i < n; ++i, u += du, v += dv) out[i] = nearestAt(u, v);
    }
    void bilinear(uint32_t* out, int n, int64_t u, int64_t v) const {
        for (int i = 0; i < n; ++i, u += du, v += dv) out[i] = bilinearAt(u, v);
    }
    void nearestOver(uint32_t* dst, int n, int64_t u, int64_t v, uint32_t alpha256) const {
        for (int i = 0; i < n; ++i, u += du, v += dv) put(dst[i], nearestAt(u, v), alpha256);
    }
    // Pixels [inner, innerEnd) are known to sample only inside the rectangle.
    void bilinearOver(uint32_t* dst, int n, int64_t u, int64_t v, uint32_t alpha256, int inner, int innerEnd) const {
        int i = 0;
        for (; i < inner; ++i, u += du, v += dv) put(dst[i], bilinearAt(u, v), alpha256);
#ifdef WG_RASTER_AVX2
        if (wide) i += interiorOctetsOver(*this, dst + i, innerEnd - i, u, v, alpha256);
#endif
#ifdef __SSE2__
        i += interiorQuadsOver(dst + i, innerEnd - i, u, v, alpha256);
#endif
        for (; i < innerEnd; ++i, u += du, v += dv) put(dst[i], interiorAt(u, v), alpha256);
        for (; i < n; ++i, u += du, v += dv) put(dst[i], bilinearAt(u, v), alpha256);
    }

#ifdef __SSE2__
    // interiorAt and put four pixels at a time, the same arithmetic lane by
    // lane. Positions run in 32-bit lanes, exact while the source is under
    // 16384 pixels a side: interior positions then fit, and the lanes wrap
    // as the 64-bit ones would in their low bits. Returns the pixels done;
    // u and v follow.
    int interiorQuadsOver(uint32_t* dst, int n, int64_t& u, int64_t& v, uint32_t alpha256) const {
        if (n < 4 || stride > 16384 || maxY >= 16384) return 0;
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
        const __m128i low8 = _mm_set1_epi32(0xFF);
        const __m128i alpha = _mm_set1_epi16(short(alpha256));
        // (x, y) pairs of 16-bit lanes times (1, stride): the pixel index.
        const __m128i toIndex = _mm_set1_epi32(int(uint32_t(stride) << 16 | 1u));
        auto lanes = [](int64_t start, int64_t step) {
            return _mm_setr_epi32(int(uint32_t(start)), int(uint32_t(start + step)), int(uint32_t(start + 2 * step)),
                                  int(uint32_t(start + 3 * step)));
        };
        __m128i us = lanes(u - 32768, du);
        __m128i vs = lanes(v - 32768, dv);
        const __m128i uStep = _mm_set1_epi32(int(uint32_t(4 * du)));
        const __m128i vStep = _mm_set1_epi32(int(uint32_t(4 * dv)));
        int i = 0;
        for (; i + 4 <= n; i += 4, us = _mm_add_epi32(us, uStep), vs = _mm_add_epi32(vs, vStep)) {
            __m128i xy = _mm_or_si128(_mm_srai_epi32(us, 16), _mm_slli_epi32(_mm_srai_epi32(vs, 16), 16));
            alignas(16) int32_t at[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_madd_epi16(xy, toIndex));
            __m128i top[4];
            __m128i bottom[4];
            __m128i any = zero;
            for (int k = 0; k < 4; ++k) {
                const uint32_t* p = px + at[k];
                top[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
                bottom[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride));
                any = _mm_or_si128(any, _mm_or_si128(top[k], bottom[k]));
            }
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) == 0xFFFF) continue;
            // fy0..fy3 fx0..fx3, each then doubled into 32-bit lanes.
            __m128i f = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(vs, 8), low8),
                                        _mm_and_si128(_mm_srli_epi32(us, 8), low8));
            __m128i fy = _mm_unpacklo_epi16(f, f);
            __m128i fx = _mm_unpackhi_epi16(f, f);
            __m128i s01 = samplePair(top[0], bottom[0], top[1], bottom[1], _mm_shuffle_epi32(fy, 0x00),
                                     _mm_shuffle_epi32(fy, 0x55), _mm_shuffle_epi32(fx, 0x50));
            __m128i s23 = samplePair(top[2], bottom[2], top[3], bottom[3], _mm_shuffle_epi32(fy, 0xAA),
                                     _mm_shuffle_epi32(fy, 0xFF), _mm_shuffle_epi32(fx, 0xFA));
            // scale256: floor(c * alpha / 256), exact at alpha 256 too.
            s01 = _mm_srli_epi16(_mm_mullo_epi16(s01, alpha), 8);
            s23 = _mm_srli_epi16(_mm_mullo_epi16(s23, alpha), 8);
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, alphaMask), alphaMask)) == 0xFFFF) {
                __m128i out = _mm_packus_epi16(overOpaque(s01, _mm_unpacklo_epi8(d, zero)),
                                               overOpaque(s23, _mm_unpackhi_epi8(d, zero)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
                continue;
            }
            alignas(16) uint32_t sp[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(sp), _mm_packus_epi16(s01, s23));
            for (int k = 0; k < 4; ++k) put(dst[i + k], sp[k], 256);
        }
        u += i * du;
        v += i * dv;
        return i;
    }

#endif

    // bilinearOver for a pure translation: the weights are the same for every pixel.
    void shiftedOver(uint32_t* dst, int n, int64_t u, int64_t v, uint32_t alpha256, int inner,
                     [[maybe_unused]] int innerEnd) const {
        int i = 0;
        for (; i < inner; ++i, u += du) put(dst[i], bilinearAt(u, v), alpha256);
#ifdef __SSE2__
        if (i < innerEnd) {
            int64_t uu = u - 32768;
            int64_t vv = v - 32768;
            const uint32_t* ra = px + size_t(vv >> 16) * stride + size_t(uu >> 16);
            auto fx = short((uu >> 8) & 0xFF);
            auto fy = short((vv >> 8) & 0xFF);
            const __m128i zero = _mm_setzero_si128();
            const __m128i half = _mm_set1_epi16(128);
            const __m128i wTop = _mm_set1_epi16(short(256 - fy));
            const __m128i wBottom = _mm_set1_epi16(fy);
            const __m128i wAcross = _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - fx)), _mm_set1_epi16(fx));
            for (; i < innerEnd; ++i, u += du, ++ra) {
                __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(ra));
                __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(ra + stride));
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(top, bottom), zero)) == 0xFFFF) continue;
                __m128i col = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), wTop),
                                            _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), wBottom));
                col = _mm_srli_epi16(_mm_add_epi16(col, half), 8);
                __m128i sum = _mm_mullo_epi16(col, wAcross);
                sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
                sum = _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
                put(dst[i], uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum))), alpha256);
            }
        }
#endif
        for (; i < n; ++i, u += du) put(dst[i], bilinearAt(u, v), alpha256);
    }

    // Bilinear sample whose four pixels all lie inside the rectangle.
    [[gnu::always_inline]] uint32_t interiorAt(int64_t u, int64_t v) const {
#ifdef __SSE2__
        int64_t uu = u - 32768;
        int64_t vv = v - 32768;
        const uint32_t* ra = px + size_t(vv >> 16) * stride + size_t(uu >> 16);
        __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(ra));
        __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(ra + stride));
        const __m128i zero = _mm_setzero_si128();
        __m128i any = _mm_or_si128(top, bottom);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) == 0xFFFF) return 0;
        auto fx = short((uu >> 8) & 0xFF);
        auto fy = short((vv >> 8) & 0xFF);
        const __m128i half = _mm_set1_epi16(128);
        // Down first (both columns at once), then across; lanes stay below 65536.
        __m128i col = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), _mm_set1_epi16(short(256 - fy))),
                                    _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), _mm_set1_epi16(fy)));
        col = _mm_srli_epi16(_mm_add_epi16(col, half), 8);
        __m128i w = _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - fx)), _mm_set1_epi16(fx));
        __m128i sum = _mm_mullo_epi16(col, w);
        sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
        sum = _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
        return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
        return bilinearAt(u, v);
#endif
    }

    [[gnu::always_inline]] static void put(uint32_t& d, uint32_t sp, uint32_t alpha256) {
        if (alpha256 != 256) sp = scale256(sp, alpha256);
        uint32_t sa = sp >> 24;
        if (sa == 255) {
            d = sp;
        } else if (sa != 0) {
            d = overPremultiplied(sp, d);
        }
    }
};

#ifdef WG_RASTER_AVX2
#define WG_AVX2 gnu::target("avx2"), gnu::always_inline
// Eight 32-bit lanes: start, start + step, ... truncated as the 64-bit sums would be.
[[WG_AVX2]] inline __m256i lanesOf(int64_t start, int64_t step) {
    alignas(32) int32_t l[8];
    for (int k = 0; k < 8; ++k) l[k] = int32_t(uint32_t(start + k * step));
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(l));
}

// Pixel pairs at a and b in the two 64-bit halves.
[[WG_AVX2]] inline __m128i pairsAt(const uint32_t* a, const uint32_t* b) {
    __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(lo), reinterpret_cast<const double*>(b)));
}

// The across step and alpha of two column pairs: weights f, their
// complements g, the shuffle picking each pixel's fx.
[[WG_AVX2]] inline __m256i acrossStep(__m256i a, __m256i b, __m256i f, __m256i g, __m256i pick, __m256i alpha) {
    const __m256i half = _mm256_set1_epi16(128);
    __m256i left = _mm256_mullo_epi16(_mm256_unpacklo_epi64(a, b), _mm256_shuffle_epi8(g, pick));
    __m256i right = _mm256_mullo_epi16(_mm256_unpackhi_epi64(a, b), _mm256_shuffle_epi8(f, pick));
    __m256i s = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(left, right), half), 8);
    return _mm256_srli_epi16(_mm256_mullo_epi16(s, alpha), 8);
}

// overOpaque in 256-bit lanes.
[[WG_AVX2]] inline __m256i overOpaqueWide(__m256i s, __m256i d) {
    const __m256i half = _mm256_set1_epi16(128);
    __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), sa)), half);
    t = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
    return _mm256_add_epi16(s, t);
}

// interiorQuadsOver eight pixels at a time with 256-bit lanes. Pixel k and
// pixel k + 4 share a register in the down step (one per 128-bit half), so
// every shuffle stays inside its half; the results come out in pixel order.
[[gnu::target("avx2")]] int interiorOctetsOver(const Sampler& sampler, uint32_t* dst, int n, int64_t& u, int64_t& v,
                                               uint32_t alpha256) {
    // Short spans are left to the four-pixel loop.
    if (n < 8 || sampler.stride > 16384 || sampler.maxY >= 16384) return 0;
    const int64_t du = sampler.du;
    const int64_t dv = sampler.dv;
    const size_t stride = sampler.stride;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i full = _mm256_set1_epi16(256);
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i low8 = _mm256_set1_epi32(0xFF);
    const __m256i alpha = _mm256_set1_epi16(short(alpha256));
    const __m256i toIndex = _mm256_set1_epi32(int(uint32_t(stride) << 16 | 1u));
    // Byte shuffles spreading one 16-bit weight over a half (down step), or
    // two weights over its two pixels (across step).
    __m256i down[4];
    for (int k = 0; k < 4; ++k) down[k] = _mm256_set1_epi16(short((2 * k + 1) << 8 | 2 * k));
    const __m256i across01 = _mm256_setr_epi16(0x0908, 0x0908, 0x0908, 0x0908, 0x0B0A, 0x0B0A, 0x0B0A, 0x0B0A,
                                               0x0908, 0x0908, 0x0908, 0x0908, 0x0B0A, 0x0B0A, 0x0B0A, 0x0B0A);
    const __m256i across23 = _mm256_setr_epi16(0x0D0C, 0x0D0C, 0x0D0C, 0x0D0C, 0x0F0E, 0x0F0E, 0x0F0E, 0x0F0E,
                                               0x0D0C, 0x0D0C, 0x0D0C, 0x0D0C, 0x0F0E, 0x0F0E, 0x0F0E, 0x0F0E);
    __m256i us = lanesOf(u - 32768, du);
    __m256i vs = lanesOf(v - 32768, dv);
    const __m256i uStep = _mm256_set1_epi32(int(uint32_t(8 * du)));
    const __m256i vStep = _mm256_set1_epi32(int(uint32_t(8 * dv)));
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int i = 0; i < n; i += 8, us = _mm256_add_epi32(us, uStep), vs = _mm256_add_epi32(vs, vStep)) {
        // The last octet may be short: lanes past the span repeat its last
        // pixel, so their reads stay inside, and they are never stored.
        int valid = std::min(8, n - i);
        __m256i pu = us;
        __m256i pv = vs;
        if (valid < 8) {
            __m256i repeat = _mm256_min_epi32(lane, _mm256_set1_epi32(valid - 1));
            pu = _mm256_permutevar8x32_epi32(us, repeat);
            pv = _mm256_permutevar8x32_epi32(vs, repeat);
        }
        __m256i xy = _mm256_or_si256(_mm256_srai_epi32(pu, 16), _mm256_slli_epi32(_mm256_srai_epi32(pv, 16), 16));
        alignas(32) int32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_madd_epi16(xy, toIndex));
        __m128i top[4];
        __m128i bottom[4];
        __m128i any = _mm_setzero_si128();
        for (int k = 0; k < 4; ++k) {
            const uint32_t* a = sampler.px + at[k];
            const uint32_t* b = sampler.px + at[k + 4];
            top[k] = pairsAt(a, b);
            bottom[k] = pairsAt(a + stride, b + stride);
            any = _mm_or_si128(any, _mm_or_si128(top[k], bottom[k]));
        }
        if (_mm_testz_si128(any, any)) continue;
        // Per half: fy of its four pixels, then their fx.
        __m256i f = _mm256_packs_epi32(_mm256_and_si256(_mm256_srli_epi32(pv, 8), low8),
                                       _mm256_and_si256(_mm256_srli_epi32(pu, 8), low8));
        __m256i g = _mm256_sub_epi16(full, f);
        __m256i col[4];
        for (int k = 0; k < 4; ++k) {
            __m256i t = _mm256_mullo_epi16(_mm256_cvtepu8_epi16(top[k]), _mm256_shuffle_epi8(g, down[k]));
            __m256i b = _mm256_mullo_epi16(_mm256_cvtepu8_epi16(bottom[k]), _mm256_shuffle_epi8(f, down[k]));
            col[k] = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, b), half), 8);
        }
        __m256i s01 = acrossStep(col[0], col[1], f, g, across01, alpha);  // pixels 0 1 | 4 5
        __m256i s23 = acrossStep(col[2], col[3], f, g, across23, alpha);  // pixels 2 3 | 6 7
        // A short octet works on a copy, its spare lanes opaque.
        alignas(32) uint32_t spare[8];
        uint32_t* out8 = dst + i;
        if (valid < 8) {
            for (int k = 0; k < 8; ++k) spare[k] = k < valid ? dst[i + k] : 0xFF000000u;
            out8 = spare;
        }
        auto* at8 = reinterpret_cast<__m256i*>(out8);
        __m256i d = _mm256_loadu_si256(at8);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(d, alphaMask), alphaMask)) != -1) {
            alignas(32) uint32_t sp[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(sp), _mm256_packus_epi16(s01, s23));
            for (int k = 0; k < valid; ++k) Sampler::put(dst[i + k], sp[k], 256);
            continue;
        }
        __m256i out = _mm256_packus_epi16(overOpaqueWide(s01, _mm256_unpacklo_epi8(d, zero)),
                                          overOpaqueWide(s23, _mm256_unpackhi_epi8(d, zero)));
        _mm256_storeu_si256(at8, out);
        if (valid < 8) std::memcpy(dst + i, spare, size_t(valid) * 4);
    }
    u += n * du;
    v += n * dv;
    return n;
}

// What the rows of one transformed bitmap share.
struct RowFrame {
    geom::Matrix inv;           // target pixels to source pixels
    int sx0, sy0, sx1, sy1;     // the source rectangle
    int x0, x1;                 // target columns that may change
    bool interior;              // find the interior spans too
};

// solveSpan for four rows, a being the same for all and not 0.
[[WG_AVX2]] inline void solveSpanWide(double a, __m256d b, __m256d min, __m256d max, __m128i& lo, __m128i& hi) {
    const __m256d half = _mm256_set1_pd(0.5);
    __m256d p = _mm256_sub_pd(_mm256_div_pd(_mm256_sub_pd(min, b), _mm256_set1_pd(a)), half);
    __m256d q = _mm256_sub_pd(_mm256_div_pd(_mm256_sub_pd(max, b), _mm256_set1_pd(a)), half);
    constexpr int up = _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC;
    constexpr int down = _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC;
    const __m256d one = _mm256_set1_pd(1);
    __m256d from = a > 0 ? _mm256_round_pd(p, up) : _mm256_add_pd(_mm256_round_pd(q, down), one);
    __m256d to = a > 0 ? _mm256_round_pd(q, up) : _mm256_add_pd(_mm256_round_pd(p, down), one);
    const __m256d least = _mm256_set1_pd(-1e9);
    const __m256d most = _mm256_set1_pd(1e9);
    lo = _mm_max_epi32(lo, _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(from, least), most)));
    hi = _mm_min_epi32(hi, _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(to, least), most)));
}

[[WG_AVX2]] inline __m256d splat(double x) { return _mm256_set1_pd(x); }

// roundHalfAway for four values, left in doubles (whole numbers).
[[WG_AVX2]] inline __m256d roundHalfAwayWide(__m256d x) {
    __m256d t = _mm256_round_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    __m256d f = _mm256_sub_pd(x, t);
    const __m256d one = _mm256_set1_pd(1);
    __m256d up = _mm256_and_pd(_mm256_cmp_pd(f, _mm256_set1_pd(0.5), _CMP_GE_OQ), one);
    __m256d down = _mm256_and_pd(_mm256_cmp_pd(f, _mm256_set1_pd(-0.5), _CMP_LE_OQ), one);
    return _mm256_sub_pd(_mm256_add_pd(t, up), down);
}

// The spans of rows y .. y + 3 as drawTransformed finds them one by one,
// with the same double operations in the same order, lane by lane. Rows
// whose lo is not below hi are empty, and their u and v mean nothing.
[[gnu::target("avx2")]] void rowSpansWide(const RowFrame& f, int y, int32_t* lo, int32_t* hi, int32_t* inner,
                                          int32_t* innerEnd, double* u, double* v) {
    const geom::Matrix& m = f.inv;
    __m256d cyy = _mm256_add_pd(_mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(y), _mm_setr_epi32(0, 1, 2, 3))),
                                splat(0.5));
    __m256d bx = _mm256_add_pd(_mm256_mul_pd(splat(m.c), cyy), splat(m.tx));
    __m256d by = _mm256_add_pd(_mm256_mul_pd(splat(m.d), cyy), splat(m.ty));
    __m128i l = _mm_set1_epi32(f.x0);
    __m128i h = _mm_set1_epi32(f.x1);
    solveSpanWide(m.a, bx, splat(f.sx0), splat(f.sx1), l, h);
    solveSpanWide(m.b, by, splat(f.sy0), splat(f.sy1), l, h);
    __m256d cxx = _mm256_add_pd(_mm256_cvtepi32_pd(l), splat(0.5));
    __m256d su = _mm256_add_pd(_mm256_mul_pd(splat(m.a), cxx), _mm256_mul_pd(splat(m.c), cyy));
    __m256d sv = _mm256_add_pd(_mm256_mul_pd(splat(m.b), cxx), _mm256_mul_pd(splat(m.d), cyy));
    su = _mm256_add_pd(su, splat(m.tx));
    sv = _mm256_add_pd(sv, splat(m.ty));
    _mm256_storeu_pd(u, roundHalfAwayWide(_mm256_mul_pd(su, splat(65536))));
    _mm256_storeu_pd(v, roundHalfAwayWide(_mm256_mul_pd(sv, splat(65536))));
    __m128i in = l;
    __m128i ie = h;
    if (f.interior) {
        __m256d margin = _mm256_add_pd(
            _mm256_div_pd(_mm256_cvtepi32_pd(_mm_add_epi32(_mm_sub_epi32(h, l), _mm_set1_epi32(2))), splat(131072.0)),
            splat(1e-6));
        solveSpanWide(m.a, bx, _mm256_add_pd(splat(f.sx0 + 0.5), margin), _mm256_sub_pd(splat(f.sx1 - 0.5), margin), in,
                      ie);
        solveSpanWide(m.b, by, _mm256_add_pd(splat(f.sy0 + 0.5), margin), _mm256_sub_pd(splat(f.sy1 - 0.5), margin), in,
                      ie);
        in = _mm_min_epi32(in, h);
        ie = _mm_min_epi32(_mm_max_epi32(ie, in), h);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lo), l);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hi), h);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(inner), in);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(innerEnd), ie);
}
#undef WG_AVX2
#endif

inline uint32_t overStraight(uint32_t p, uint32_t d) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return d;
    // Onto an empty pixel the straight colour goes as it is, with no rounding.
    return (d >> 24) ? overPremultiplied(premultiply(p), d) : p;
}

#ifdef __SSE2__
// overStraight for four pixels.
[[gnu::always_inline]] inline void overStraightFour(uint32_t* d, const uint32_t* s) {
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i a = _mm_and_si128(p, alphaMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), p);
        return;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) return;
    __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(q, alphaMask), alphaMask)) != 0xFFFF) {
        for (int k = 0; k < 4; ++k) d[k] = overStraight(s[k], d[k]);
        return;
    }
    // Onto opaque pixels every alpha takes one form: premultiply (c * a / 255
    // rounded) plus d * (255 - a) / 255 rounded, alpha 255.
    auto mul255 = [](__m128i x, __m128i y) {
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    auto blend = [&](__m128i src, __m128i dst) {
        __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
        return _mm_add_epi16(mul255(src, sa), mul255(dst, _mm_sub_epi16(_mm_set1_epi16(255), sa)));
    };
    __m128i lo = blend(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero));
    __m128i hi = blend(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(_mm_packus_epi16(lo, hi), alphaMask));
}
#endif

// Straight pixels over straight pixels, the tile-layer case: runs of opaque
// or empty source pixels are the norm, so they are copied or skipped sixteen
// at a time when they can be.
void blendRowOver(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
#ifdef __SSE2__
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        auto in = [&](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + k)); };
        __m128i p0 = in(0), p1 = in(4), p2 = in(8), p3 = in(12);
        __m128i all = _mm_and_si128(_mm_and_si128(p0, p1), _mm_and_si128(p2, p3));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alphaMask), alphaMask)) == 0xFFFF) {
            std::memcpy(d + i, s + i, 64);
            continue;
        }
        __m128i any = _mm_or_si128(_mm_or_si128(p0, p1), _mm_or_si128(p2, p3));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, alphaMask), zero)) == 0xFFFF) continue;
        for (int k = 0; k < 16; k += 4) overStraightFour(d + i + k, s + i + k);
    }
    for (; i + 4 <= n; i += 4) overStraightFour(d + i, s + i);
#endif
    for (; i < n; ++i) d[i] = overStraight(s[i], d[i]);
}

}  // namespace

Raster::Raster(BitmapData& target) : target_(target) {}

Raster::Box Raster::clipBox(const RasterOptions& options) const {
    Box box{0, 0, target_.width(), target_.height()};
    if (!options.clip) return box;
    const geom::Rectangle& c = *options.clip;
    if (!finite(c.x) || !finite(c.y) || !finite(c.width) || !finite(c.height)) return {0, 0, 0, 0};
    // A clip edge takes the pixels whose centres it holds.
    auto edge = [](double v) { return int(std::clamp(std::floor(v + 0.5), -1e9, 1e9)); };
    box.x0 = std::max(box.x0, edge(c.x));
    box.y0 = std::max(box.y0, edge(c.y));
    box.x1 = std::min(box.x1, edge(c.x + c.width));
    box.y1 = std::min(box.y1, edge(c.y + c.height));
    return box;
}

void Raster::composite(uint32_t* dst, const uint32_t* src, int step, const uint16_t* cover, int n,
                       uint32_t alpha256, const RasterOptions& options, bool applyTransform) {
    BlendMode mode = options.blend;
    bool normal = mode == BlendMode::NORMAL || mode == BlendMode::LAYER;
    if (normal && !applyTransform && step == 0 && !cover) {
        // One colour at one weight: a plain store or one blend per pixel.
        uint32_t sp = alpha256 == 256 ? src[0] : scale256(src[0], alpha256);
        uint32_t sa = sp >> 24;
        if (sa == 255) {
            std::fill(dst, dst + n, sp);
        } else if (sa != 0) {
            for (int i = 0; i < n; ++i) dst[i] = overPremultiplied(sp, dst[i]);
        }
        return;
    }
    if (normal && !applyTransform) {
        for (int i = 0; i < n; ++i) {
            uint32_t k = cover ? (cover[i] * alpha256 + 128) >> 8 : alpha256;
            if (k == 0) continue;
            uint32_t sp = src[i * step];
            if (k != 256) sp = scale256(sp, k);
            uint32_t sa = sp >> 24;
            if (sa == 255) {
                dst[i] = sp;
            } else if (sa != 0) {
                dst[i] = overPremultiplied(sp, dst[i]);
            }
        }
        return;
    }
    uint32_t keepOpaque = target_.transparent() ? 0 : 0xFF000000u;
    for (int i = 0; i < n; ++i) {
        uint32_t k = cover ? (cover[i] * alpha256 + 128) >> 8 : alpha256;
        if (k == 0) continue;
        uint32_t sp = src[i * step];
        if (applyTransform) sp = transformPremultiplied(sp, *options.colorTransform);
        if (k != 256) sp = scale256(sp, k);
        if (normal) {
            dst[i] = overPremultiplied(sp, dst[i]);
        } else {
            dst[i] = blendPixel(mode, unpremultiply(sp), dst[i]) | keepOpaque;
        }
    }
}

// ---- paths ----

void Raster::addEdge(double x0, double y0, double x1, double y1, const Box& box) {
    if (!finite(x0) || !finite(y0) || !finite(x1) || !finite(y1) || y0 == y1) return;
    float dir = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
    }
    if (y1 <= box.y0 || y0 >= box.y1) return;
    double dxdy = (x1 - x0) / (y1 - y0);
    auto xAt = [&](double y) { return x0 + (y - y0) * dxdy; };
    double top = std::max(y0, double(box.y0));
    double bottom = std::min(y1, double(box.y1));
    double xt = xAt(top);
    double xb = xAt(bottom);
    // Split where the edge crosses the left and right clip lines, then pin the
    // outside parts onto those lines: the winding to their right is unchanged.
    double cuts[4] = {top, bottom, top, top};
    int count = 2;
    for (double bound : {double(box.x0), double(box.x1)}) {
        if ((xt - bound) * (xb - bound) < 0) cuts[count++] = y0 + (bound - x0) / dxdy;
    }
    for (int i = 1; i < count; ++i) {
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    }
    for (int i = 0; i + 1 < count; ++i) {
        double ya = cuts[i];
        double yb = cuts[i + 1];
        if (yb <= ya) continue;
        double xa = std::clamp(xAt(ya), double(box.x0), double(box.x1));
        double xz = std::clamp(xAt(yb), double(box.x0), double(box.x1));
        edges_.push_back({xa, ya, xz, yb, (xz - xa) / (yb - ya), dir});
    }
}

void Raster::buildEdges(const RasterPath& path, const Box& box) {
    edges_.clear();
    const auto& starts = path.contourStarts();
    for (size_t k = 0; k < starts.size(); ++k) {
        size_t begin = starts[k];
        size_t end = k + 1 < starts.size() ? starts[k + 1] : path.size();
        if (end - begin < 2) continue;
        // One infinite or NaN point leaves the contour unclosed: drop all of it.
        bool usable = true;
        for (size_t i = begin; i < end && usable; ++i) usable = finite(path.x(i)) && finite(path.y(i));
        if (!usable) continue;
        for (size_t i = begin; i < end; ++i) {
            size_t j = i + 1 < end ? i + 1 : begin;
            addEdge(path.x(i), path.y(i), path.x(j), path.y(j), box);
        }
    }
}

void Raster::accumulate(const Edge& e, int y, int originX, int& minCell, int& maxCell) {
    double yt = std::max(e.y0, double(y));
    double yb = std::min(e.y1, double(y + 1));
    if (yb <= yt) return;
    double xt = e.x0 + (yt - e.y0) * e.dxdy - originX;
    double xb = e.x0 + (yb - e.y0) * e.dxdy - originX;
    // Rounding may step a hair outside the clip lines the edge was pinned to.
    double limit = double(cells_.size() - 2);
    double xa = std::clamp(std::min(xt, xb), 0.0, limit);
    double xz = std::clamp(std::max(xt, xb), 0.0, limit);
    double d = (yb - yt) * e.dir;
    int i0 = int(xa);
    float* cells = cells_.data();
    if (xz - xa < 1e-9 || xz <= i0 + 1) {
        double mid = 0.5 * (xa + xz) - i0;
        cells[i0] += float(d * (1 - mid));
        cells[i0 + 1] += float(d * mid);
        minCell = std::min(minCell, i0);
        maxCell = std::max(maxCell, i0 + 1);
        return;
    }
    int i1 = int(std::ceil(xz));
    double k = d / (xz - xa);
    double prev = 0;
    for (int j = i0; j <= i1; ++j) {
        double cov = k * (ramp(j + 1 - xa) - ramp(j + 1 - xz));
        cells[j] += float(cov - prev);
        prev = cov;
    }
    minCell = std::min(minCell, i0);
    maxCell = std::max(maxCell, i1);
}

void Raster::buildGradient(const Paint& paint) {
    size_t n = std::min(paint.colors.size(), paint.ratios.size());
    if (n == 0) {
        std::fill(std::begin(gradient_), std::end(gradient_), 0u);
        return;
    }
    size_t stop = 0;
    double lastRatio = 0;
    for (int i = 0; i < 256; ++i) {
        while (stop < n && std::max(paint.ratios[stop], lastRatio) <= i) lastRatio = std::max(paint.ratios[stop++], lastRatio);
        uint32_t c;
        if (stop == 0) {
            c = paint.colors[0];
        } else if (stop == n) {
            c = paint.colors[n - 1];
        } else {
            double r0 = std::max(paint.ratios[stop - 1], 0.0);
            double r1 = std::max(paint.ratios[stop], r0);
            double t = r1 > r0 ? (i - r0) / (r1 - r0) : 1;
            uint32_t a = paint.colors[stop - 1];
            uint32_t b = paint.colors[stop];
            c = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                double va = (a >> shift) & 0xFF;
                double vb = (b >> shift) & 0xFF;
                c |= uint32_t(std::lround(va + (vb - va) * t)) << shift;
            }
        }
        gradient_[i] = c;
    }
}

void Raster::shade(const Paint& paint, const geom::Matrix& inv, int x, int y, int n) {
    double cx = x + 0.5;
    double cy = y + 0.5;
    double u = inv.a * cx + inv.c * cy + inv.tx;
    double v = inv.b * cx + inv.d * cy + inv.ty;
    uint32_t* out = row_.data();
    if (paint.kind == Paint::Kind::LINEAR_GRADIENT) {
        for (int i = 0; i < n; ++i, u += inv.a) {
            double t = (u + 819.2) * (256.0 / 1638.4);
            int idx = t <= 0 ? 0 : t >= 255 ? 255 : int(t);
            out[i] = gradient_[idx];
        }
        return;
    }
    const BitmapData& bmp = *paint.bitmap;
    for (int i = 0; i < n; ++i, u += inv.a, v += inv.b) out[i] = samplePattern(bmp, u, v, paint.repeat, paint.smooth);
}

void Raster::fillPath(const RasterPath& path, const Paint& paint, Winding winding, const RasterOptions& options,
                      bool antiAlias) {
    Box box = clipBox(options);
    uint32_t alpha256 = toAlpha256(options.alpha);
    if (box.x1 <= box.x0 || box.y1 <= box.y0 || alpha256 == 0) return;
    bool pattern = paint.kind == Paint::Kind::BITMAP;
    bool plainBlend = options.blend == BlendMode::NORMAL || options.blend == BlendMode::LAYER;
    if (pattern && (!paint.bitmap || paint.bitmap->width() <= 0 || paint.bitmap->height() <= 0)) return;
    const geom::ColorTransform* ct = options.colorTransform;
    if (ct && ct->isIdentity()) ct = nullptr;
    geom::Matrix inv = paint.matrix;
    inv.invert();
    uint32_t solid = 0;
    if (paint.kind == Paint::Kind::SOLID) solid = premultiply(ct ? ct->apply(paint.color) : paint.color);
    if (paint.kind == Paint::Kind::LINEAR_GRADIENT) {
        buildGradient(paint);
        for (uint32_t& c : gradient_) c = premultiply(ct ? ct->apply(c) : c);
    }
    buildEdges(path, box);
    if (edges_.empty()) return;
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    double maxY = 0;
    for (const Edge& e : edges_) maxY = std::max(maxY, e.y1);
    int yStart = std::max(box.y0, int(std::floor(edges_.front().y0)));
    int yEnd = std::min(box.y1, int(std::ceil(maxY)));
    int width = box.x1 - box.x0;
    cells_.assign(size_t(width) + 2, 0.0f);
    row_.resize(size_t(width) + 1);
    active_.clear();
    size_t next = 0;
    for (int y = yStart; y < yEnd; ++y) {
        while (next < edges_.size() && edges_[next].y0 < y + 1) active_.push_back(&edges_[next++]);
        int minCell = width + 2;
        int maxCell = -1;
        for (size_t i = 0; i < active_.size();) {
            if (active_[i]->y1 <= y) {
                active_[i] = active_.back();
                active_.pop_back();
                continue;
            }
            accumulate(*active_[i], y, box.x0, minCell, maxCell);
            ++i;
        }
        if (maxCell < 0) continue;
        int last = std::min(maxCell, width - 1);
        uint32_t* rowStart = target_.data() + size_t(y) * target_.width() + box.x0;
        // Between edge cells the coverage is constant, so the row is drawn in runs.
        float acc = 0;
        for (int j = minCell; j <= last;) {
            acc += cells_[j];
            cells_[j] = 0;
            int k = j + 1;
            while (k <= last && cells_[k] == 0.0f) ++k;
            auto c = uint32_t(coverageOf(acc, winding, antiAlias) * 256 + 0.5f);
            uint32_t weight = (c * alpha256 + 128) >> 8;
            if (weight != 0) {
                int n = k - j;
                uint32_t* dst = rowStart + j;
                if (paint.kind == Paint::Kind::SOLID) {
                    if (weight == 256 && (solid >> 24) == 255 && plainBlend) {
                        std::fill(dst, dst + n, solid);
                    } else {
                        composite(dst, &solid, 0, nullptr, n, weight, options, false);
                    }
                } else {
                    shade(paint, inv, box.x0 + j, y, n);
                    composite(dst, row_.data(), 1, nullptr, n, weight, options, pattern && ct);
                }
            }
            j = k;
        }
        for (int j = last + 1; j <= maxCell; ++j) cells_[j] = 0;
    }
}

void Raster::fillRect(const geom::Rectangle& r, uint32_t argb, const RasterOptions& options) {
    double x1 = r.x + r.width;
    double y1 = r.y + r.height;
    bool whole = r.x == std::floor(r.x) && r.y == std::floor(r.y) && x1 == std::floor(x1) && y1 == std::floor(y1);
    if (!whole) {
        RasterPath path;
        path.addRect(r.x, r.y, r.width, r.height);
        fillPath(path, Paint::solid(argb), Winding::NON_ZERO, options);
        return;
    }
    Box box = clipBox(options);
    // Clamped to the clip box before converting, so huge edges cannot overflow.
    auto within = [](double v, int lo, int hi) { return int(std::clamp(v, double(lo), double(hi))); };
    Box clip = box;
    box.x0 = within(r.x, clip.x0, clip.x1);
    box.y0 = within(r.y, clip.y0, clip.y1);
    box.x1 = within(x1, clip.x0, clip.x1);
    box.y1 = within(y1, clip.y0, clip.y1);
    uint32_t alpha256 = toAlpha256(options.alpha);
    if (box.x1 <= box.x0 || box.y1 <= box.y0 || alpha256 == 0) return;
    const geom::ColorTransform* ct = options.colorTransform;
    uint32_t color = ct && !ct->isIdentity() ? ct->apply(argb) : argb;
    uint32_t sp = premultiply(color);
    bool plainStore = (options.blend == BlendMode::NORMAL || options.blend == BlendMode::LAYER) &&
                      alpha256 == 256 && (sp >> 24) == 255;
    int n = box.x1 - box.x0;
    for (int y = box.y0; y < box.y1; ++y) {
        uint32_t* dst = target_.data() + size_t(y) * target_.width() + box.x0;
        if (plainStore) {
            std::fill(dst, dst + n, sp);
        } else {
            composite(dst, &sp, 0, nullptr, n, alpha256, options, false);
        }
    }
}

// ---- bitmaps ----

void Raster::blitTranslated(const BitmapData& source, int sx, int sy, int dx, int dy, int w, int h,
                            const RasterOptions& options) {
    uint32_t alpha256 = toAlpha256(options.alpha);
    const geom::ColorTransform* ct = options.colorTransform;
    if (ct && ct->isIdentity()) ct = nullptr;
    bool normal = options.blend == BlendMode::NORMAL || options.blend == BlendMode::LAYER;
    bool plain = normal && !ct && alpha256 == 256;
    bool copyRows = plain && !source.transparent();
    row_.resize(size_t(w));
    const uint32_t* s = source.data() + size_t(sy) * source.width() + sx;
    uint32_t* d = target_.data() + size_t(dy) * target_.width() + dx;
    for (int y = 0; y < h; ++y, s += source.width(), d += target_.width()) {
#ifdef __SSE2__
        // Tile rows are short and a sheet row apart: fetch a few rows ahead.
        if (y + 4 < h) {
            const char* ahead = reinterpret_cast<const char*>(s + 4 * size_t(source.width()));
            for (int k = 0; k < w; k += 16) _mm_prefetch(ahead + size_t(k) * 4, _MM_HINT_T0);
        }
#endif
        if (copyRows) {
            std::memcpy(d, s, size_t(w) * 4);
        } else if (plain) {
            blendRowOver(d, s, w);
        } else {
            for (int i = 0; i < w; ++i) row_[i] = premultiply(s[i]);
            composite(d, row_.data(), 1, nullptr, w, alpha256, options, ct != nullptr);
        }
    }
}

void Raster::drawTransformed(const BitmapData& source, const Box& src, const geom::Matrix& matrix, bool smoothing,
                             const RasterOptions& options) {
    geom::Matrix inv = matrix;
    if (inv.determinant() == 0 || !finite(inv.determinant())) return;
    inv.invert();
    Box box = clipBox(options);
    // The target area the transformed source rectangle can reach.
    double xs[4];
    double ys[4];
    double cx[4] = {double(src.x0), double(src.x1), double(src.x0), double(src.x1)};
    double cy[4] = {double(src.y0), double(src.y0), double(src.y1), double(src.y1)};
    for (int i = 0; i < 4; ++i) {
        xs[i] = matrix.a * cx[i] + matrix.c * cy[i] + matrix.tx;
        ys[i] = matrix.b * cx[i] + matrix.d * cy[i] + matrix.ty;
        if (!finite(xs[i]) || !finite(ys[i])) return;
    }
    auto lowest = [](const double* v) { return int(std::clamp(std::floor(*std::min_element(v, v + 4)), -1e9, 1e9)); };
    auto highest = [](const double* v) { return int(std::clamp(std::ceil(*std::max_element(v, v + 4)), -1e9, 1e9)); };
    int y0 = std::max(box.y0, lowest(ys));
    int y1 = std::min(box.y1, highest(ys));
    int x0 = std::max(box.x0, lowest(xs));
    int x1 = std::min(box.x1, highest(xs));
    if (x1 <= x0 || y1 <= y0) return;
    uint32_t alpha256 = toAlpha256(options.alpha);
    const geom::ColorTransform* ct = options.colorTransform;
    if (ct && ct->isIdentity()) ct = nullptr;
    bool fused = !ct && (options.blend == BlendMode::NORMAL || options.blend == BlendMode::LAYER);
    bool shifted = inv.a == 1 && inv.b == 0 && inv.c == 0 && inv.d == 1;
    row_.resize(size_t(x1 - x0));
    Sampler sampler{source.premultiplied(), size_t(source.width()), src.x0, src.y0, src.x1 - 1, src.y1 - 1,
                    std::llround(inv.a * 65536), std::llround(inv.b * 65536)};
#ifdef WG_RASTER_AVX2
    sampler.wide = __builtin_cpu_supports("avx2");
#endif
    // Spans first, drawing after: the per-row divisions then overlap
    // instead of waiting on the pixel loops between them.
    bool interior = fused && smoothing;
    spans_.clear();
    int y = y0;
#ifdef WG_RASTER_AVX2
    if (sampler.wide && inv.a != 0 && inv.b != 0) {
        RowFrame frame{inv, src.x0, src.y0, src.x1, src.y1, x0, x1, interior};
        for (; y + 4 <= y1; y += 4) {
            int32_t lo[4], hi[4], inner[4], innerEnd[4];
            double u[4], v[4];
            rowSpansWide(frame, y, lo, hi, inner, innerEnd, u, v);
            for (int k = 0; k < 4; ++k) {
                if (lo[k] >= hi[k]) continue;
                spans_.push_back({y + k, lo[k], hi[k], inner[k], innerEnd[k], int64_t(u[k]), int64_t(v[k])});
            }
        }
    }
#endif
    for (; y < y1; ++y) {
        double cyy = y + 0.5;
        int lo = x0;
        int hi = x1;
        solveSpan(inv.a, inv.c * cyy + inv.tx, src.x0, src.x1, lo, hi);
        solveSpan(inv.b, inv.d * cyy + inv.ty, src.y0, src.y1, lo, hi);
        if (hi <= lo) continue;
        double cxx = lo + 0.5;
        Span span{y, lo, hi, lo, hi, roundHalfAway((inv.a * cxx + inv.c * cyy + inv.tx) * 65536),
                  roundHalfAway((inv.b * cxx + inv.d * cyy + inv.ty) * 65536)};
        if (interior) {
            // Where all four neighbours are inside, with room for fixed-point drift.
            double m = (hi - lo + 2) / 131072.0 + 1e-6;
            solveSpan(inv.a, inv.c * cyy + inv.tx, src.x0 + 0.5 + m, src.x1 - 0.5 - m, span.inner, span.innerEnd);
            solveSpan(inv.b, inv.d * cyy + inv.ty, src.y0 + 0.5 + m, src.y1 - 0.5 - m, span.inner, span.innerEnd);
            // Narrowing can push the start past the span's end; keep both inside it.
            span.inner = std::min(span.inner, hi);
            span.innerEnd = std::clamp(span.innerEnd, span.inner, hi);
        }
        spans_.push_back(span);
    }
    uint32_t* pixels = target_.data();
    size_t width = size_t(target_.width());
    for (const Span& span : spans_) {
        int n = span.hi - span.lo;
        uint32_t* dst = pixels + size_t(span.y) * width + span.lo;
        if (interior) {
            int inner = span.inner - span.lo;
            int innerEnd = span.innerEnd - span.lo;
            if (shifted) {
                sampler.shiftedOver(dst, n, span.u, span.v, alpha256, inner, innerEnd);
            } else {
                sampler.bilinearOver(dst, n, span.u, span.v, alpha256, inner, innerEnd);
            }
        } else if (fused) {
            sampler.nearestOver(dst, n, span.u, span.v, alpha256);
        } else {
            if (smoothing) {
                sampler.bilinear(row_.data(), n, span.u, span.v);
            } else {
                sampler.nearest(row_.data(), n, span.u, span.v);
            }
            composite(dst, row_.data(), 1, nullptr, n, alpha256, options, ct != nullptr);
        }
    }
}

void Raster::drawBitmap(const BitmapData& source, const geom::Rectangle* sourceRect, const geom::Matrix& matrix,
                        bool smoothing, const RasterOptions& options) {
    if (&source == &target_) {
        BitmapData copy(source);
        drawBitmap(copy, sourceRect, matrix, smoothing, options);
        return;
    }
    Box src{0, 0, source.width(), source.height()};
    if (sourceRect) {
        const geom::Rectangle& r = *sourceRect;
        if (!finite(r.x) || !finite(r.y) || !finite(r.width) || !finite(r.height)) return;
        src.x0 = std::max(src.x0, int(std::clamp(r.x, -1e9, 1e9)));
        src.y0 = std::max(src.y0, int(std::clamp(r.y, -1e9, 1e9)));
        src.x1 = std::min(src.x1, int(std::clamp(r.x + r.width, -1e9, 1e9)));
        src.y1 = std::min(src.y1, int(std::clamp(r.y + r.height, -1e9, 1e9)));
    }
    if (src.x1 <= src.x0 || src.y1 <= src.y0 || toAlpha256(options.alpha) == 0) return;
    bool translation = matrix.a == 1 && matrix.b == 0 && matrix.c == 0 && matrix.d == 1;
    bool whole = matrix.tx == std::floor(matrix.tx) && matrix.ty == std::floor(matrix.ty);
    if (!translation || (smoothing && !whole) || !finite(matrix.tx) || !finite(matrix.ty) ||
        std::fabs(matrix.tx) > 1e9 || std::fabs(matrix.ty) > 1e9) {
        drawTransformed(source, src, matrix, smoothing, options);
        return;
    }
    // Nearest sampling of a pure translation is a whole-pixel shift: the pixel
    // whose centre is at x + 0.5 reads source column x + floor(0.5 - tx).
    int ox = int(std::floor(0.5 - matrix.tx));
    int oy = int(std::floor(0.5 - matrix.ty));
    Box box = clipBox(options);
    int dx0 = std::max(box.x0, src.x0 - ox);
    int dy0 = std::max(box.y0, src.y0 - oy);
    int dx1 = std::min(box.x1, src.x1 - ox);
    int dy1 = std::min(box.y1, src.y1 - oy);
    if (dx1 <= dx0 || dy1 <= dy0) return;
    blitTranslated(source, dx0 + ox, dy0 + oy, dx0, dy0, dx1 - dx0, dy1 - dy0, options);
}

}  // namespace platform::media
