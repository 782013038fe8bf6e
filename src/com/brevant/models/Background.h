#pragma once

namespace platform::display {
class Graphics;
}

namespace com::brevant::models {

// What every background resource can do: draw itself into a rectangle of a
// screen's size. No kind uses the camera offset; image kinds draw through their layer.
class Background {
public:
    virtual ~Background() = default;
    virtual void update() = 0;
    virtual void draw(platform::display::Graphics& g, int cameraX, int cameraY, int w, int h) = 0;
};

}  // namespace com::brevant::models
