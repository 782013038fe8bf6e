/*
 * Adds a horizontal and a vertical velocity to an image background and exposes them by name;
 * loading and tiling are inherited unchanged.
 */
#include "com/brevant/models/background/ScrollingBackground.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant::models::background {

// The base constructor may already load the graphics before the velocities are set, so loading
// must not depend on them.
ScrollingBackground::ScrollingBackground(int ID_, int atlasID_, std::string name_, std::vector<int> durations_,
                                         double parallaxX_, double parallaxY_, bool repeats_, double xVelocity_,
                                         double yVelocity_)
    : ImageBackground(ID_, atlasID_, std::move(name_), std::move(durations_), parallaxX_, parallaxY_, repeats_),
      xVelocity(xVelocity_), yVelocity(yVelocity_) {}

void ScrollingBackground::describe(rt::ClassBuilder<ScrollingBackground>& c) {
    c.name("com.brevant.models.background.ScrollingBackground")
        .base<ImageBackground>()
        .field("xVelocity", &ScrollingBackground::xVelocity)
        .field("yVelocity", &ScrollingBackground::yVelocity);
}

}  // namespace com::brevant::models::background
