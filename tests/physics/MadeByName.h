#pragma once

#include <gtest/gtest.h>

#include "physics/common/math/PhVec2.h"
#include "runtime/Reflect.h"
#include "runtime/ValueTraits.h"

// What the by-name physics tests make their worlds with: a vector value and an instance made
// by its dotted name (a class that is not registered fails the test), and a box on a body.
namespace wgtest {

inline rt::Dynamic vec(double x, double y) { return rt::toDynamic(physics::common::math::PhVec2(x, y)); }

inline rt::Ref<rt::Object> make(const char* className, const rt::Args& args = {}) {
    auto o = rt::createInstance(className, args);
    EXPECT_NE(o, nullptr) << className;
    return o;
}

// A box fixture of the given half sizes and density 1 on a body made by name.
inline void addBox(const rt::Ref<rt::Object>& body, double halfWidth, double halfHeight) {
    auto shape = make("physics.collision.shapes.PhPolygonShape");
    rt::callMethod(shape, "setAsBox", {halfWidth, halfHeight});
    auto fixtureDef = make("physics.dynamics.PhFixtureDef");
    rt::setField(fixtureDef, "shape", shape);
    rt::setField(fixtureDef, "density", 1.0);
    rt::callMethod(body, "createFixture", {fixtureDef});
}

} // namespace wgtest
