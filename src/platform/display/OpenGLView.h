#pragma once

#include <functional>
#include <memory>

#include "platform/display/DisplayObject.h"

namespace platform::media {
class BitmapData;
}

namespace platform::display {

// A display object drawn by OpenGL calls: when the stage renders its frame
// and reaches the view, the view's render callback runs with the view's
// rectangle, against the shared GL surface (see gl::GlSurface). Drawing the
// view into a bitmap runs nothing: it has no picture of its own.
class OpenGLView : public DisplayObject {
public:
    using RenderCallback = std::function<void(const geom::Rectangle&)>;
    using FrameCallback = std::function<bool(media::BitmapData& frame)>;

    OpenGLView();

    // Replaceable at any time; null draws nothing.
    RenderCallback render;
    // Asked first, with the frame drawn so far: true when it drew into the
    // frame itself, and then neither render nor GL runs for the view.
    FrameCallback drawIntoFrame;

    // The whole stage while on it: the view may draw anywhere.
    geom::Rectangle contentBounds(bool withStroke) const override;
    bool hitTestContent(double, double) const override { return false; }
    void renderContent(RenderContext& context) const override;
};

using OpenGLViewPtr = std::shared_ptr<OpenGLView>;

}  // namespace platform::display
