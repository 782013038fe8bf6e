#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/raster/PixelOps.h"
#include "platform/media/raster/SimdLevel.h"
#include "platform/media/raster/Span.h"

namespace platform::media::raster {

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
// interiorQuadsOver eight pixels at a time where the processor has AVX2.
int interiorOctetsOver(const Sampler& sampler, uint32_t* dst, int n, int64_t& u, int64_t& v, uint32_t alpha256);
// nearestOver for every span of a bitmap (rows of a target whose rows are
// `width` pixels apart) where the processor has AVX2, eight pixels at a
// time: the same pixels bit for bit.
void nearestSpansOver(const Sampler& sampler, const Span* spans, size_t count, uint32_t* pixels, size_t width,
                      uint32_t alpha256);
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
            quadOver(dst + i, s01, s23);
        }
        u += i * du;
        v += i * dv;
        return i;
    }

#endif

#ifdef __SSE2__
    // bilinearOver for a row that runs along the source's rows (dv is 0), as
    // a scaled, unrotated bitmap has: every pixel shares the down weight, so
    // each source column is blended down once into `columns` (16 bits a
    // channel) and each pixel only across, four at a time. The same
    // arithmetic as interiorAt, pixel by pixel.
    void rowAlignedOver(uint32_t* dst, int n, int64_t u, int64_t v, uint32_t alpha256, int inner, int innerEnd,
                        std::vector<uint64_t>& columns) const {
        int i = 0;
        for (; i < inner; ++i, u += du) put(dst[i], bilinearAt(u, v), alpha256);
        if (innerEnd - i >= 4) {
            const int64_t vv = v - 32768;
            const uint32_t* top = px + size_t(vv >> 16) * stride;
            const int64_t first = u - 32768;
            const int64_t last = first + int64_t(innerEnd - 1 - i) * du;
            const int from = int(std::min(first, last) >> 16);
            const int to = int(std::max(first, last) >> 16) + 1;  // the last column read
            columns.resize(size_t(to - from + 1));
            blendColumnsDown(top, top + stride, from, to, short((vv >> 8) & 0xFF), columns.data());
            const int done = acrossOver(dst + i, innerEnd - i, u - int64_t(from) * 65536, columns.data(), alpha256);
            i += done;
            u += done * du;
        }
        for (; i < innerEnd; ++i, u += du) put(dst[i], interiorAt(u, v), alpha256);
        for (; i < n; ++i, u += du) put(dst[i], bilinearAt(u, v), alpha256);
    }

    // Source columns [from, to] of two rows, blended down by fy, two at a time.
    static void blendColumnsDown(const uint32_t* top, const uint32_t* bottom, int from, int to, short fy,
                                 uint64_t* out) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_set1_epi16(128);
        const __m128i wTop = _mm_set1_epi16(short(256 - fy));
        const __m128i wBottom = _mm_set1_epi16(fy);
        auto down = [&](__m128i t, __m128i b) {
            __m128i c = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), wTop),
                                      _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wBottom));
            return _mm_srli_epi16(_mm_add_epi16(c, half), 8);
        };
        int x = from;
        for (; x + 1 <= to; x += 2, out += 2) {
            __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + x));
            __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), down(t, b));
        }
        if (x == to) {
            __m128i c = down(_mm_cvtsi32_si128(int(top[x])), _mm_cvtsi32_si128(int(bottom[x])));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), c);
        }
    }

    // The across step of rowAlignedOver, four pixels at a time; u counts from
    // the first blended column. Returns the pixels done.
    int acrossOver(uint32_t* dst, int n, int64_t u, const uint64_t* columns, uint32_t alpha256) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_set1_epi16(128);
        const __m128i full = _mm_set1_epi16(256);
        const __m128i alpha = _mm_set1_epi16(short(alpha256));
        auto pair = [&](int64_t ua, int64_t ub) {
            // Left and right columns of two pixels, then their across weights.
            __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + (ua >> 16)));
            __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + (ub >> 16)));
            __m128i f = _mm_unpacklo_epi64(_mm_set1_epi16(short((ua >> 8) & 0xFF)), _mm_set1_epi16(short((ub >> 8) & 0xFF)));
            __m128i s = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi64(a, b), _mm_sub_epi16(full, f)),
                                      _mm_mullo_epi16(_mm_unpackhi_epi64(a, b), f));
            s = _mm_srli_epi16(_mm_add_epi16(s, half), 8);
            // scale256: floor(c * alpha / 256), exact at alpha 256 too.
            return _mm_srli_epi16(_mm_mullo_epi16(s, alpha), 8);
        };
        int64_t uu = u - 32768;
        int i = 0;
        for (; i + 4 <= n; i += 4, uu += 4 * du) {
            __m128i s01 = pair(uu, uu + du);
            __m128i s23 = pair(uu + 2 * du, uu + 3 * du);
            __m128i packed = _mm_packus_epi16(s01, s23);
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(packed, zero)) == 0xFFFF) continue;
            quadOver(dst + i, s01, s23);
        }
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

#ifdef __SSE2__
    // Four source pixels (two to a 16-bit-lane register) over dst: all at once
    // where dst is opaque, else one by one.
    [[gnu::always_inline]] static void quadOver(uint32_t* dst, __m128i s01, __m128i s23) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, alphaMask), alphaMask)) == 0xFFFF) {
            __m128i out = _mm_packus_epi16(overOpaque(s01, _mm_unpacklo_epi8(d, zero)),
                                           overOpaque(s23, _mm_unpackhi_epi8(d, zero)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
            return;
        }
        alignas(16) uint32_t sp[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(sp), _mm_packus_epi16(s01, s23));
        for (int k = 0; k < 4; ++k) put(dst[k], sp[k], 256);
    }
#endif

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

}  // namespace platform::media::raster
