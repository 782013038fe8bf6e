#include "physics/common/PhColor.h"

#include <cmath>

#include "physics/common/math/PhMath.h"

namespace physics::common {

int32_t PhColor::toComponent(double value) {
    // NaN would pass the clamp; converting it to an integer is undefined, so it counts as 0.
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(math::PhMath::clamp(value, 0, 1) * 255);
}

void PhColor::set(double r, double g, double b) {
    _r = toComponent(r);
    _g = toComponent(g);
    _b = toComponent(b);
}

double PhColor::set_r(double value) {
    _r = toComponent(value);
    return _r;
}

double PhColor::set_g(double value) {
    _g = toComponent(value);
    return _g;
}

double PhColor::set_b(double value) {
    _b = toComponent(value);
    return _b;
}

} // namespace physics::common

#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace physics::common {

namespace {

// r, g and b are assigned only; the stored integers are read through _r, _g, _b and color.
rt::Dynamic writeOnly(PhColor&) { return rt::Dynamic(); }

} // namespace

void PhColor::describe(rt::ClassBuilder<PhColor>& c) {
    c.name("physics.common.PhColor")
        .factory([](const rt::Args& a) {
            auto n = [&a](size_t i) { return i < a.size() ? rt::toNumber(a[i]) : 0.0; };
            return std::make_shared<PhColor>(n(0), n(1), n(2));
        })
        .field("_r", &PhColor::_r)
        .field("_g", &PhColor::_g)
        .field("_b", &PhColor::_b)
        .property("r", writeOnly, [](PhColor& p, const rt::Dynamic& v) { p.set_r(rt::toNumber(v)); })
        .property("g", writeOnly, [](PhColor& p, const rt::Dynamic& v) { p.set_g(rt::toNumber(v)); })
        .property("b", writeOnly, [](PhColor& p, const rt::Dynamic& v) { p.set_b(rt::toNumber(v)); })
        .property("color", [](PhColor& p) { return rt::Dynamic(p.get_color()); })
        .method("set", &PhColor::set)
        .method("set_r", &PhColor::set_r)
        .method("set_g", &PhColor::set_g)
        .method("set_b", &PhColor::set_b)
        .method("get_color", &PhColor::get_color);
}

} // namespace physics::common
