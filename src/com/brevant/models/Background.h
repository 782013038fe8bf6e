#pragma once

namespace com::brevant::models {

// What every background resource can do: draw itself into a rectangle.
// The drawing itself comes with the layer code; the readers only build them.
class Background {
public:
    virtual ~Background() = default;
};

}  // namespace com::brevant::models
