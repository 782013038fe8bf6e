/*
 * Turns fractional colour components into integers as they are set, and packs the three into one
 * integer on request.
 */
#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace physics::common {

// A debug-drawing colour: components given in 0..1, stored as integers in 0..255.
class PhColor : public rt::Object {
public:
    int32_t _r = 0;
    int32_t _g = 0;
    int32_t _b = 0;

    PhColor() = default;
    PhColor(double r, double g, double b) { set(r, g, b); }

    void set(double r, double g, double b);
    // Returns the stored integer, not the argument: 0.5 * 255 = 127.5 is cut to 127.
    double set_r(double value);
    double set_g(double value);
    double set_b(double value);
    // 0xRRGGBB.
    int32_t get_color() const { return (_r << 16) | (_g << 8) | _b; }

    static void describe(rt::ClassBuilder<PhColor>& c);

private:
    static int32_t toComponent(double value);
};

} // namespace physics::common
