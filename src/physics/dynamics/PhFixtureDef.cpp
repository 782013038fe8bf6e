/*
 * Makes a fixture definition reachable by name, so its fields can be filled in before a fixture is
 * created from it.
 */
#include "physics/dynamics/PhFixtureDef.h"

#include "runtime/ClassBuilder.h"

namespace physics::dynamics {

void PhFixtureDef::describe(rt::ClassBuilder<PhFixtureDef>& c) {
    c.name("physics.dynamics.PhFixtureDef")
        .field("shape", &PhFixtureDef::shape)
        .field("userData", &PhFixtureDef::userData)
        .field("friction", &PhFixtureDef::friction)
        .field("restitution", &PhFixtureDef::restitution)
        .field("density", &PhFixtureDef::density)
        .field("isSensor", &PhFixtureDef::isSensor)
        // The definition owns its filter: reading gives a copy, writing copies the values in.
        .property(
            "filter", [](PhFixtureDef& d) { return rt::Dynamic(d.filter.copy()); },
            [](PhFixtureDef& d, const rt::Dynamic& v) {
                // When the value holds no filter, nothing is copied and the definition keeps the
                // filter values it had.
                if (auto f = v.objectAs<PhFilterData>()) d.filter = *f;
            })
        .field("groupID", &PhFixtureDef::groupID);
}

} // namespace physics::dynamics
