#pragma once

#include <memory>

#include "physics/dynamics/PhContactFilter.h"
#include "runtime/Object.h"

namespace com::brevant {

// The group rule of the physics filter, with the game's collision table deciding ordinary pairs.
class EngineContactFilter : public rt::Object, public physics::dynamics::PhContactFilter {
public:
    static void describe(rt::ClassBuilder<EngineContactFilter>& c);

    // The filter the engine gives every world it makes.
    static const std::shared_ptr<EngineContactFilter>& ph_defaultFilter();

    bool shouldCollide(physics::dynamics::PhFixture* fixtureA, physics::dynamics::PhFixture* fixtureB) override;
};

}  // namespace com::brevant
