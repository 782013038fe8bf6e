#pragma once

#include <functional>
#include <vector>

#include "platform/tween/Easing.h"
#include "platform/tween/TweenProperty.h"

namespace platform::tween {

// Everything a tween is started with. Times are in seconds.
struct TweenSpec {
    // Identity of the tweened object: overwriting, stopping and pausing go by it.
    const void* target = nullptr;
    double duration = 1;
    std::vector<TweenProperty> properties{};
    // Null means linear.
    EasingFunction ease = nullptr;
    double delay = 0;
    // Take the named properties away from running tweens of the same target.
    bool overwrite = true;
    std::function<void()> onUpdate{};
    std::function<void()> onComplete{};
    // Extra runs after the first; -1 repeats forever.
    int repeat = 0;
    // Each repeat runs backwards from where the last one ended.
    bool reflect = false;
};

}  // namespace platform::tween
