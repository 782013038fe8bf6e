/*
 * Draws a row of straight-alpha pixels over another by picking the widest step that still gives
 * the right result. Blocks of sixteen are copied when wholly opaque and skipped when wholly empty;
 * other blocks go to a four-pixel step, which makes the same two tests and then blends, and
 * leftovers go one at a time. Both narrower steps follow one rule, so a pixel's result does not
 * depend on its place in the row.
 */
#include "platform/media/raster/StraightRows.h"

#include "platform/media/raster/PixelOps.h"
#include "platform/media/raster/SimdLevel.h"

namespace platform::media::raster {

namespace {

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
    // The vector blend below assumes an opaque target; one translucent or empty target pixel sends
    // all four through the scalar rule.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(q, alphaMask), alphaMask)) != 0xFFFF) {
        for (int k = 0; k < 4; ++k) d[k] = overStraight(s[k], d[k]);
        return;
    }
    // Onto opaque pixels every alpha takes one form: premultiply (c * a / 255
    // rounded) plus d * (255 - a) / 255 rounded, alpha 255.
    auto mul255 = [](__m128i x, __m128i y) {
        // Rounded division by 255 without dividing: 200 * 128 + 128 = 25728, plus its high byte
        // 100, shifted down gives 100. The largest sum, 65407, still fits 16 unsigned bits.
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    auto blend = [&](__m128i src, __m128i dst) {
        __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
        return _mm_add_epi16(mul255(src, sa), mul255(dst, _mm_sub_epi16(_mm_set1_epi16(255), sa)));
    };
    __m128i lo = blend(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero));
    __m128i hi = blend(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero));
    // The blend treats alpha like a colour, so source alpha 128 would give 64 + 127 = 191; the
    // mask forces it back to 255.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(_mm_packus_epi16(lo, hi), alphaMask));
}
#endif

}  // namespace

void blendRowOver(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
#ifdef __SSE2__
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        auto in = [&](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + k)); };
        __m128i p0 = in(0), p1 = in(4), p2 = in(8), p3 = in(12);
        // The AND keeps alpha 255 only if all four pixels in that column have it; the OR further
        // down is zero only if all four are empty.
        __m128i all = _mm_and_si128(_mm_and_si128(p0, p1), _mm_and_si128(p2, p3));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alphaMask), alphaMask)) == 0xFFFF) {
            // Stored from the registers the test loaded them into.
            auto out = [&](int k, __m128i p) { _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + k), p); };
            out(0, p0);
            out(4, p1);
            out(8, p2);
            out(12, p3);
            continue;
        }
        __m128i any = _mm_or_si128(_mm_or_si128(p0, p1), _mm_or_si128(p2, p3));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, alphaMask), zero)) == 0xFFFF) continue;
        for (int k = 0; k < 16; k += 4) overStraightFour(d + i + k, s + i + k);
    }
    for (; i + 4 <= n; i += 4) overStraightFour(d + i, s + i);
#endif
    // With SSE2 at most three pixels remain (23 = 16 + 4 + 3); without it this loop does the whole
    // row.
    for (; i < n; ++i) d[i] = overStraight(s[i], d[i]);
}

}  // namespace platform::media::raster
