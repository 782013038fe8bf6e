/*
 * Fills paths by exact area coverage, one target row at a time. fillPath prepares the paint, has
 * buildEdges turn contours into clipped edges, and sorts these by their top. For each row,
 * accumulate adds the change in coverage that every active edge causes to cells_, and a running
 * sum from left to right gives the coverage of each pixel. Runs of equal coverage are coloured by
 * shade or by a single colour and passed to composite. fillRect skips all this when the rectangle
 * has whole-pixel edges.
 */
#include <algorithm>
#include <cmath>

#include "platform/media/Raster.h"
#include "platform/media/raster/Pattern.h"
#include "platform/media/raster/PixelOps.h"

namespace platform::media {

using raster::premultiply;

namespace {

// Antiderivative of clamp(s, 0, 1): the area left of a pixel edge under a unit ramp.
double rampArea(double s) {
    if (s <= 0) return 0;
    if (s <= 1) return 0.5 * s * s;
    return s - 0.5;
}

// The sign of acc depends only on contour direction, so it is dropped. Two overlapping layers in
// the same direction sum to 2, which is full under NON_ZERO and empty under EVEN_ODD; 1.25 folds
// to 0.75 under EVEN_ODD.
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

}  // namespace

// Stores an edge with its top first, cut to the box, and keeps its original direction in dir.
// Horizontal edges are skipped because they add no winding to any row.
void Raster::addEdge(double x0, double y0, double x1, double y1, const Box& box) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1) || y0 == y1) return;
    float dir = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
    }
    // Parts above or below the box can go entirely, as coverage is summed along rows and never
    // passes from one row to another.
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
    // Unused slots hold top and are not read, since count limits the loops. In a box starting at x
    // = 0, an edge from (-5, 0) to (5, 10) is cut at y = 5: the upper half becomes vertical at x =
    // 0 and the lower half runs from 0 to 5.
    int count = 2;
    for (double bound : {double(box.x0), double(box.x1)}) {
        // A negative product means the ends lie strictly on opposite sides, so dxdy is nonzero and
        // the division is valid.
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
        // The slope is computed again because a pinned piece is vertical, unlike the edge it came
        // from.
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
        for (size_t i = begin; i < end && usable; ++i) usable = std::isfinite(path.x(i)) && std::isfinite(path.y(i));
        if (!usable) continue;
        for (size_t i = begin; i < end; ++i) {
            // The last point joins back to the first, so each contour is closed even if the path
            // leaves it open. Without that the row sums would not return to zero and colour would
            // spill to the right.
            size_t j = i + 1 < end ? i + 1 : begin;
            addEdge(path.x(i), path.y(i), path.x(j), path.y(j), box);
        }
    }
}

// Adds the part of one edge inside row y to cells_, as differences between neighbouring pixels
// rather than coverage itself. The amounts from one edge add up to its signed height in the row.
// minCell and maxCell widen to the range the caller must sum and clear.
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
        // Within one cell the mean position decides the split. A full-height edge at x = 2.25 adds
        // 0.75 to cell 2 and 0.25 to cell 3, so pixel 2 is three quarters covered and those after
        // it fully.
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
        // cov is the finished coverage of pixel j, and only its growth over the previous pixel is
        // stored. A full-height edge from x = 0.5 to 2.5 gives 0.0625, 0.5, 0.9375 and 1, stored
        // as 0.0625, 0.4375, 0.4375 and 0.0625.
        double cov = k * (rampArea(j + 1 - xa) - rampArea(j + 1 - xz));
        cells[j] += float(cov - prev);
        prev = cov;
    }
    minCell = std::min(minCell, i0);
    maxCell = std::max(maxCell, i1);
}

// Fills the 256-entry table with straight colours; fillPath transforms and premultiplies them
// afterwards. Entries before the first stop take its colour, and those after the last stop keep
// the last one.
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
            // With stops at 64 and 192, entry 96 has t = 32 / 128 = 0.25, so a channel going from
            // 0 to 200 becomes 50.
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

// Writes to row_ from index 0 whatever x is, so row_ must already hold n entries. Moving one pixel
// right changes the paint position by inv.a and inv.b, which spares a matrix product per pixel.
void Raster::shade(const Paint& paint, const geom::Matrix& inv, int x, int y, int n) {
    double cx = x + 0.5;
    double cy = y + 0.5;
    double u = inv.a * cx + inv.c * cy + inv.tx;
    double v = inv.b * cx + inv.d * cy + inv.ty;
    uint32_t* out = row_.data();
    if (paint.kind == Paint::Kind::LINEAR_GRADIENT) {
        for (int i = 0; i < n; ++i, u += inv.a) {
            // The gradient depends on u alone: -819.2 maps to entry 0, 0 to entry 128, and
            // positions beyond either end keep the end colour.
            double t = (u + 819.2) * (256.0 / 1638.4);
            int idx = t <= 0 ? 0 : t >= 255 ? 255 : int(t);
            out[i] = gradient_[idx];
        }
        return;
    }
    const BitmapData& bmp = *paint.bitmap;
    for (int i = 0; i < n; ++i, u += inv.a, v += inv.b) out[i] = raster::samplePattern(bmp, u, v, paint.repeat, paint.smooth);
}

void Raster::fillPath(const RasterPath& path, const Paint& paint, Winding winding, const RasterOptions& options,
                      bool antiAlias) {
    Box box = clipBox(options);
    uint32_t alpha256 = raster::toAlpha256(options.alpha);
    if (box.x1 <= box.x0 || box.y1 <= box.y0 || alpha256 == 0) return;
    bool pattern = paint.kind == Paint::Kind::BITMAP;
    bool plainBlend = options.blend == BlendMode::NORMAL || options.blend == BlendMode::LAYER;
    if (pattern && (!paint.bitmap || paint.bitmap->width() <= 0 || paint.bitmap->height() <= 0)) return;
    const geom::ColorTransform* ct = options.colorTransform;
    if (ct && ct->isIdentity()) ct = nullptr;
    geom::Matrix inv = paint.matrix;
    inv.invert();
    uint32_t solid = 0;
    // The colour transform is applied once here for solid colours, and to the table for gradients.
    // Only bitmap patterns leave it to composite; asking for it there as well would apply it
    // twice.
    if (paint.kind == Paint::Kind::SOLID) solid = premultiply(ct ? ct->apply(paint.color) : paint.color);
    if (paint.kind == Paint::Kind::LINEAR_GRADIENT) {
        buildGradient(paint);
        for (uint32_t& c : gradient_) c = premultiply(ct ? ct->apply(c) : c);
    }
    buildEdges(path, box);
    if (edges_.empty()) return;
    // Sorted tops let the row loop take in new edges with one forward index. active_ holds
    // pointers into edges_, so edges_ must not change once the loop has started.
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
                // The last edge takes the place of the finished one and i stays put so that it is
                // examined too. Order does not matter, since the edges are only summed.
                active_[i] = active_.back();
                active_.pop_back();
                continue;
            }
            accumulate(*active_[i], y, box.x0, minCell, maxCell);
            ++i;
        }
        if (maxCell < 0) continue;
        // Cells from width onwards lie right of the clip box; they are not drawn but are cleared
        // below.
        int last = std::min(maxCell, width - 1);
        uint32_t* rowStart = target_.data() + size_t(y) * target_.width() + box.x0;
        // Between edge cells the coverage is constant, so the row is drawn in runs.
        float acc = 0;
        for (int j = minCell; j <= last;) {
            acc += cells_[j];
            // Clearing cells as they are read leaves cells_ all zero for the next row without a
            // pass over the full width.
            cells_[j] = 0;
            int k = j + 1;
            while (k <= last && cells_[k] == 0.0f) ++k;
            // Coverage 0.75 becomes 192, and at half alpha, 128, the weight is 96.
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
                    // Only the current run is shaded, so pixels without coverage cost no sampling.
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
    // Fractional edges need partial coverage, which the path filler provides. A NaN also arrives
    // here, as it never equals its floor, and buildEdges drops a contour containing one.
    if (!whole) {
        RasterPath path;
        path.addRect(r.x, r.y, r.width, r.height);
        fillPath(path, Paint::solid(argb), Winding::NON_ZERO, options);
        return;
    }
    Box box = clipBox(options);
    // Clamped to the clip box before converting, so huge edges cannot overflow.
    auto within = [](double v, int lo, int hi) { return int(std::clamp(v, double(lo), double(hi))); };
    // A separate copy keeps the limits intact while the members of box are overwritten.
    Box clip = box;
    box.x0 = within(r.x, clip.x0, clip.x1);
    box.y0 = within(r.y, clip.y0, clip.y1);
    box.x1 = within(x1, clip.x0, clip.x1);
    box.y1 = within(y1, clip.y0, clip.y1);
    uint32_t alpha256 = raster::toAlpha256(options.alpha);
    if (box.x1 <= box.x0 || box.y1 <= box.y0 || alpha256 == 0) return;
    const geom::ColorTransform* ct = options.colorTransform;
    // The transform is already in the colour, so composite is told not to apply it again.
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

}  // namespace platform::media
