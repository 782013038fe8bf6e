#pragma once

#include <vector>

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/media/BlendMode.h"
#include "platform/media/Paint.h"
#include "platform/media/Raster.h"
#include "platform/media/RasterOptions.h"
#include "platform/media/RasterPath.h"

namespace platform::display {

// What one display object draws with: the pixel pipeline over the target,
// the object's local-to-target matrix and its accumulated alpha, colour
// transform, blend mode and clip. The paths and paint are scratch space kept
// for the whole render so drawing allocates little.
class RenderContext {
public:
    explicit RenderContext(media::Raster& raster_) : raster(raster_) {}

    media::Raster& raster;
    geom::Matrix matrix;
    double alpha = 1;
    // Null when no colour change applies.
    const geom::ColorTransform* colorTransform = nullptr;
    media::BlendMode blend = media::BlendMode::NORMAL;
    // Target pixels that may change; always inside the target.
    geom::Rectangle clip;
    // Smooth every bitmap, whatever its own setting (BitmapData.draw's flag).
    bool smoothing = false;
    // Only the stage's own frame render runs OpenGL views.
    bool directRender = false;

    media::RasterPath path;
    media::RasterPath strokePath;
    media::Paint paint;
    std::vector<geom::Point> points;

    media::RasterOptions options() const {
        media::RasterOptions o;
        o.alpha = alpha;
        o.colorTransform = colorTransform;
        o.blend = blend;
        o.clip = &clip;
        return o;
    }
};

}  // namespace platform::display
