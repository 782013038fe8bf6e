#pragma once

#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "runtime/Object.h"

namespace platform::media {
class BitmapData;
}

namespace com::brevant::graphics {

// An image instance: a container showing one bitmap, with a movable origin
// (the point of the bitmap that sits at the container's position) and a
// position measured from it. Scripts attach it to an actor, the HUD or a layer.
class BitmapWrapper : public platform::display::Sprite {
public:
    static void describe(rt::ClassBuilder<BitmapWrapper>& c);

    // The one way to make a wrapper: it is on the display list and reachable by name.
    static std::shared_ptr<BitmapWrapper> create(const std::shared_ptr<platform::display::Bitmap>& img);
    static std::shared_ptr<BitmapWrapper> fromImage(const std::shared_ptr<platform::media::BitmapData>& image);

    explicit BitmapWrapper(std::shared_ptr<platform::display::Bitmap> img);

    virtual double set_imgX(double value);
    virtual double get_imgX() const { return imgX; }
    virtual double set_imgY(double value);
    virtual double get_imgY() const { return imgY; }
    virtual bool set_smoothing(bool value);
    virtual bool get_smoothing() const;
    // Moves the origin without moving the picture on screen.
    virtual void setOrigin(double x, double y);

    std::shared_ptr<platform::display::Bitmap> img;
    double offsetX = 0;
    double offsetY = 0;
    double imgX = 0;
    double imgY = 0;
};

}  // namespace com::brevant::graphics
