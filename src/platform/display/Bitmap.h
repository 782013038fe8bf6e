#pragma once

#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"

namespace platform::media {
class BitmapData;
}

namespace platform::display {

// A leaf that shows a BitmapData at its origin.
class Bitmap : public DisplayObject {
public:
    static constexpr const char* SNAP_AUTO = "auto";
    static constexpr const char* SNAP_ALWAYS = "always";
    static constexpr const char* SNAP_NEVER = "never";

    std::shared_ptr<media::BitmapData> bitmapData;
    // "auto" puts an unscaled, unrotated bitmap on whole pixels; "always"
    // rounds the position whatever the transform; "never" leaves it.
    std::string pixelSnapping = SNAP_AUTO;
    bool smoothing = false;

    explicit Bitmap(std::shared_ptr<media::BitmapData> data = nullptr, std::string snapping = SNAP_AUTO,
                    bool smooth = false);

    geom::Rectangle contentBounds(bool withStroke) const override;
    bool hitTestContent(double localX, double localY) const override;
    void renderContent(RenderContext& context) const override;
};

using BitmapPtr = std::shared_ptr<Bitmap>;

}  // namespace platform::display
