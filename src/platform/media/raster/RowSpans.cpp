/*
 * Works out, for four target rows at once, which columns map into the source rectangle and where
 * sampling starts. Each row begins with the full column range, which the source x limits and then
 * the y limits narrow. The first surviving column gives the starting position in 16.16 units. On
 * request, a second pass with tighter limits finds the part where bilinear sampling needs no
 * clamping.
 */
#include "platform/media/raster/RowSpans.h"

#ifdef WG_RASTER_AVX2

namespace platform::media::raster {

// The helpers must carry the AVX2 target themselves to use these intrinsics and be inlined into
// rowSpansWide.
#define WG_AVX2 gnu::target("avx2"), gnu::always_inline

namespace {

// solveSpan for four rows, a being the same for all and not 0.
[[WG_AVX2]] inline void solveSpanWide(double a, __m256d b, __m256d min, __m256d max, __m128i& lo, __m128i& hi) {
    const __m256d half = _mm256_set1_pd(0.5);
    __m256d p = _mm256_sub_pd(_mm256_div_pd(_mm256_sub_pd(min, b), _mm256_set1_pd(a)), half);
    __m256d q = _mm256_sub_pd(_mm256_div_pd(_mm256_sub_pd(max, b), _mm256_set1_pd(a)), half);
    constexpr int up = _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC;
    constexpr int down = _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC;
    const __m256d one = _mm256_set1_pd(1);
    // A negative a reverses the inequalities, so the open end comes first. With a = -1, b = 10 and
    // limits 0 to 10, p = 9.5 and q = -0.5, giving columns 0 up to 10, exclusive.
    __m256d from = a > 0 ? _mm256_round_pd(p, up) : _mm256_add_pd(_mm256_round_pd(q, down), one);
    __m256d to = a > 0 ? _mm256_round_pd(q, up) : _mm256_add_pd(_mm256_round_pd(p, down), one);
    const __m256d least = _mm256_set1_pd(-1e9);
    const __m256d most = _mm256_set1_pd(1e9);
    // Limiting to 1e9 first keeps the conversion within int32 range. Merging with the incoming lo
    // and hi lets successive calls intersect.
    lo = _mm_max_epi32(lo, _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(from, least), most)));
    hi = _mm_min_epi32(hi, _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(to, least), most)));
}

[[WG_AVX2]] inline __m256d splat(double x) { return _mm256_set1_pd(x); }

// roundHalfAway for four values, left in doubles (whole numbers).
[[WG_AVX2]] inline __m256d roundHalfAwayWide(__m256d x) {
    __m256d t = _mm256_round_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    __m256d f = _mm256_sub_pd(x, t);
    const __m256d one = _mm256_set1_pd(1);
    // For -2.5, t is -2 and f is -0.5, so down takes it to -3.
    __m256d up = _mm256_and_pd(_mm256_cmp_pd(f, _mm256_set1_pd(0.5), _CMP_GE_OQ), one);
    __m256d down = _mm256_and_pd(_mm256_cmp_pd(f, _mm256_set1_pd(-0.5), _CMP_LE_OQ), one);
    return _mm256_sub_pd(_mm256_add_pd(t, up), down);
}

}  // namespace

[[gnu::target("avx2")]] void rowSpansWide(const RowFrame& f, int y, int32_t* lo, int32_t* hi, int32_t* inner,
                                          int32_t* innerEnd, double* u, double* v) {
    const geom::Matrix& m = f.inv;
    __m256d cyy = _mm256_add_pd(_mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(y), _mm_setr_epi32(0, 1, 2, 3))),
                                splat(0.5));
    __m256d bx = _mm256_add_pd(_mm256_mul_pd(splat(m.c), cyy), splat(m.tx));
    __m256d by = _mm256_add_pd(_mm256_mul_pd(splat(m.d), cyy), splat(m.ty));
    __m128i l = _mm_set1_epi32(f.x0);
    __m128i h = _mm_set1_epi32(f.x1);
    // Neither m.a nor m.b may be 0 here, since solveSpanWide divides by them.
    solveSpanWide(m.a, bx, splat(f.sx0), splat(f.sx1), l, h);
    solveSpanWide(m.b, by, splat(f.sy0), splat(f.sy1), l, h);
    __m256d cxx = _mm256_add_pd(_mm256_cvtepi32_pd(l), splat(0.5));
    // The products are summed before the translation; reusing bx would group the additions
    // differently and could round differently.
    __m256d su = _mm256_add_pd(_mm256_mul_pd(splat(m.a), cxx), _mm256_mul_pd(splat(m.c), cyy));
    __m256d sv = _mm256_add_pd(_mm256_mul_pd(splat(m.b), cxx), _mm256_mul_pd(splat(m.d), cyy));
    su = _mm256_add_pd(su, splat(m.tx));
    sv = _mm256_add_pd(sv, splat(m.ty));
    _mm256_storeu_pd(u, roundHalfAwayWide(_mm256_mul_pd(su, splat(65536))));
    _mm256_storeu_pd(v, roundHalfAwayWide(_mm256_mul_pd(sv, splat(65536))));
    __m128i in = l;
    __m128i ie = h;
    if (f.interior) {
        // Allows 1/131072 pixel, half a 16.16 unit, of drift per column: 1022 columns give 1024 /
        // 131072, about 0.0078.
        __m256d margin = _mm256_add_pd(
            _mm256_div_pd(_mm256_cvtepi32_pd(_mm_add_epi32(_mm_sub_epi32(h, l), _mm_set1_epi32(2))), splat(131072.0)),
            splat(1e-6));
        // The half-pixel inset keeps both neighbours of a bilinear sample inside the rectangle.
        solveSpanWide(m.a, bx, _mm256_add_pd(splat(f.sx0 + 0.5), margin), _mm256_sub_pd(splat(f.sx1 - 0.5), margin), in,
                      ie);
        solveSpanWide(m.b, by, _mm256_add_pd(splat(f.sy0 + 0.5), margin), _mm256_sub_pd(splat(f.sy1 - 0.5), margin), in,
                      ie);
        in = _mm_min_epi32(in, h);
        // Keeps in <= ie <= h even when no interior exists, leaving an empty range.
        ie = _mm_min_epi32(_mm_max_epi32(ie, in), h);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lo), l);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hi), h);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(inner), in);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(innerEnd), ie);
}

#undef WG_AVX2

}  // namespace platform::media::raster

#endif
