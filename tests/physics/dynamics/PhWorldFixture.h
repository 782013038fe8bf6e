/*
 * Test base that gives each test its own world, since GoogleTest builds a new fixture object per
 * test, and builds scenes in it through raw pointers. Bodies come from the world and fixtures from
 * a body, so a scene is made body first, shape second, and then advanced in fixed steps. The
 * helpers drop the shared pointers they receive, so what they return is usable only while the
 * world or body still holds the object.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"

// A world with gravity -10 and sleeping on, plus helpers that make bodies in one line.
class PhWorldTestBase : public ::testing::Test {
protected:
    using PhVec2 = physics::common::math::PhVec2;
    using PhBody = physics::dynamics::PhBody;
    using PhFixture = physics::dynamics::PhFixture;
    using PhWorld = physics::dynamics::PhWorld;

    std::shared_ptr<PhWorld> world = std::make_shared<PhWorld>(PhVec2(0, -10), true);

    PhBody* body(int type, PhVec2 pos, double angle = 0) {
        physics::dynamics::PhBodyDef def;
        def.type = type;
        def.position = pos;
        def.angle = angle;
        auto b = world->createBody(def);
        return b.get();
    }
    // hx and hy are half extents: 0.5 and 0.5 give a box one unit wide and high.
    PhFixture* box(PhBody* b, double hx, double hy, double density = 1, double friction = 0.6) {
        physics::dynamics::PhFixtureDef fd;
        fd.shape = physics::collision::shapes::PhPolygonShape::asBox(hx, hy);
        fd.density = density;
        fd.friction = friction;
        return b->createFixture(fd).get();
    }
    PhFixture* circle(PhBody* b, double r, double density = 1) {
        physics::dynamics::PhFixtureDef fd;
        fd.shape = std::make_shared<physics::collision::shapes::PhCircleShape>(r);
        fd.density = density;
        return b->createFixture(fd).get();
    }
    PhFixture* edge(PhBody* b, PhVec2 v1, PhVec2 v2) {
        physics::dynamics::PhFixtureDef fd;
        fd.shape = std::make_shared<physics::collision::shapes::PhEdgeShape>(v1, v2);
        return b->createFixture(fd).get();
    }
    PhBody* ground() {
        PhBody* g = body(PhBody::ph_staticBody, PhVec2(0, 0));
        // Centred on the origin, the slab spans x from -50 to 50 and its top lies at y = 1, so a
        // box of half height 0.5 rests with its centre near y = 1.5.
        box(g, 50, 1, 0);
        return g;
    }
    void run(int steps, double dt = 1.0 / 60) {
        for (int i = 0; i < steps; ++i) {
            world->step(dt, 8, 3);
            // Forces are cleared after each step, so one applied before run() acts in the first
            // step only.
            world->clearForces();
        }
    }
};
