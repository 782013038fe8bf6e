#pragma once

#include "runtime/Object.h"

#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"

namespace platform::media {
class BitmapData;
}

namespace com::brevant::models::scene {

// One image shown so that it moves without gaps: following the camera by
// parallax factors, scrolling by itself, or both. A repeating one lays nine
// copies out as a 3 x 3 grid around its offset.
class ScrollingBitmap : public platform::display::Sprite {
public:
    static void describe(rt::ClassBuilder<ScrollingBitmap>& c);

    using BitmapPtr = std::shared_ptr<platform::display::Bitmap>;

    static std::shared_ptr<ScrollingBitmap> create(const std::shared_ptr<platform::media::BitmapData>& image,
                                                   double dx, double dy, double parallaxX = 0,
                                                   double parallaxY = 0, int backgroundID = 0, bool repeats = true);
    ScrollingBitmap(const std::shared_ptr<platform::media::BitmapData>& image, double dx, double dy,
                    double parallaxX = 0, double parallaxY = 0, int backgroundID = 0, bool repeats = true);

    // Once per fixed step with the camera offset; elapsedTime is not used.
    virtual void update(double x, double y, double elapsedTime);
    virtual void resetPositions();
    virtual void start() { running = true; }
    virtual void stop() { running = false; }

    // image1 .. image9 by number; null outside 1..9 or for a missing copy.
    BitmapPtr copy(int number) const;

    BitmapPtr image1, image2, image3, image4, image5, image6, image7, image8, image9;
    double speed = 0;
    double curStep = 0;
    bool running = true;
    bool parallax = false;
    bool scrolling = false;
    double cacheWidth = 0;
    double cacheHeight = 0;
    double xP = 0;
    double yP = 0;
    double xPos = 0;
    double yPos = 0;
    double xVelocity = 0;
    double yVelocity = 0;
    double parallaxX = 0;
    double parallaxY = 0;
    int backgroundID = 0;
    bool repeats = true;
};

}  // namespace com::brevant::models::scene
