#pragma once
#include "physics/collision/PhManifold.h"

namespace physics::dynamics {

class PhContactImpulse;
namespace contacts {
class PhContact;
}

// Hears contacts begin and end, and sees them before and after they are solved. The base does
// nothing; a listener overrides what it needs. Calls made inside a step see the world locked.
class PhContactListener {
public:
    virtual ~PhContactListener() = default;
    virtual void beginContact(contacts::PhContact*) {}
    virtual void endContact(contacts::PhContact*) {}
    virtual void preSolve(contacts::PhContact*, const collision::PhManifold&) {}
    virtual void postSolve(contacts::PhContact*, const PhContactImpulse&) {}

    // The shared listener every new contact manager starts with.
    static PhContactListener ph_defaultListener;
};

} // namespace physics::dynamics
