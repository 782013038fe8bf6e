#pragma once

#include "runtime/Object.h"

namespace com::brevant::utils {

// Rounding and clamping shared by the colour classes.
class Mathematics : public rt::Object {
public:
    // Half away from zero: 2.5 gives 3, -2.5 gives -3; NaN gives 0.
    static int round(double x);
    // min below min, else max above max, else the value (bounds are not ordered first).
    static int clamp(int value, int min, int max);
    static double fclamp(double value, double min, double max);

    static void describe(rt::ClassBuilder<Mathematics>& c);
};

}  // namespace com::brevant::utils
