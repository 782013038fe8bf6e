/*
 * Declares a display object whose content lives in a single Graphics. Callers reach it through
 * graphics() to draw, and the overrides read that same object, relying on the constructor having
 * created it.
 */
#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform::display {

// A leaf that shows vector graphics.
class Shape : public DisplayObject {
public:
    Shape();

    const GraphicsPtr& graphics() const { return graphics_; }

    geom::Rectangle contentBounds(bool withStroke) const override;
    bool hitTestContent(double localX, double localY) const override;
    void renderContent(RenderContext& context) const override;

private:
    GraphicsPtr graphics_;
};

using ShapePtr = std::shared_ptr<Shape>;

}  // namespace platform::display
