#pragma once

namespace scripts {

// Headings and rotations in degrees brought back by one turn where they pass a
// bound. The rules differ on purpose in where their bounds lie and whether a
// bound itself counts, so each caller names its own.
class Angles {
public:
    static constexpr double TURN = 360;

    // a − 360 when a > hi, else a.
    static double wrapOnceAbove(double a, double hi);
    // a + 360 when a < lo, else a.
    static double wrapOnceBelow(double a, double lo);
    // a − 360 when a > hi, else a + 360 when a < lo, else a: one turn at most.
    static double wrapOnceOutside(double a, double lo, double hi);
    // a − 360 when a ≥ hi, else a + 360 when a ≤ lo, else a: the bounds themselves wrap.
    static double wrapOnceAtOrOutside(double a, double lo, double hi);
    // 0 when a lies beyond −limit or limit, else a: no wrap at all.
    static double zeroBeyond(double a, double limit);
    // hi when a < lo, lo when a > hi, else a: past one end it snaps to the other.
    static double snapAcross(double a, double lo, double hi);
};

}  // namespace scripts
