/*
 * Gives the sprite a Graphics of its own at construction and answers bounds, hit tests and drawing
 * for the sprite's own content from it.
 */
#include "platform/display/Sprite.h"

namespace platform::display {

Sprite::Sprite() : graphics_(std::make_shared<Graphics>()) {}

geom::Rectangle Sprite::contentBounds(bool withStroke) const { return graphics_->bounds(withStroke); }

bool Sprite::hitTestContent(double localX, double localY) const { return graphics_->hitTest(localX, localY); }

void Sprite::renderContent(RenderContext& context) const { graphics_->render(context); }

}  // namespace platform::display
