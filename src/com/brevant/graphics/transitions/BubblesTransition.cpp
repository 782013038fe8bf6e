/*
 * Reveals or covers the scene with circles that grow from randomly shifted points of a grid.
 * start() reads the screen size, lays out the grid, fixes each centre for the whole run and tweens
 * the shared radius. draw() then repaints all circles at the current radius: for IN they are
 * filled with a fresh picture of the scene over a coloured screen, for OUT with the colour itself.
 * cleanup() removes the shape.
 */
#include "com/brevant/graphics/transitions/BubblesTransition.h"

#include "com/brevant/graphics/DisplayField.h"
#include "platform/geom/GeomValues.h"

#include <algorithm>
#include <cmath>

#include "com/brevant/behavior/Script.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace com::brevant::graphics::transitions {

BubblesTransition::BubblesTransition(const rt::Dynamic& direction_, double duration_, int numBubbles_, int color_)
    : Transition(duration_), color(color_), numBubbles(numBubbles_) {
    // Not checked here: with a direction other than IN or OUT, draw() clears the shape and paints
    // nothing.
    direction = direction_;
}

void BubblesTransition::start() {
    active = true;
    rect = std::make_shared<platform::display::Shape>();
    graphics = rect->graphics();
    // The screen's size and the count are reachable by name: NaN, a zero-sized
    // screen or a count beyond one bubble a 4 x 4 block give no or fewer bubbles,
    // never an undefined conversion or a grid nobody could draw (a bubble a pixel
    // was 720,000 circles a frame, and as many points read back by name).
    screenWidth = rt::intPart(Transition::screenWidth());
    // The field of the same name hides the base method, hence the qualified call.
    screenHeight = rt::intPart(Transition::screenHeight());
    if (direction == IN) {
        graphics->beginFill(static_cast<uint32_t>(color) & 0xFFFFFFu);
        graphics->drawRect(0, 0, screenWidth, screenHeight);
        graphics->endFill();
    }
    drawBitmap = platform::media::BitmapData::create(screenWidth, screenHeight);
    // Guards the divisions below against a zero height or a zero aspect.
    const bool sized = screenWidth > 0 && screenHeight > 0;
    const double aspect = sized ? static_cast<double>(screenWidth) / screenHeight : 1.0;
    const double bubbles =
        std::min(static_cast<double>(numBubbles), static_cast<double>(screenWidth) * screenHeight / MIN_BUBBLE_AREA);
    // Truncation, as every int() of the grid: a negative root (a negative count) gives no rows.
    const int rows = sized && bubbles > 0 ? rt::intPart(std::sqrt(bubbles / aspect)) : 0;
    // Square cells are sized from the rows. For 600 x 400 and 50 bubbles, the aspect is 1.5, the
    // root of 33.3 truncates to 5 rows, 7.5 truncates to 7 columns and a cell is 80, so 35 bubbles
    // are made, not 50.
    const int columns = rt::intPart(rows * aspect);
    const double cell = rows > 0 ? static_cast<double>(screenHeight) / rows : 0;
    // How far the grid overshoots the screen, negative when it falls short. In that example xo is
    // 560 - 600 = -40, so x starts at 20 and the grid is centred.
    const int xo = rt::intPart(columns * cell - screenWidth);
    const int yo = rt::intPart(rows * cell - screenHeight);
    // Without this, a second start() would add its points to those of the first.
    bubblePositions.clear();
    double y = -yo * 0.5;
    for (int row = 0; row < rows; ++row) {
        double x = -xo * 0.5;
        for (int col = 0; col < columns; ++col) {
            // Drawn into two locals because C++ does not fix the order in which arguments are
            // evaluated; this way x takes the first number and y the second.
            double u1 = behavior::Script::randomFloat();
            double u2 = behavior::Script::randomFloat();
            bubblePositions.emplace_back(x + std::floor(u1 * (cell + 1)), y + std::floor(u2 * (cell + 1)));
            x += cell;
        }
        y += cell;
    }
    beginRadius = 0;
    // The diagonal of a cell, rounded up, so a circle covers its own cell wherever in it the
    // centre lies: a cell of 80 gives 114.
    endRadius = std::ceil(cell * std::sqrt(2.0));
    radius = beginRadius;
    show(rect);
    tweenOwnFields({{"radius", endRadius}});
}

void BubblesTransition::draw(const rt::Dynamic&) {
    if (!graphics) return;
    graphics->clear();
    const uint32_t fill = static_cast<uint32_t>(color) & 0xFFFFFFu;
    if (direction == IN) {
        // The picture is reachable by name; one emptied there shows nothing.
        if (!drawBitmap) return;
        // The scene is drawn into the bitmap before the circles use it as their fill, so they show
        // the current frame.
        drawScene(*drawBitmap);
        graphics->beginFill(fill);
        graphics->drawRect(0, 0, screenWidth, screenHeight);
        graphics->endFill();
        // Each circle has a fill of its own, so overlapping ones are painted over each other and
        // not joined in one shape.
        for (const auto& p : bubblePositions) {
            graphics->beginBitmapFill(drawBitmap);
            graphics->drawCircle(p.x, p.y, radius);
            graphics->endFill();
        }
    } else if (direction == OUT) {
        for (const auto& p : bubblePositions) {
            graphics->beginFill(fill);
            graphics->drawCircle(p.x, p.y, radius);
            graphics->endFill();
        }
    }
}

void BubblesTransition::cleanup() {
    // Only the shape is released; graphics, drawBitmap and the points stay until the next start()
    // or destruction.
    if (!rect) return;
    hide(rect);
    rect = nullptr;
}

void BubblesTransition::describe(rt::ClassBuilder<BubblesTransition>& c) {
    using T = BubblesTransition;
    c.name("com.brevant.graphics.transitions.BubblesTransition")
        .base<Transition>()
        .factory([](const rt::Args& a) {
            auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
            int bubbles = arg(2).isNull() ? 50 : arg(2).toInt();
            // The top byte of this default is masked off when drawing, which leaves black.
            int color = arg(3).isNull() ? static_cast<int>(0xFF000000u) : arg(3).toInt();
            return std::make_shared<T>(arg(0), arg(1).toNumber(), bubbles, color);
        })
        .field("color", &T::color)
        .field("numBubbles", &T::numBubbles)
        .field("radius", &T::radius)
        .field("beginRadius", &T::beginRadius)
        .field("endRadius", &T::endRadius);
    displayField(c, "rect", &T::rect);
    displayField(c, "graphics", &T::graphics);
    displayField(c, "drawBitmap", &T::drawBitmap);
    c.field("bubblePositions", &T::bubblePositions)
        .field("bubbleRect", &T::bubbleRect)
        .field("screenWidth", &T::screenWidth)
        .field("screenHeight", &T::screenHeight);
}

}  // namespace com::brevant::graphics::transitions
