/*
 * Declares a container that also owns a Graphics. The three overrides cover only that Graphics and
 * not the children, which is why hit testing on the stage tries a container's children first and
 * its own content after them.
 */
#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"

namespace platform::display {

// A container with its own vector graphics, drawn beneath its children.
class Sprite : public DisplayObjectContainer {
public:
    bool buttonMode = false;
    bool useHandCursor = true;

    Sprite();

    const GraphicsPtr& graphics() const { return graphics_; }

    geom::Rectangle contentBounds(bool withStroke) const override;
    bool hitTestContent(double localX, double localY) const override;
    void renderContent(RenderContext& context) const override;

private:
    GraphicsPtr graphics_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform::display
