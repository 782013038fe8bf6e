#include "platform/display/OpenGLView.h"

#include "platform/display/RenderContext.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlSurface.h"

namespace platform::display {

OpenGLView::OpenGLView() {
    mouseEnabled = false;
    drawCallsOut_ = true;
}

geom::Rectangle OpenGLView::contentBounds(bool) const {
    auto s = stage();
    if (!s) return geom::Rectangle(0, 0, -1, -1);
    return geom::Rectangle(0, 0, s->stageWidth, s->stageHeight);
}

void OpenGLView::renderContent(RenderContext& context) const {
    if (!context.directRender || !render) return;
    auto surface = gl::GlSurface::shared();
    if (!surface || !surface->alive()) return;
    media::BitmapData& frame = context.raster.target();
    // The callbacks may drop the last reference to this view (a script
    // disabling its effect from a tween); keep it alive for the calls.
    auto self = sharedDisplay();
    if (FrameCallback direct = drawIntoFrame; direct && direct(frame)) return;
    surface->beforeView(frame);
    RenderCallback callback = render;
    callback(contentBounds(false));
    surface->afterView(frame);
}

}  // namespace platform::display
