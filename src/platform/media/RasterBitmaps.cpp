/*
 * Draws one bitmap into the target, either as a whole-pixel shift or through an inverted matrix.
 * drawBitmap trims the source rectangle, then sends unsmoothed or whole-pixel translations to
 * blitTranslated and the rest to drawTransformed. The latter works out for each target row which
 * pixels land inside the source, stores these runs in spans_, and then samples and blends them.
 * When sampling and blending cannot be done in one step, premultiplied pixels pass through row_ to
 * composite. The scratch vectors are refilled by each call, so nothing in them may be relied on
 * afterwards.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/media/Raster.h"
#include "platform/media/raster/PixelOps.h"
#include "platform/media/raster/RowSpans.h"
#include "platform/media/raster/Sampler.h"
#include "platform/media/raster/SimdLevel.h"
#include "platform/media/raster/StraightRows.h"

namespace platform::media {

using raster::blendRowOver;
using raster::premultiply;
using raster::roundHalfAway;
using raster::RowFrame;
using raster::Sampler;
using raster::solveSpan;
#ifdef WG_RASTER_AVX2
using raster::rowSpansWide;
#endif

// Copies a w by h block without any clipping of its own: the caller must have cut both rectangles
// to their bitmaps, as drawBitmap does. Each row is copied, blended directly or, for a colour
// transform, partial alpha or another blend mode, premultiplied into row_ and composited.
void Raster::blitTranslated(const BitmapData& source, int sx, int sy, int dx, int dy, int w, int h,
                            const RasterOptions& options) {
    uint32_t alpha256 = raster::toAlpha256(options.alpha);
    const geom::ColorTransform* ct = options.colorTransform;
    // Dropping an identity transform here keeps such a draw on the quicker row loops.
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
            // The y + 4 < h test keeps this pointer inside the block; 16 pixels of 4 bytes make a
            // step of 64 bytes.
            const char* ahead = reinterpret_cast<const char*>(s + 4 * size_t(source.width()));
            for (int k = 0; k < w; k += 16) _mm_prefetch(ahead + size_t(k) * 4, _MM_HINT_T0);
        }
#endif
        if (copyRows) {
            // memcpy needs rows that do not overlap, which holds because drawBitmap copies the
            // source first when it is also the target.
            std::memcpy(d, s, size_t(w) * 4);
        } else if (plain) {
            blendRowOver(d, s, w);
        } else {
            for (int i = 0; i < w; ++i) row_[i] = premultiply(s[i]);
            composite(d, row_.data(), 1, nullptr, w, alpha256, options, ct != nullptr);
        }
    }
}

// Maps target pixels back into the source instead of pushing source pixels forward, so a scaled or
// rotated image has no holes. Rows are first reduced to spans whose pixel centres fall inside src,
// and only those are sampled.
void Raster::drawTransformed(const BitmapData& source, const Box& src, const geom::Matrix& matrix, bool smoothing,
                             const RasterOptions& options) {
    geom::Matrix inv = matrix;
    // A zero determinant flattens the image to a line or a point and has no inverse, so there is
    // nothing to draw.
    if (inv.determinant() == 0 || !std::isfinite(inv.determinant())) return;
    inv.invert();
    Box box = clipBox(options);
    // The target area the transformed source rectangle can reach.
    double xs[4];
    double ys[4];
    double cx[4] = {double(src.x0), double(src.x1), double(src.x0), double(src.x1)};
    double cy[4] = {double(src.y0), double(src.y0), double(src.y1), double(src.y1)};
    // All four corners are needed, since under rotation or mirroring any of them can be the
    // outermost.
    for (int i = 0; i < 4; ++i) {
        xs[i] = matrix.a * cx[i] + matrix.c * cy[i] + matrix.tx;
        ys[i] = matrix.b * cx[i] + matrix.d * cy[i] + matrix.ty;
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return;
    }
    // Rounding outwards keeps every pixel the shape touches: corners from 2.6 to 7.2 give 2 to 8.
    // The clamp keeps the conversion to int in range, and solveSpan later removes pixels whose
    // centres are outside.
    auto lowest = [](const double* v) { return int(std::clamp(std::floor(*std::min_element(v, v + 4)), -1e9, 1e9)); };
    auto highest = [](const double* v) { return int(std::clamp(std::ceil(*std::max_element(v, v + 4)), -1e9, 1e9)); };
    int y0 = std::max(box.y0, lowest(ys));
    int y1 = std::min(box.y1, highest(ys));
    int x0 = std::max(box.x0, lowest(xs));
    int x1 = std::min(box.x1, highest(xs));
    if (x1 <= x0 || y1 <= y0) return;
    uint32_t alpha256 = raster::toAlpha256(options.alpha);
    const geom::ColorTransform* ct = options.colorTransform;
    if (ct && ct->isIdentity()) ct = nullptr;
    bool fused = !ct && (options.blend == BlendMode::NORMAL || options.blend == BlendMode::LAYER);
    bool shifted = inv.a == 1 && inv.b == 0 && inv.c == 0 && inv.d == 1;
    row_.resize(size_t(x1 - x0));
    // The sampler takes inclusive last columns and rows, hence the - 1, and source steps per
    // target pixel in 1/65536 units. Enlarging to double size gives inv.a = 0.5, a step of 32768.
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
    // This takes four rows at a time when both steps are nonzero. y carries on into the loop
    // below, which handles up to three leftover rows, or all of them when this block is not
    // entered.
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
        // Both calls narrow the same lo and hi, so what remains satisfies the column and the row
        // limits together. With inv.a = 0.5, no offset and source columns 0 to 4, target pixels 0
        // to 7 stay, as 7.5 * 0.5 = 3.75.
        solveSpan(inv.a, inv.c * cyy + inv.tx, src.x0, src.x1, lo, hi);
        solveSpan(inv.b, inv.d * cyy + inv.ty, src.y0, src.y1, lo, hi);
        if (hi <= lo) continue;
        double cxx = lo + 0.5;
        // Each span starts from an exact position, so rounding drift cannot build up from row to
        // row. With lo = 3, inv.a = 0.5 and no other terms, u is 1.75 * 65536 = 114688.
        Span span{y, lo, hi, lo, hi, roundHalfAway((inv.a * cxx + inv.c * cyy + inv.tx) * 65536),
                  roundHalfAway((inv.b * cxx + inv.d * cyy + inv.ty) * 65536)};
        if (interior) {
            // Where all four neighbours are inside, with room for fixed-point drift.
            double m = (hi - lo + 2) / 131072.0 + 1e-6;
            // A bilinear sample nearer than half a pixel to the source edge would need a neighbour
            // outside it. The extra margin m covers step rounding of up to 1/131072 per pixel: a
            // span of 1022 pixels gets 1024 / 131072, about 0.0078.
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
#ifdef WG_RASTER_AVX2
    if (fused && !smoothing && sampler.wide) {
        raster::nearestSpansOver(sampler, spans_.data(), spans_.size(), pixels, width, alpha256);
        return;
    }
#endif
    for (const Span& span : spans_) {
        int n = span.hi - span.lo;
        uint32_t* dst = pixels + size_t(span.y) * width + span.lo;
        if (interior) {
            // The samplers count from the start of the span, so the inner limits are made relative
            // to lo.
            int inner = span.inner - span.lo;
            int innerEnd = span.innerEnd - span.lo;
            if (shifted) {
                sampler.shiftedOver(dst, n, span.u, span.v, alpha256, inner, innerEnd);
#ifdef __SSE2__
            } else if (sampler.dv == 0) {
                sampler.rowAlignedOver(dst, n, span.u, span.v, alpha256, inner, innerEnd, columns_);
#endif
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
            // row_ was sized for the full width x1 - x0, which no span exceeds.
            composite(dst, row_.data(), 1, nullptr, n, alpha256, options, ct != nullptr);
        }
    }
}

void Raster::drawBitmap(const BitmapData& source, const geom::Rectangle* sourceRect, const geom::Matrix& matrix,
                        bool smoothing, const RasterOptions& options) {
    if (&source == &target_) {
        // Drawing a bitmap onto itself would read pixels already overwritten. The copy has another
        // address, so the nested call does not come back here.
        BitmapData copy(source);
        drawBitmap(copy, sourceRect, matrix, smoothing, options);
        return;
    }
    Box src{0, 0, source.width(), source.height()};
    if (sourceRect) {
        const geom::Rectangle& r = *sourceRect;
        if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return;
        // Clamping before the conversion matters because a double beyond the range of int has no
        // defined result. A rectangle wholly outside the source ends up empty and is rejected
        // below.
        src.x0 = std::max(src.x0, int(std::clamp(r.x, -1e9, 1e9)));
        src.y0 = std::max(src.y0, int(std::clamp(r.y, -1e9, 1e9)));
        src.x1 = std::min(src.x1, int(std::clamp(r.x + r.width, -1e9, 1e9)));
        src.y1 = std::min(src.y1, int(std::clamp(r.y + r.height, -1e9, 1e9)));
    }
    if (src.x1 <= src.x0 || src.y1 <= src.y0 || raster::toAlpha256(options.alpha) == 0) return;
    bool translation = matrix.a == 1 && matrix.b == 0 && matrix.c == 0 && matrix.d == 1;
    bool whole = matrix.tx == std::floor(matrix.tx) && matrix.ty == std::floor(matrix.ty);
    // An infinite offset equals its own floor and would pass as whole, so finiteness is tested
    // separately. drawTransformed then returns without drawing for such offsets.
    if (!translation || (smoothing && !whole) || !std::isfinite(matrix.tx) || !std::isfinite(matrix.ty) ||
        std::fabs(matrix.tx) > 1e9 || std::fabs(matrix.ty) > 1e9) {
        drawTransformed(source, src, matrix, smoothing, options);
        return;
    }
    // Nearest sampling of a pure translation is a whole-pixel shift: the pixel
    // whose centre is at x + 0.5 reads source column x + floor(0.5 - tx).
    int ox = int(std::floor(0.5 - matrix.tx));
    int oy = int(std::floor(0.5 - matrix.ty));
    Box box = clipBox(options);
    // Subtracting ox turns source columns into target columns, so the clip and the source limits
    // can be intersected in one space; adding it back below gives the first source column.
    int dx0 = std::max(box.x0, src.x0 - ox);
    int dy0 = std::max(box.y0, src.y0 - oy);
    int dx1 = std::min(box.x1, src.x1 - ox);
    int dy1 = std::min(box.y1, src.y1 - oy);
    if (dx1 <= dx0 || dy1 <= dy0) return;
    blitTranslated(source, dx0 + ox, dy0 + oy, dx0, dy0, dx1 - dx0, dy1 - dy0, options);
}

}  // namespace platform::media
