/*
 * Rounds and clamps numbers without any state, and binds the functions for scripts.
 */
#include "com/brevant/utils/Mathematics.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant::utils {

int Mathematics::round(double x) {
    if (x > 0) return rt::intPart(x + 0.5);
    if (x < 0) return rt::intPart(x - 0.5);
    // Zero and NaN end here, since both comparisons fail for them.
    return 0;
}

int Mathematics::clamp(int value, int min, int max) {
    // The lower bound wins when the bounds cross: 3 with min 5 and max 1 gives 5.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

double Mathematics::fclamp(double value, double min, double max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

void Mathematics::describe(rt::ClassBuilder<Mathematics>& c) {
    c.name("com.brevant.utils.Mathematics")
        .staticMethod("round", &Mathematics::round)
        .staticMethod("clamp", &Mathematics::clamp)
        .staticMethod("fclamp", &Mathematics::fclamp);
}

}  // namespace com::brevant::utils
