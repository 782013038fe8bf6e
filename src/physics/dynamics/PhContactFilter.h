#pragma once
#include <cstdint>
#include "runtime/Dynamic.h"

namespace physics::dynamics {

class PhFixture;

// Decides by collision groups whether two fixtures may collide. Group -1000 on a fixture means
// its body's group; -1 collides with nothing; -2 (regions) collides with everything but terrain
// (1). Any other pair collides here; the engine's filter narrows that by its collision table.
class PhContactFilter {
public:
    virtual ~PhContactFilter() = default;
    virtual bool shouldCollide(PhFixture* fixtureA, PhFixture* fixtureB);
    // True for null user data; otherwise the user data is a fixture and the pair rule applies.
    virtual bool rayCollide(const rt::Dynamic& userData, PhFixture* fixture);

    static PhContactFilter ph_defaultFilter;

protected:
    // Answers the cases that need no table; returns false from decided when the table must say.
    static bool groupRule(PhFixture* fixtureA, PhFixture* fixtureB, bool& decided);
    // A fixture's group, its body's when the fixture inherits it.
    static int32_t groupOf(const PhFixture* fixture);
};

} // namespace physics::dynamics
