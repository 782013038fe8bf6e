/*
 * Pure functions that compare an angle with the caller's bounds and correct it at most once, so
 * the wraps leave a far input out of range: 800 above 360 gives 440.
 */
#include "scripts/movement/Angles.h"

namespace scripts {

double Angles::wrapOnceAbove(double a, double hi) { return a > hi ? a - TURN : a; }

double Angles::wrapOnceBelow(double a, double lo) { return a < lo ? a + TURN : a; }

double Angles::wrapOnceOutside(double a, double lo, double hi) {
    if (a > hi) return a - TURN;
    if (a < lo) return a + TURN;
    return a;
}

double Angles::wrapOnceAtOrOutside(double a, double lo, double hi) {
    // Returning here matters: with bounds of -180 and 180, 180 becomes -180, which the next test
    // would turn back.
    if (a >= hi) return a - TURN;
    if (a <= lo) return a + TURN;
    return a;
}

double Angles::zeroBeyond(double a, double limit) { return a > limit || a < -limit ? 0 : a; }

double Angles::snapAcross(double a, double lo, double hi) {
    if (a < lo) return hi;
    if (a > hi) return lo;
    return a;
}

}  // namespace scripts
