#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/media/raster/Sampler.h"

#ifdef WG_RASTER_AVX2

namespace platform::media::raster {

namespace {

#define WG_AVX2 gnu::target("avx2"), gnu::always_inline
// Eight 32-bit lanes: start, start + step, ... truncated as the 64-bit sums would be.
[[WG_AVX2]] inline __m256i lanesOf(int64_t start, int64_t step) {
    alignas(32) int32_t l[8];
    // Unsigned, so that a huge step wraps rather than overflows.
    for (int k = 0; k < 8; ++k) l[k] = int32_t(uint32_t(uint64_t(start) + uint64_t(k) * uint64_t(step)));
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(l));
}

// Pixel pairs at a and b in the two 64-bit halves.
[[WG_AVX2]] inline __m128i pairsAt(const uint32_t* a, const uint32_t* b) {
    __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(lo), reinterpret_cast<const double*>(b)));
}

// (x * (256 - w) + y * w + 128) >> 8 for 8-bit x and y, as
// (x * 256 + (y - x) * w + 128) >> 8: one multiply, and exact in 16-bit
// lanes that wrap, as the true sum lies in 0..65535.
[[WG_AVX2]] inline __m256i lerp256(__m256i x, __m256i y, __m256i w) {
    __m256i base = _mm256_or_si256(_mm256_slli_epi16(x, 8), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(base, _mm256_mullo_epi16(_mm256_sub_epi16(y, x), w)), 8);
}

// The across step and alpha of two column pairs: weights f, the shuffle
// picking each pixel's fx.
[[WG_AVX2]] inline __m256i acrossStep(__m256i a, __m256i b, __m256i f, __m256i pick, __m256i alpha, bool scaled) {
    __m256i s = lerp256(_mm256_unpacklo_epi64(a, b), _mm256_unpackhi_epi64(a, b), _mm256_shuffle_epi8(f, pick));
    return scaled ? _mm256_srli_epi16(_mm256_mullo_epi16(s, alpha), 8) : s;
}

// overOpaque in 256-bit lanes.
[[WG_AVX2]] inline __m256i overOpaqueWide(__m256i s, __m256i d) {
    const __m256i half = _mm256_set1_epi16(128);
    __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), sa)), half);
    t = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
    return _mm256_add_epi16(s, t);
}

}  // namespace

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
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i low8 = _mm256_set1_epi32(0xFF);
    const __m256i alpha = _mm256_set1_epi16(short(alpha256));
    const bool scaled = alpha256 != 256;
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
        __m256i col[4];
        for (int k = 0; k < 4; ++k) {
            col[k] = lerp256(_mm256_cvtepu8_epi16(top[k]), _mm256_cvtepu8_epi16(bottom[k]),
                             _mm256_shuffle_epi8(f, down[k]));
        }
        __m256i s01 = acrossStep(col[0], col[1], f, across01, alpha, scaled);  // pixels 0 1 | 4 5
        __m256i s23 = acrossStep(col[2], col[3], f, across23, alpha, scaled);  // pixels 2 3 | 6 7
        if (valid == 8) {
            // Inside an opaque picture every pixel is opaque: it replaces the target's.
            __m256i packed = _mm256_packus_epi16(s01, s23);
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(packed, alphaMask), alphaMask)) == -1) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), packed);
                continue;
            }
        }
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

namespace {

// What the octets of one bitmap's nearest-sampled spans share.
struct NearestFrame {
    const int* px;
    uint32_t alpha256;
    __m256i alpha, toIndex, minX, maxX, minY, maxY;
};

// Eight target pixels from positions (us, vs); with kTail only the first
// `valid`, the rest neither read nor written. kClamp keeps reads inside the
// rectangle, which a span whose positions all lie inside it does without.
template <bool kClamp, bool kTail>
[[WG_AVX2]] inline void nearestOctet(const NearestFrame& f, uint32_t* dst, __m256i us, __m256i vs, int valid) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    __m256i ix = _mm256_srai_epi32(us, 16);
    __m256i iy = _mm256_srai_epi32(vs, 16);
    if (kClamp) {
        ix = _mm256_min_epi32(_mm256_max_epi32(ix, f.minX), f.maxX);
        iy = _mm256_min_epi32(_mm256_max_epi32(iy, f.minY), f.maxY);
    }
    __m256i at = _mm256_madd_epi16(_mm256_or_si256(ix, _mm256_slli_epi32(iy, 16)), f.toIndex);
    // Eight plain loads rather than a gather instruction, which is slower on some processors.
    __m128i a0 = _mm256_castsi256_si128(at);
    __m128i a1 = _mm256_extracti128_si256(at, 1);
    uint64_t p01 = uint64_t(_mm_cvtsi128_si64(a0)), p23 = uint64_t(_mm_extract_epi64(a0, 1));
    uint64_t p45 = uint64_t(_mm_cvtsi128_si64(a1)), p67 = uint64_t(_mm_extract_epi64(a1, 1));
    const int* px = f.px;
    __m128i g0 = _mm_cvtsi32_si128(px[uint32_t(p01)]);
    __m128i g1 = _mm_cvtsi32_si128(px[uint32_t(p45)]);
    g0 = _mm_insert_epi32(g0, px[p01 >> 32], 1);
    g1 = _mm_insert_epi32(g1, px[p45 >> 32], 1);
    g0 = _mm_insert_epi32(g0, px[uint32_t(p23)], 2);
    g1 = _mm_insert_epi32(g1, px[uint32_t(p67)], 2);
    g0 = _mm_insert_epi32(g0, px[p23 >> 32], 3);
    g1 = _mm_insert_epi32(g1, px[p67 >> 32], 3);
    __m256i s = _mm256_inserti128_si256(_mm256_castsi128_si256(g0), g1, 1);
    __m256i keep = zero;
    if (kTail) {
        keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(valid), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        s = _mm256_and_si256(s, keep);
    }
    if (_mm256_testz_si256(s, s)) return;
    // Lanes past the end count as opaque.
    __m256i d = kTail ? _mm256_or_si256(_mm256_maskload_epi32(reinterpret_cast<const int*>(dst), keep),
                                        _mm256_andnot_si256(keep, alphaMask))
                      : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    __m256i out;
    const __m256i sa = _mm256_and_si256(s, alphaMask);
    const __m256i solid = _mm256_cmpeq_epi32(sa, alphaMask);
    if (f.alpha256 == 256 && _mm256_movemask_epi8(_mm256_or_si256(solid, _mm256_cmpeq_epi32(sa, zero))) == -1) {
        // Sprites are mostly opaque or empty pixels: each is kept or
        // replaced, over any target pixel.
        out = _mm256_blendv_epi8(d, s, solid);
    } else {
        __m256i lo = _mm256_unpacklo_epi8(s, zero);
        __m256i hi = _mm256_unpackhi_epi8(s, zero);
        if (f.alpha256 != 256) {
            // scale256: floor(c * alpha / 256).
            lo = _mm256_srli_epi16(_mm256_mullo_epi16(lo, f.alpha), 8);
            hi = _mm256_srli_epi16(_mm256_mullo_epi16(hi, f.alpha), 8);
        }
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(d, alphaMask), alphaMask)) != -1) {
            alignas(32) uint32_t sp[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(sp), _mm256_packus_epi16(lo, hi));
            for (int j = 0; j < (kTail ? valid : 8); ++j) Sampler::put(dst[j], sp[j], 256);
            return;
        }
        out = _mm256_packus_epi16(overOpaqueWide(lo, _mm256_unpacklo_epi8(d, zero)),
                                  overOpaqueWide(hi, _mm256_unpackhi_epi8(d, zero)));
    }
    if (kTail) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst), keep, out);
    } else {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), out);
    }
}

}  // namespace

// Positions run in 32-bit lanes, which is exact while every position of a
// span does: checked at its two ends, as positions step linearly; a span
// that fails goes pixel by pixel. Pixels are fetched eight at a time; an
// octet whose pixels are all empty leaves the target alone, and one over
// opaque pixels blends in vector lanes. The whole octets of a span whose
// positions all lie inside the rectangle read without clamping; the last,
// short octet clamps, so that its lanes past the end read safely.
[[gnu::target("avx2")]] void nearestSpansOver(const Sampler& sampler, const Span* spans, size_t count,
                                              uint32_t* pixels, size_t width, uint32_t alpha256) {
    const int64_t du = sampler.du;
    const int64_t dv = sampler.dv;
    const bool small = sampler.stride <= 16384 && sampler.maxY < 16384;
    const NearestFrame frame{reinterpret_cast<const int*>(sampler.px),
                             alpha256,
                             _mm256_set1_epi16(short(alpha256)),
                             _mm256_set1_epi32(int(uint32_t(sampler.stride) << 16 | 1u)),
                             _mm256_set1_epi32(sampler.minX),
                             _mm256_set1_epi32(sampler.maxX),
                             _mm256_set1_epi32(sampler.minY),
                             _mm256_set1_epi32(sampler.maxY)};
    // A huge step wraps in the lanes; its spans fail the check below.
    const __m256i uLanes = lanesOf(0, du);
    const __m256i vLanes = lanesOf(0, dv);
    const __m256i uStep = _mm256_set1_epi32(int(uint32_t(uint64_t(du) * 8)));
    const __m256i vStep = _mm256_set1_epi32(int(uint32_t(uint64_t(dv) * 8)));
    constexpr double kLimit = 1 << 30;
    auto fits = [&](int64_t p, int64_t step, int lanes) {
        double last = double(p) + double(step) * (lanes - 1);
        return std::fabs(double(p)) < kLimit && std::fabs(last) < kLimit;
    };
    // Positions p .. p + step * (n - 1) all read rows or columns lo .. hi.
    auto inside = [](int64_t p, int64_t step, int n, int lo, int hi) {
        int64_t last = p + step * (n - 1);
        return std::min(p, last) >> 16 >= lo && std::max(p, last) >> 16 <= hi;
    };
    for (size_t k = 0; k < count; ++k) {
        const Span& span = spans[k];
        const int n = span.hi - span.lo;
        uint32_t* dst = pixels + size_t(span.y) * width + span.lo;
        const int lanes = (n + 7) & ~7;
        if (!small || !fits(span.u, du, lanes) || !fits(span.v, dv, lanes)) {
            sampler.nearestOver(dst, n, span.u, span.v, alpha256);
            continue;
        }
        __m256i us = _mm256_add_epi32(_mm256_set1_epi32(int(uint32_t(span.u))), uLanes);
        __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(int(uint32_t(span.v))), vLanes);
        const int whole = n & ~7;
        int i = 0;
        if (whole > 0 && inside(span.u, du, whole, sampler.minX, sampler.maxX) &&
            inside(span.v, dv, whole, sampler.minY, sampler.maxY)) {
            for (; i < whole; i += 8, us = _mm256_add_epi32(us, uStep), vs = _mm256_add_epi32(vs, vStep))
                nearestOctet<false, false>(frame, dst + i, us, vs, 8);
        } else {
            for (; i < whole; i += 8, us = _mm256_add_epi32(us, uStep), vs = _mm256_add_epi32(vs, vStep))
                nearestOctet<true, false>(frame, dst + i, us, vs, 8);
        }
        if (i < n) nearestOctet<true, true>(frame, dst + i, us, vs, n - i);
    }
}

#undef WG_AVX2

}  // namespace platform::media::raster

#endif
