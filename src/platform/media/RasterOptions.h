#pragma once

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Rectangle.h"
#include "platform/media/BlendMode.h"

namespace platform::media {

// How drawn pixels are combined with the target.
struct RasterOptions {
    double alpha = 1;                                    // global alpha, 0..1
    const geom::ColorTransform* colorTransform = nullptr;  // applied to straight colours
    BlendMode blend = BlendMode::NORMAL;
    const geom::Rectangle* clip = nullptr;  // in target pixels; null = whole target
};

}  // namespace platform::media
