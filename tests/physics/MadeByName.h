#pragma once

#include <gtest/gtest.h>

#include "physics/common/math/PhVec2.h"
#include "runtime/Class.h"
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

// A body of the type named by one of PhBody's statics, made by name at a place in a world.
inline rt::Ref<rt::Object> body(const rt::Ref<rt::Object>& world, const char* type, double x, double y) {
    auto def = make("physics.dynamics.PhBodyDef");
    rt::setField(def, "type", rt::getStatic(*rt::findClass("physics.dynamics.PhBody"), type));
    rt::setField(def, "position", vec(x, y));
    return rt::callMethod(world, "createBody", {def}).object();
}

inline rt::Ref<rt::Object> boxShape(double hx, double hy) {
    auto shape = make("physics.collision.shapes.PhPolygonShape");
    rt::callMethod(shape, "setAsBox", {hx, hy});
    return shape;
}

// A fixture of the shape, density 1, on a body made by name.
inline void fixture(const rt::Ref<rt::Object>& b, const rt::Ref<rt::Object>& shape) {
    auto def = make("physics.dynamics.PhFixtureDef");
    rt::setField(def, "shape", shape);
    rt::setField(def, "density", 1.0);
    rt::callMethod(b, "createFixture", {def});
}

} // namespace wgtest
