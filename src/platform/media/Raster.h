#pragma once

#include <cstdint>
#include <vector>

#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/media/BitmapData.h"
#include "platform/media/Paint.h"
#include "platform/media/RasterOptions.h"
#include "platform/media/RasterPath.h"
#include "platform/media/raster/Span.h"

namespace platform::media {

enum class Winding : uint8_t { NON_ZERO, EVEN_ODD };

// The software pixel pipeline: fills paths with a paint and draws transformed
// bitmaps into one target bitmap. Keeps scratch rows between calls, so one
// Raster per render pass avoids allocations; not thread-safe.
class Raster {
public:
    explicit Raster(BitmapData& target);

    BitmapData& target() { return target_; }

    // Fills the path (target pixel coordinates) with exact area coverage
    // anti-aliasing; without antiAlias a pixel is in when at least half covered.
    void fillPath(const RasterPath& path, const Paint& paint, Winding winding, const RasterOptions& options,
                  bool antiAlias = true);
    // An axis-aligned rectangle in a solid colour; whole-pixel edges take the fast path.
    void fillRect(const geom::Rectangle& r, uint32_t argb, const RasterOptions& options);
    // Draws the pixels of `source` inside sourceRect (all of it when null),
    // mapped to the target by `matrix` (source pixel coordinates to target
    // pixel coordinates). A target pixel is drawn when its centre maps inside
    // sourceRect; smoothing samples bilinearly, clamped to sourceRect's edge.
    void drawBitmap(const BitmapData& source, const geom::Rectangle* sourceRect, const geom::Matrix& matrix,
                    bool smoothing, const RasterOptions& options);

private:
    struct Box {
        int x0, y0, x1, y1;  // exclusive right and bottom
    };
    using Span = raster::Span;
    struct Edge {
        double x0, y0, x1, y1;  // y0 < y1
        double dxdy;
        float dir;
    };

    Box clipBox(const RasterOptions& options) const;
    void buildEdges(const RasterPath& path, const Box& box);
    void addEdge(double x0, double y0, double x1, double y1, const Box& box);
    void accumulate(const Edge& e, int y, int originX, int& minCell, int& maxCell);
    // Writes the paint's premultiplied colours for pixels [x, x + n) of row y into row_.
    void shade(const Paint& paint, const geom::Matrix& inverse, int x, int y, int n);
    void buildGradient(const Paint& paint);
    // Composites n premultiplied source pixels (a single repeated one when
    // step is 0) onto dst, scaled by coverage (0..256 per pixel, or all 256).
    void composite(uint32_t* dst, const uint32_t* src, int step, const uint16_t* cover, int n, uint32_t alpha256,
                   const RasterOptions& options, bool applyTransform);
    void blitTranslated(const BitmapData& source, int sx, int sy, int dx, int dy, int w, int h,
                        const RasterOptions& options);
    void drawTransformed(const BitmapData& source, const Box& src, const geom::Matrix& matrix, bool smoothing,
                         const RasterOptions& options);

    BitmapData& target_;
    std::vector<Edge> edges_;
    std::vector<const Edge*> active_;
    std::vector<float> cells_;    // coverage accumulation of one row
    std::vector<uint32_t> row_;   // premultiplied source pixels of one span
    std::vector<Span> spans_;     // rows of the bitmap being drawn
    std::vector<uint64_t> columns_;  // source columns of one row blended down
    uint32_t gradient_[256] = {};  // premultiplied gradient lookup
};

}  // namespace platform::media
