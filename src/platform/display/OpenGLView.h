#pragma once

#include <functional>
#include <memory>

#include "platform/display/DisplayObject.h"

namespace platform::display {

// A display object drawn by OpenGL calls: when the stage renders its frame
// and reaches the view, the view's render callback runs with the view's
// rectangle, against the shared GL surface (see gl::GlSurface). Drawing the
// view into a bitmap runs nothing: it has no picture of its own.
class OpenGLView : public DisplayObject {
public:
    using RenderCallback = std::function<void(const geom::Rectangle&)>;

    OpenGLView();

    // Replaceable at any time; null draws nothing.
    RenderCallback render;

    // The whole stage while on it: the view may draw anywhere.
    geom::Rectangle contentBounds(bool withStroke) const override;
    bool hitTestContent(double, double) const override { return false; }
    void renderContent(RenderContext& context) const override;
};

using OpenGLViewPtr = std::shared_ptr<OpenGLView>;

}  // namespace platform::display
