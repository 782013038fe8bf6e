/*
 * Measures, hit-tests and draws a shared BitmapData in the object's own space, with its top left
 * corner at 0,0. Without data there is nothing to measure, hit or draw.
 */
#include "platform/display/Bitmap.h"

#include <cmath>
#include <utility>

#include "platform/display/RenderContext.h"
#include "platform/media/BitmapData.h"

namespace platform::display {

namespace {

bool near(double v, double target) { return std::abs(v - target) < 0.001; }

}  // namespace

Bitmap::Bitmap(std::shared_ptr<media::BitmapData> data, std::string snapping, bool smooth)
    : bitmapData(std::move(data)), pixelSnapping(std::move(snapping)), smoothing(smooth) {}

geom::Rectangle Bitmap::contentBounds(bool) const {
    // The negative size means no content, so DisplayObject::localBounds skips it; a bitmap of 0 by
    // 0 would still count.
    if (!bitmapData) return {0, 0, -1, -1};
    return {0, 0, static_cast<double>(bitmapData->width()), static_cast<double>(bitmapData->height())};
}

bool Bitmap::hitTestContent(double localX, double localY) const {
    if (!bitmapData) return false;
    return localX >= 0 && localY >= 0 && localX < bitmapData->width() && localY < bitmapData->height();
}

void Bitmap::renderContent(RenderContext& context) const {
    if (!bitmapData || bitmapData->width() <= 0 || bitmapData->height() <= 0) return;
    geom::Matrix m = context.matrix;
    // A scale within 0.001 of 1 passes as unscaled: under "auto", a = 1.0004 and tx = 10.6 become
    // exactly 1 and 11.
    bool plain = m.b == 0 && m.c == 0 && near(m.a, 1) && near(m.d, 1);
    if (pixelSnapping == SNAP_ALWAYS || (pixelSnapping == SNAP_AUTO && plain)) {
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
        if (plain) m.a = m.d = 1;
    }
    context.raster.drawBitmap(*bitmapData, nullptr, m, smoothing || context.smoothing, context.options());
}

}  // namespace platform::display
