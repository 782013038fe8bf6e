/*
 * Positions an image, or a grid of copies of it, from a camera offset and a scroll offset of its
 * own. Each update rebuilds xPos and yPos from the parallax part, adds the running scroll kept in
 * xP and yP, and lets resetPositions place the bitmaps. start and stop only switch the own scroll;
 * parallax keeps working while stopped.
 */
#include "com/brevant/models/scene/ScrollingBitmap.h"

#include <cmath>

#include "com/brevant/Engine.h"
#include "com/brevant/models/scene/layers/MakeDisplayed.h"
#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models::scene {

namespace {
// Offsets of copies 2..9 in copy sizes, as laid out around the centre copy.
constexpr int LAYOUT[8][2] = {{-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 1}};
}  // namespace

std::shared_ptr<ScrollingBitmap> ScrollingBitmap::create(const std::shared_ptr<platform::media::BitmapData>& image,
                                                         double dx, double dy, double parallaxX, double parallaxY,
                                                         int backgroundID, bool repeats) {
    return layers::makeDisplayed<ScrollingBitmap>(image, dx, dy, parallaxX, parallaxY, backgroundID, repeats);
}

ScrollingBitmap::ScrollingBitmap(const std::shared_ptr<platform::media::BitmapData>& image, double dx, double dy,
                                 double parallaxX_, double parallaxY_, int backgroundID_, bool repeats_)
    : repeats(repeats_) {
    running = true;
    curStep = 0;
    image1 = std::make_shared<platform::display::Bitmap>(image);
    addChild(image1);
    // The size of the first copy serves for the whole grid, so it must be known before the others
    // are laid out.
    cacheWidth = image1->width();
    cacheHeight = image1->height();
    if (repeats) {
        // Addresses of the members, so that the loop can fill them in the order of LAYOUT. Without
        // repeats they stay null.
        BitmapPtr* others[8] = {&image2, &image3, &image4, &image5, &image6, &image7, &image8, &image9};
        for (int i = 0; i < 8; ++i) {
            *others[i] = std::make_shared<platform::display::Bitmap>(image);
            (*others[i])->x = LAYOUT[i][0] * cacheWidth;
            (*others[i])->y = LAYOUT[i][1] * cacheHeight;
            addChild(*others[i]);
        }
    }
    xVelocity = dx;
    yVelocity = dy;
    parallaxX = parallaxX_;
    parallaxY = parallaxY_;
    scrolling = dx != 0 || dy != 0;
    parallax = parallaxX != 0 || parallaxY != 0;
    backgroundID = backgroundID_;
}

ScrollingBitmap::BitmapPtr ScrollingBitmap::copy(int number) const {
    const BitmapPtr* all[9] = {&image1, &image2, &image3, &image4, &image5, &image6, &image7, &image8, &image9};
    return number >= 1 && number <= 9 ? *all[number - 1] : nullptr;
}

// The position is set afresh on each call and not accumulated; only xP and yP carry over between
// steps.
void ScrollingBitmap::update(double x, double y, double) {
    bool moved = false;
    if (parallax) {
        xPos = std::trunc(parallaxX * x);
        yPos = std::trunc(parallaxY * y);
        moved = true;
    } else if (running) {
        xPos = 0;
        yPos = 0;
    } else {
        xPos = xP;
        yPos = yP;
    }
    if (scrolling && running) {
        // Velocities count tenths of a scaled pixel per step: at velocity 5 and scale 1, xP grows
        // by 0.5.
        xP += xVelocity / 10 * Engine::SCALE;
        yP += yVelocity / 10 * Engine::SCALE;
        if (repeats) {
            // Past one full copy size the scroll restarts at 0, which looks the same in a
            // repeating grid. With width 100, 100.5 becomes 0 but exactly 100 is kept.
            if (xP < -cacheWidth || xP > cacheWidth) xP = 0;
            if (yP < -cacheHeight || yP > cacheHeight) yP = 0;
        }
        // Fractions stay in xP, so slow scrolling is not lost: 0.5, 1.0, 1.5 and 2.0 show as 0, 1,
        // 1 and 2.
        xPos += std::floor(xP);
        yPos += std::floor(yP);
        curStep += 1;
        if (curStep >= 1) {
            // Starting from 0, curStep reaches 1 on each scrolling step and drops back to 0, so
            // the copies are placed every time.
            curStep -= std::floor(curStep);
            resetPositions();
            return;
        }
    }
    if (moved) resetPositions();
}

void ScrollingBitmap::resetPositions() {
    // Read again because the bitmaps can be exchanged by name for ones of another size.
    cacheWidth = image1->width();
    cacheHeight = image1->height();
    if (repeats) {
        // fmod keeps the sign: -250 with width 100 becomes -50, and the middle row then starts at
        // -150, -50 and 50. The size test avoids fmod by zero, which would give NaN.
        if (cacheWidth > 0 && xPos < -cacheWidth) xPos = std::fmod(xPos, cacheWidth);
        if (cacheHeight > 0 && yPos < -cacheHeight) yPos = std::fmod(yPos, cacheHeight);
    }
    image1->x = xPos;
    image1->y = yPos;
    // Copies 2 to 9 were not created for a single image, so the loop below would dereference null.
    if (!repeats) return;
    for (int i = 0; i < 8; ++i) {
        BitmapPtr b = copy(i + 2);
        b->x = xPos + LAYOUT[i][0] * cacheWidth;
        b->y = yPos + LAYOUT[i][1] * cacheHeight;
    }
}

void ScrollingBitmap::describe(rt::ClassBuilder<ScrollingBitmap>& c) {
    c.name("com.brevant.models.scene.ScrollingBitmap");
    for (int n = 1; n <= 9; ++n) {
        std::string field = "image" + std::to_string(n);
        // The background layer swaps the copies' images through these.
        c.property(
            field, [n](ScrollingBitmap& s) { return s.copy(n) ? rt::toDynamic(s.copy(n)->bitmapData) : rt::Dynamic(); },
            [n](ScrollingBitmap& s, const rt::Dynamic& v) {
                if (auto b = s.copy(n)) b->bitmapData = v.objectAs<platform::media::BitmapData>();
            });
    }
    c.field("speed", &ScrollingBitmap::speed)
        .field("curStep", &ScrollingBitmap::curStep)
        .field("running", &ScrollingBitmap::running)
        .field("parallax", &ScrollingBitmap::parallax)
        .field("scrolling", &ScrollingBitmap::scrolling)
        .field("cacheWidth", &ScrollingBitmap::cacheWidth)
        .field("cacheHeight", &ScrollingBitmap::cacheHeight)
        .field("xP", &ScrollingBitmap::xP)
        .field("yP", &ScrollingBitmap::yP)
        .field("xPos", &ScrollingBitmap::xPos)
        .field("yPos", &ScrollingBitmap::yPos)
        .field("xVelocity", &ScrollingBitmap::xVelocity)
        .field("yVelocity", &ScrollingBitmap::yVelocity)
        .field("parallaxX", &ScrollingBitmap::parallaxX)
        .field("parallaxY", &ScrollingBitmap::parallaxY)
        .field("backgroundID", &ScrollingBitmap::backgroundID)
        .field("repeats", &ScrollingBitmap::repeats)
        .method("update", &ScrollingBitmap::update)
        .method("resetPositions", &ScrollingBitmap::resetPositions)
        .method("start", &ScrollingBitmap::start)
        .method("stop", &ScrollingBitmap::stop);
}

}  // namespace com::brevant::models::scene
