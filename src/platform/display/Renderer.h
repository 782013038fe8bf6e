#pragma once

#include <memory>

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/media/BlendMode.h"

namespace platform::media {
class BitmapData;
class Raster;
}  // namespace platform::media

namespace platform::display {

class DisplayObject;
class RenderContext;
struct RenderWalk;

// Draws a display tree into a bitmap in software. An instance keeps its
// scratch space between frames for one target; the static call is one-off.
class Renderer {
public:
    explicit Renderer(media::BitmapData& target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    media::BitmapData& target() const { return target_; }
    // Whether OpenGL views met on the way run (the stage's frame only).
    void setDirectRender(bool on);
    void draw(const DisplayObject& root, const geom::Matrix& m, const geom::ColorTransform* ct,
              media::BlendMode blend, const geom::Rectangle* clip, bool smoothing);

    // Renders `root` and its visible descendants, `m` mapping root's local
    // space to target pixels (root's own transform is not applied, as with
    // BitmapData.draw). `ct`, `blend` and `clip` (target pixels) apply to the
    // whole tree; `smoothing` smooths every bitmap drawn.
    static void render(const DisplayObject& root, media::BitmapData& target, const geom::Matrix& m,
                       const geom::ColorTransform* ct, media::BlendMode blend, const geom::Rectangle* clip,
                       bool smoothing);

private:
    media::BitmapData& target_;
    std::unique_ptr<media::Raster> raster_;
    std::unique_ptr<RenderContext> context_;
    // The walk's stacks, kept between frames.
    std::unique_ptr<RenderWalk> walk_;
};

}  // namespace platform::display
