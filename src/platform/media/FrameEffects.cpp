#include "platform/media/FrameEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/media/BitmapData.h"
#include "platform/media/raster/SimdLevel.h"

namespace platform::media {

namespace {

// One weight of the whole filter: a pixel at a whole offset, weighted in
// 1/32768ths. A product of a channel (in the top byte of 16 bits) with it
// keeps 7 bits below the result's last one, and weights adding up to at
// most 1 keep a sum of them within 8 bits and those 7.
struct FilterWeight {
    int dx = 0;
    int dy = 0;
    uint16_t weight = 0;
};

constexpr double FILTER_ONE = 32768;
constexpr uint32_t EFFECT_OPAQUE = 0xFF000000u;

bool effectsHaveAvx2() {
#ifdef WG_RASTER_AVX2
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
#else
    return false;
#endif
}

// Whole part and fraction of an offset; offsets past the picture's size all
// land on its edge, so they are cut there (and a NaN counts as no offset).
void splitOffset(double v, int size, int& whole, double& fraction) {
    if (std::isnan(v)) v = 0;
    v = std::clamp(v, -double(size) - 1, double(size) + 1);
    double f = std::floor(v);
    whole = int(f);
    fraction = v - f;
}

// Each tap's four pixels between centres, merged where they meet.
std::vector<FilterWeight> filterWeights(const std::vector<FrameEffects::Tap>& taps, int width, int height) {
    double total = 0;
    for (const auto& t : taps)
        if (t.weight > 0 && std::isfinite(t.weight)) total += t.weight;
    const double scale = total > 1 ? 1 / total : 1;
    struct Sum {
        int dx, dy;
        double weight;
    };
    std::vector<Sum> sums;
    auto add = [&](int dx, int dy, double weight) {
        if (weight <= 0) return;
        dx = std::clamp(dx, -width, width);
        dy = std::clamp(dy, -height, height);
        for (Sum& s : sums) {
            if (s.dx == dx && s.dy == dy) {
                s.weight += weight;
                return;
            }
        }
        sums.push_back({dx, dy, weight});
    };
    for (const auto& t : taps) {
        if (!(t.weight > 0) || !std::isfinite(t.weight)) continue;
        int x = 0, y = 0;
        double fx = 0, fy = 0;
        splitOffset(t.x, width, x, fx);
        splitOffset(t.y, height, y, fy);
        const double w = t.weight * scale;
        add(x, y, w * (1 - fx) * (1 - fy));
        add(x + 1, y, w * fx * (1 - fy));
        add(x, y + 1, w * (1 - fx) * fy);
        add(x + 1, y + 1, w * fx * fy);
    }
    // Rounded, the weights may pass 1 together: the largest gives back the
    // excess, or a sum would reach 256.
    std::vector<FilterWeight> out;
    long sum = 0;
    std::size_t largest = 0;
    for (const Sum& s : sums) {
        long q = std::lround(std::min(s.weight, 1.0) * FILTER_ONE);
        if (q <= 0) continue;
        if (out.empty() || q > out[largest].weight) largest = out.size();
        out.push_back({s.dx, s.dy, uint16_t(q)});
        sum += q;
    }
    if (sum > long(FILTER_ONE)) out[largest].weight = uint16_t(out[largest].weight - (sum - long(FILTER_ONE)));
    return out;
}

// The source rows a target row reads, from `above` to `below` rows away
// (0 included), are copied into a ring with their edge pixels repeated on
// both sides, each before the target row of the same number is written: so
// source and target may be one bitmap, and the rows read stay in the cache.
struct FilterRun {
    const uint32_t* source;
    uint32_t* out;
    int width;
    int height;
    const FilterWeight* weights;
    int count;
    uint32_t* ring;
    int ringRows;
    std::size_t stride;
    int left;
    int below;
};

void padRow(const FilterRun& r, int row) {
    const uint32_t* src = r.source + std::size_t(row) * std::size_t(r.width);
    uint32_t* dst = r.ring + std::size_t(row % r.ringRows) * r.stride;
    std::fill(dst, dst + r.left, src[0]);
    std::memcpy(dst + r.left, src, std::size_t(r.width) * 4);
    std::fill(dst + r.left + r.width, dst + r.stride, src[r.width - 1]);
}

// Brings the ring to target row y; then where each weight's pixels start.
void rowStarts(const FilterRun& r, int y, const uint32_t** rows) {
    if (y == 0) {
        for (int row = 0; row <= std::min(r.below, r.height - 1); ++row) padRow(r, row);
    } else if (y + r.below < r.height) {
        padRow(r, y + r.below);
    }
    for (int i = 0; i < r.count; ++i) {
        const FilterWeight& k = r.weights[i];
        const int row = std::clamp(y + k.dy, 0, r.height - 1) % r.ringRows;
        rows[i] = r.ring + std::size_t(row) * r.stride + r.left + k.dx;
    }
}

// The scalar form the vector loops compute exactly.
void filterRowsPlain(const FilterRun& r, const uint32_t** rows) {
    for (int y = 0; y < r.height; ++y) {
        rowStarts(r, y, rows);
        uint32_t* o = r.out + std::size_t(y) * r.width;
        for (int x = 0; x < r.width; ++x) {
            uint32_t sum[3] = {0, 0, 0};
            for (int i = 0; i < r.count; ++i) {
                const uint32_t p = rows[i][x];
                for (int c = 0; c < 3; ++c) sum[c] += ((((p >> (8 * c)) & 255) << 8) * r.weights[i].weight) >> 16;
            }
            uint32_t px = EFFECT_OPAQUE;
            for (int c = 0; c < 3; ++c) px |= std::min<uint32_t>((sum[c] + 64) >> 7, 255) << (8 * c);
            o[x] = px;
        }
    }
}

#ifdef __SSE2__
// Blue and red go in the top bytes of one register's 16-bit lanes, green
// and alpha in another's: shifts and masks, no shuffles.
void filterRowsSse2(const FilterRun& r, const uint32_t** rows) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(64);
    const __m128i odd = _mm_set1_epi16(short(0xFF00));
    const __m128i opaque = _mm_set1_epi32(int(EFFECT_OPAQUE));
    for (int y = 0; y < r.height; ++y) {
        rowStarts(r, y, rows);
        uint32_t* o = r.out + std::size_t(y) * r.width;
        for (int x = 0; x < r.width; x += 4) {
            __m128i even = zero, rest = zero;
            for (int i = 0; i < r.count; ++i) {
                const __m128i w = _mm_set1_epi16(short(r.weights[i].weight));
                const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[i] + x));
                even = _mm_add_epi16(even, _mm_mulhi_epu16(_mm_slli_epi16(p, 8), w));
                rest = _mm_add_epi16(rest, _mm_mulhi_epu16(_mm_and_si128(p, odd), w));
            }
            even = _mm_srli_epi16(_mm_add_epi16(even, half), 7);
            rest = _mm_slli_epi16(_mm_srli_epi16(_mm_add_epi16(rest, half), 7), 8);
            const __m128i px = _mm_or_si128(_mm_or_si128(even, rest), opaque);
            if (x + 4 <= r.width) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x), px);
            } else {
                alignas(16) uint32_t last[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(last), px);
                std::memcpy(o + x, last, std::size_t(r.width - x) * 4);
            }
        }
    }
}
#endif

#ifdef WG_RASTER_AVX2
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i filterSum(__m256i even, __m256i rest) {
    const __m256i half = _mm256_set1_epi16(64);
    even = _mm256_srli_epi16(_mm256_add_epi16(even, half), 7);
    rest = _mm256_slli_epi16(_mm256_srli_epi16(_mm256_add_epi16(rest, half), 7), 8);
    return _mm256_or_si256(_mm256_or_si256(even, rest), _mm256_set1_epi32(int(EFFECT_OPAQUE)));
}

// filterRowsSse2 sixteen pixels at a time, in two registers of eight: each
// weight and row is looked up once for both.
[[gnu::target("avx2")]] void filterRowsAvx2(const FilterRun& r, const uint32_t** rows) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i odd = _mm256_set1_epi16(short(0xFF00));
    for (int y = 0; y < r.height; ++y) {
        rowStarts(r, y, rows);
        uint32_t* o = r.out + std::size_t(y) * r.width;
        for (int x = 0; x < r.width; x += 16) {
            __m256i even0 = zero, rest0 = zero, even1 = zero, rest1 = zero;
            for (int i = 0; i < r.count; ++i) {
                const __m256i w = _mm256_set1_epi16(short(r.weights[i].weight));
                const __m256i* at = reinterpret_cast<const __m256i*>(rows[i] + x);
                const __m256i p0 = _mm256_loadu_si256(at), p1 = _mm256_loadu_si256(at + 1);
                even0 = _mm256_add_epi16(even0, _mm256_mulhi_epu16(_mm256_slli_epi16(p0, 8), w));
                rest0 = _mm256_add_epi16(rest0, _mm256_mulhi_epu16(_mm256_and_si256(p0, odd), w));
                even1 = _mm256_add_epi16(even1, _mm256_mulhi_epu16(_mm256_slli_epi16(p1, 8), w));
                rest1 = _mm256_add_epi16(rest1, _mm256_mulhi_epu16(_mm256_and_si256(p1, odd), w));
            }
            if (x + 16 <= r.width) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + x), filterSum(even0, rest0));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + x + 8), filterSum(even1, rest1));
            } else {
                alignas(32) uint32_t last[16];
                _mm256_store_si256(reinterpret_cast<__m256i*>(last), filterSum(even0, rest0));
                _mm256_store_si256(reinterpret_cast<__m256i*>(last + 8), filterSum(even1, rest1));
                std::memcpy(o + x, last, std::size_t(r.width - x) * 4);
            }
        }
    }
}
#endif

// The constants scaled to 0..255 channels, so the products need no division.
std::array<float, 12> scaledMatrix(const FrameEffects::ColourMatrix& m) {
    std::array<float, 12> s = m;
    for (int row = 0; row < 3; ++row) s[std::size_t(row * 4 + 3)] *= 255.f;
    return s;
}

// NaN goes to 0 here, as the vector max does.
inline uint32_t matrixChannel(const float* row, float r, float g, float b) {
    float v = row[0] * r + row[1] * g + row[2] * b + row[3];
    v = v > 0.f ? v : 0.f;
    v = v < 255.f ? v : 255.f;
    return uint32_t(std::nearbyint(v));
}

void matrixPixels(const float* m, const uint32_t* in, uint32_t* out, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const uint32_t p = in[i];
        const float r = float((p >> 16) & 255), g = float((p >> 8) & 255), b = float(p & 255);
        out[i] = EFFECT_OPAQUE | matrixChannel(m, r, g, b) << 16 | matrixChannel(m + 4, r, g, b) << 8 |
                 matrixChannel(m + 8, r, g, b);
    }
}

#ifdef __SSE2__
std::size_t matrixPixelsSse2(const float* m, const uint32_t* in, uint32_t* out, std::size_t n) {
    const __m128i mask = _mm_set1_epi32(255);
    const __m128i opaque = _mm_set1_epi32(int(EFFECT_OPAQUE));
    const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(255.f);
    __m128 k[12];
    for (int i = 0; i < 12; ++i) k[i] = _mm_set1_ps(m[i]);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128 r = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, 16), mask));
        const __m128 g = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, 8), mask));
        const __m128 b = _mm_cvtepi32_ps(_mm_and_si128(p, mask));
        __m128i c[3];
        for (int row = 0; row < 3; ++row) {
            const __m128* q = k + row * 4;
            __m128 v = _mm_add_ps(_mm_mul_ps(q[0], r), _mm_mul_ps(q[1], g));
            v = _mm_add_ps(_mm_add_ps(v, _mm_mul_ps(q[2], b)), q[3]);
            c[row] = _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(v, zero), top));
        }
        const __m128i px = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(c[0], 16), _mm_slli_epi32(c[1], 8)), c[2]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(px, opaque));
    }
    return i;
}
#endif

#ifdef WG_RASTER_AVX2
[[gnu::target("avx2")]] std::size_t matrixPixelsAvx2(const float* m, const uint32_t* in, uint32_t* out, std::size_t n) {
    const __m256i mask = _mm256_set1_epi32(255);
    const __m256i opaque = _mm256_set1_epi32(int(EFFECT_OPAQUE));
    const __m256 zero = _mm256_setzero_ps(), top = _mm256_set1_ps(255.f);
    __m256 k[12];
    for (int i = 0; i < 12; ++i) k[i] = _mm256_set1_ps(m[i]);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256 r = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(p, 16), mask));
        const __m256 g = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(p, 8), mask));
        const __m256 b = _mm256_cvtepi32_ps(_mm256_and_si256(p, mask));
        __m256i c[3];
        for (int row = 0; row < 3; ++row) {
            const __m256* q = k + row * 4;
            __m256 v = _mm256_add_ps(_mm256_mul_ps(q[0], r), _mm256_mul_ps(q[1], g));
            v = _mm256_add_ps(_mm256_add_ps(v, _mm256_mul_ps(q[2], b)), q[3]);
            c[row] = _mm256_cvtps_epi32(_mm256_min_ps(_mm256_max_ps(v, zero), top));
        }
        const __m256i px =
            _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(c[0], 16), _mm256_slli_epi32(c[1], 8)), c[2]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(px, opaque));
    }
    return i;
}
#endif

}  // namespace

void FrameEffects::colourMatrix(const BitmapData& source, BitmapData& target, const ColourMatrix& m) const {
    const int w = source.width(), h = source.height();
    if (w <= 0 || h <= 0 || target.width() != w || target.height() != h) return;
    const std::array<float, 12> k = scaledMatrix(m);
    // The target first: were both one bitmap, its words are then the ones read.
    uint32_t* out = target.data();
    const uint32_t* in = source.data();
    const std::size_t n = std::size_t(w) * std::size_t(h);
    std::size_t done = 0;
#ifdef WG_RASTER_AVX2
    if (vectors && effectsHaveAvx2()) done = matrixPixelsAvx2(k.data(), in, out, n);
#endif
#ifdef __SSE2__
    if (vectors) done += matrixPixelsSse2(k.data(), in + done, out + done, n - done);
#endif
    matrixPixels(k.data(), in, out, done, n);
}

void FrameEffects::filter(const BitmapData& source, BitmapData& target, const std::vector<Tap>& taps) {
    const int w = source.width(), h = source.height();
    if (w <= 0 || h <= 0 || target.width() != w || target.height() != h) return;
    const std::vector<FilterWeight> weights = filterWeights(taps, w, h);
    int left = 0, right = 0, above = 0, below = 0;
    for (const FilterWeight& k : weights) {
        left = std::max(left, -k.dx);
        right = std::max(right, k.dx);
        above = std::min(above, k.dy);
        below = std::max(below, k.dy);
    }
    // 16 more on the right: the widest step reads that far past the last pixel.
    const std::size_t stride = std::size_t(left) + std::size_t(w) + std::size_t(right) + 16;
    const int ringRows = std::min(below - above + 1, h);
    ring_.resize(stride * std::size_t(ringRows));
    // The target first: were both one bitmap, its words are then the ones read.
    uint32_t* out = target.data();
    const FilterRun run{source.data(), out, w, h, weights.data(), int(weights.size()), ring_.data(), ringRows,
                        stride, left, below};
    std::vector<const uint32_t*> rows(weights.size());
    if (!vectors) return filterRowsPlain(run, rows.data());
#ifdef WG_RASTER_AVX2
    if (effectsHaveAvx2()) return filterRowsAvx2(run, rows.data());
#endif
#ifdef __SSE2__
    filterRowsSse2(run, rows.data());
#else
    filterRowsPlain(run, rows.data());
#endif
}

}  // namespace platform::media
