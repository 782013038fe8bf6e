/*
 * Declares a transition that works on two display objects handed to it, holding three screen-size
 * bitmaps and one matrix per scene. The matrices are tweened and draw reads them, so they link the
 * animation to the picture.
 */
#pragma once

#include <memory>
#include <string>

#include "com/brevant/graphics/transitions/Transition.h"
#include "platform/geom/Matrix.h"

namespace platform::display {
class DisplayObject;
class Graphics;
}  // namespace platform::display
namespace platform::media {
class BitmapData;
}

namespace com::brevant::graphics::transitions {

// Slides the old scene's last frame off the screen while the live new scene
// slides in behind it, in one of four directions.
class SlideTransition : public Transition {
public:
    using DisplayPtr = std::shared_ptr<platform::display::DisplayObject>;
    using Image = std::shared_ptr<platform::media::BitmapData>;

    static void describe(rt::ClassBuilder<SlideTransition>& c);

    static const std::string SLIDE_UP;
    static const std::string SLIDE_DOWN;
    static const std::string SLIDE_LEFT;
    static const std::string SLIDE_RIGHT;

    SlideTransition(DisplayPtr sceneSpr, DisplayPtr sceneCol, double duration, const std::string& direction);

    void start() override;
    void draw(const rt::Dynamic&) override;
    void cleanup() override;

    DisplayPtr sceneSpr;
    DisplayPtr sceneCol;
    Image oldBitmap;
    Image newBitmap;
    Image drawBitmap;
    std::shared_ptr<platform::display::Graphics> graphics;
    // Starts as the default matrix and is tweened to (tx, ty).
    platform::geom::Matrix oldSceneMatrix;
    // Starts one screen away and is tweened to (0, 0).
    platform::geom::Matrix newSceneMatrix;
    double tx = 0;
    double ty = 0;
    std::shared_ptr<platform::display::Shape> rect;

private:
    void tweenMatrix(platform::geom::Matrix& m, double toX, double toY);
    // This and drawScene hide the base's static functions of the same names; calls inside this
    // class reach these.
    Image screenBitmap() const;
    void drawScene(platform::media::BitmapData& into) const;
};

}  // namespace com::brevant::graphics::transitions
