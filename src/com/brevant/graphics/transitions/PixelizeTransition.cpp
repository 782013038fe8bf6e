/*
 * Shows the scene as a grid of coloured blocks whose size changes over time. start creates the
 * shape and the sampling bitmap and tweens pixelSize by name; each draw copies the live scene into
 * the bitmap and repaints the grid at the current size. draw depends on start having set graphics
 * and srcImg, and returns early without them.
 */
#include "com/brevant/graphics/transitions/PixelizeTransition.h"

#include <algorithm>

#include "com/brevant/graphics/DisplayField.h"
#include "platform/geom/GeomValues.h"

#include <cmath>

#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace com::brevant::graphics::transitions {

// pixelSize starts at beginPixelSize because start gives the tween only an end value.
PixelizeTransition::PixelizeTransition(double duration_, int beginPixelSize_, int endPixelSize_)
    : Transition(duration_), pixelSize(beginPixelSize_), beginPixelSize(beginPixelSize_), endPixelSize(endPixelSize_) {}

void PixelizeTransition::start() {
    active = true;
    rect = std::make_shared<platform::display::Shape>();
    graphics = rect->graphics();
    srcImg = screenBitmap();
    pixelRect = platform::geom::Rectangle(0, 0, 0, 0);
    show(rect);
    // The name must match the field registered in describe.
    tweenOwnFields({{"pixelSize", endPixelSize}});
}

void PixelizeTransition::draw(const rt::Dynamic&) {
    // Size 1 is the scene itself; a size below that (written by name) would
    // make a grid without end, so it draws nothing new either.
    if (pixelSize <= 1 || !graphics || !srcImg) return;
    // The blocks cover the picture they sample: a screen size written by name since start would
    // otherwise make a grid of blocks no frame could finish.
    const double w = std::min(screenWidth(), static_cast<double>(srcImg->width()));
    const double h = std::min(screenHeight(), static_cast<double>(srcImg->height()));
    // Removes the last frame's blocks, which would otherwise pile up under the new ones.
    graphics->clear();
    drawScene(*srcImg);
    // Rounds up so that partial blocks still cover the edges. For w = 100 and pixelSize = 30, c is
    // 4, the blocks span 120, xOverflow is 20 and the first block starts at x = -10, leaving 10
    // cut off on each side.
    c = rt::intPart(std::ceil(w / pixelSize));
    r = rt::intPart(std::ceil(h / pixelSize));
    xOverflow = rt::intPart(pixelSize * c - w);
    yOverflow = rt::intPart(pixelSize * r - h);
    pixelRect.x = -xOverflow * 0.5;
    pixelRect.y = -yOverflow * 0.5;
    pixelRect.width = pixelSize;
    pixelRect.height = pixelSize;
    halfSize = rt::intPart(pixelSize * 0.5);
    for (int row = 0; row < r; ++row) {
        for (int col = 0; col < c; ++col) {
            // Samples the middle of the block, since its corner may lie off the picture: in the
            // example above the first block starts at -10 but is read at -10 + 15 = 5.
            uint32_t sample = srcImg->getPixel32(rt::intPart(pixelRect.x + halfSize),
                                                 rt::intPart(pixelRect.y + halfSize));
            // Drops the alpha byte, as the fill takes a 24-bit colour.
            graphics->beginFill(sample & 0xFFFFFFu);
            graphics->drawRect(pixelRect.x, pixelRect.y, pixelRect.width, pixelRect.height);
            graphics->endFill();
            pixelRect.x += pixelSize;
        }
        // Back to the left edge, one block further down.
        pixelRect.x = -xOverflow * 0.5;
        pixelRect.y += pixelSize;
    }
}

void PixelizeTransition::cleanup() {
    if (!rect) return;
    hide(rect);
    rect = nullptr;
}

void PixelizeTransition::describe(rt::ClassBuilder<PixelizeTransition>& cls) {
    using T = PixelizeTransition;
    cls.name("com.brevant.graphics.transitions.PixelizeTransition")
        .base<Transition>()
        .factory([](const rt::Args& a) {
            // Missing arguments become a null Dynamic before conversion.
            auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            return std::make_shared<T>(arg(0).toNumber(), arg(1).toInt(), arg(2).toInt());
        })
        .field("pixelSize", &T::pixelSize)
        .field("beginPixelSize", &T::beginPixelSize)
        .field("endPixelSize", &T::endPixelSize);
    displayField(cls, "rect", &T::rect);
    displayField(cls, "graphics", &T::graphics);
    displayField(cls, "srcImg", &T::srcImg);
    cls.field("c", &T::c)
        .field("r", &T::r)
        .field("xOverflow", &T::xOverflow)
        .field("yOverflow", &T::yOverflow)
        .field("pixelRect", &T::pixelRect)
        .field("halfSize", &T::halfSize);
}

}  // namespace com::brevant::graphics::transitions
