#include "platform/media/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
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

// The pixel range [lo, hi) whose centres c satisfy min <= a * c + b < max.
void solveSpan(double a, double b, double min, double max, int& lo, int& hi) {
    if (a == 0) {
        if (!(b >= min && b < max)) hi = lo;
        return;
    }
    double p = (min - b) / a - 0.5;
    double q = (max - b) / a - 0.5;
    double from = a > 0 ? std::ceil(p) : std::floor(q) + 1;
    double to = a > 0 ? std::ceil(q) : std::floor(p) + 1;
    lo = std::max(lo, int(std::clamp(from, -1e9, 1e9)));
    hi = std::min(hi, int(std::clamp(to, -1e9, 1e9)));
}

// Premultiplied 8-bit pixels at 16.16 fixed-point positions, clamped to a
// source rectangle. The *Over variants composite straight onto the target.
struct Sampler {
    const uint32_t* px;
    size_t stride;
    int minX, minY, maxX, maxY;  // inclusive
    int64_t du, dv;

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
        int xa = ix;
        int xb = ix + 1;
        int ya = iy;
        int yb = iy + 1;
        if (ix < minX || xb > maxX || iy < minY || yb > maxY) {
            xa = std::clamp(xa, minX, maxX);
            xb = std::clamp(xb, minX, maxX);
            ya = std::clamp(ya, minY, maxY);
            yb = std::clamp(yb, minY, maxY);
        }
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
        for (; i < innerEnd; ++i, u += du, v += dv) put(dst[i], interiorAt(u, v), alpha256);
        for (; i < n; ++i, u += du, v += dv) put(dst[i], bilinearAt(u, v), alpha256);
    }

    // bilinearOver for a pure translation: the weights are the same for every pixel.
    void shiftedOver(uint32_t* dst, int n, int64_t u, int64_t v, uint32_t alpha256, int inner, int innerEnd) const {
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

inline uint32_t overStraight(uint32_t p, uint32_t d) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return d;
    // Onto an empty pixel the straight colour goes as it is, with no rounding.
    return (d >> 24) ? overPremultiplied(premultiply(p), d) : p;
}

// Straight pixels over straight pixels, the tile-layer case: runs of opaque
// or empty source pixels are the norm, so they are copied or skipped four at a time.
void blendRowOver(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
#ifdef __SSE2__
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i a = _mm_and_si128(p, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), p);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
        for (int k = i; k < i + 4; ++k) d[k] = overStraight(s[k], d[k]);
    }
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
    for (int y = 0; y < h; ++y) {
        const uint32_t* s = source.data() + size_t(sy + y) * source.width() + sx;
        uint32_t* d = target_.data() + size_t(dy + y) * target_.width() + dx;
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
    for (int y = y0; y < y1; ++y) {
        double cyy = y + 0.5;
        int lo = x0;
        int hi = x1;
        solveSpan(inv.a, inv.c * cyy + inv.tx, src.x0, src.x1, lo, hi);
        solveSpan(inv.b, inv.d * cyy + inv.ty, src.y0, src.y1, lo, hi);
        if (hi <= lo) continue;
        double cxx = lo + 0.5;
        int64_t u = std::llround((inv.a * cxx + inv.c * cyy + inv.tx) * 65536);
        int64_t v = std::llround((inv.b * cxx + inv.d * cyy + inv.ty) * 65536);
        int n = hi - lo;
        uint32_t* dst = target_.data() + size_t(y) * target_.width() + lo;
        if (fused) {
            if (smoothing) {
                // Where all four neighbours are inside, with room for fixed-point drift.
                double m = (n + 2) / 131072.0 + 1e-6;
                int inner = lo;
                int innerEnd = hi;
                solveSpan(inv.a, inv.c * cyy + inv.tx, src.x0 + 0.5 + m, src.x1 - 0.5 - m, inner, innerEnd);
                solveSpan(inv.b, inv.d * cyy + inv.ty, src.y0 + 0.5 + m, src.y1 - 0.5 - m, inner, innerEnd);
                // Narrowing can push the start past the span's end; keep both inside it.
                inner = std::min(inner, hi);
                innerEnd = std::clamp(innerEnd, inner, hi);
                if (shifted) {
                    sampler.shiftedOver(dst, n, u, v, alpha256, inner - lo, innerEnd - lo);
                } else {
                    sampler.bilinearOver(dst, n, u, v, alpha256, inner - lo, innerEnd - lo);
                }
            } else {
                sampler.nearestOver(dst, n, u, v, alpha256);
            }
            continue;
        }
        if (smoothing) {
            sampler.bilinear(row_.data(), n, u, v);
        } else {
            sampler.nearest(row_.data(), n, u, v);
        }
        composite(dst, row_.data(), 1, nullptr, n, alpha256, options, ct != nullptr);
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
