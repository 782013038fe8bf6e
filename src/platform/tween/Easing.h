#pragma once

#include <string_view>

namespace platform::tween {

// An easing maps the elapsed fraction of a tween (0 to 1) to the fraction of
// the way from the start value to the end value.
using EasingFunction = double (*)(double);

// The standard easing equations. Every one gives 0 at 0 and 1 at 1; back and
// elastic overshoot in between.
class Easing {
public:
    static double linear(double k);

    static double quadIn(double k);
    static double quadOut(double k);
    static double quadInOut(double k);
    static double cubicIn(double k);
    static double cubicOut(double k);
    static double cubicInOut(double k);
    static double quartIn(double k);
    static double quartOut(double k);
    static double quartInOut(double k);
    static double quintIn(double k);
    static double quintOut(double k);
    static double quintInOut(double k);
    static double sineIn(double k);
    static double sineOut(double k);
    static double sineInOut(double k);
    static double expoIn(double k);
    static double expoOut(double k);
    static double expoInOut(double k);
    static double elasticIn(double k);
    static double elasticOut(double k);
    static double elasticInOut(double k);
    static double backIn(double k);
    static double backOut(double k);
    static double backInOut(double k);

    // "linear", or a family and a kind such as "quadIn", "backInOut"; null when unknown.
    static EasingFunction byName(std::string_view name);
};

}  // namespace platform::tween
