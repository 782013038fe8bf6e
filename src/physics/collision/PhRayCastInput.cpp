/*
 * Registers the ray cast input for use by name, with a factory that takes the start point, the
 * second point and an optional fraction in that order. With the default of 1, the ray covers the
 * stretch from p1 to p2.
 */
#include "physics/collision/PhRayCastInput.h"

#include "physics/common/math/PhBoxArgs.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void PhRayCastInput::describe(rt::ClassBuilder<PhRayCastInput>& c) {
    namespace ba = common::math::boxargs;
    using common::math::PhVec2;
    using T = PhRayCastInput;
    c.name("physics.collision.PhRayCastInput")
        // The points given are copied; a missing fraction is 1.
        .factory([](const rt::Args& a) {
            return std::make_shared<T>(ba::value<PhVec2>(a, 0), ba::value<PhVec2>(a, 1),
                                       ba::present(a, 2) ? ba::number(a, 2) : 1.0);
        })
        .field("p1", &T::p1)
        .field("p2", &T::p2)
        .field("maxFraction", &T::maxFraction);
}

} // namespace physics::collision
