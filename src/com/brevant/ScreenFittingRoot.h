#pragma once

namespace com::brevant {

// What the engine asks of the game's root display object, which is not a
// runtime object and so cannot be asked by name: to fit the screen again when
// the game returns to full screen.
class ScreenFittingRoot {
public:
    virtual ~ScreenFittingRoot() = default;
    virtual void fitFullScreen() = 0;
};

}  // namespace com::brevant
