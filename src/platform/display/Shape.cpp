/*
 * Passes every question about the shape's content, its bounds, hit test and drawing, to the one
 * Graphics object made in the constructor.
 */
#include "platform/display/Shape.h"

namespace platform::display {

Shape::Shape() : graphics_(std::make_shared<Graphics>()) {}

geom::Rectangle Shape::contentBounds(bool withStroke) const { return graphics_->bounds(withStroke); }

bool Shape::hitTestContent(double localX, double localY) const { return graphics_->hitTest(localX, localY); }

void Shape::renderContent(RenderContext& context) const { graphics_->render(context); }

}  // namespace platform::display
