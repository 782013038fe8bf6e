#pragma once
#include "runtime/Object.h"
#include <cstdint>
#include <vector>
#include "physics/dynamics/PhTimeStep.h"
#include "physics/collision/PhWorldManifold.h"
#include "physics/dynamics/contacts/PhContactConstraint.h"
#include "physics/dynamics/contacts/PhPositionSolverManifold.h"
#include "runtime/Dynamic.h"

namespace physics::dynamics {
class PhBody;
}

namespace physics::dynamics::contacts {

class PhContact;

// Sequential impulses over the touching contacts of one island, with a block solver for
// two-point manifolds. The constraint array only grows, so a steady scene allocates nothing.
class PhContactSolver : public rt::Object {
public:
    // The world's own solver is a member of the world.
    static constexpr bool livesInPlace = true;
    // Scratch records shared by every solver; their contents last until the next call.
    static collision::PhWorldManifold s_worldManifold;
    static PhPositionSolverManifold s_psm;

    PhTimeStep m_step;
    rt::Dynamic m_allocator;
    std::vector<PhContactConstraint> m_constraints;
    int32_t m_constraintCount = 0;

    // The object this one lives inside: by-name handles to it and its members keep that owner alive.
    const rt::Object* m_owner = nullptr;
    // The contacts and bodies the constraints were made from by name, held until the next
    // initialize; the world's own solve holds nothing.
    std::vector<rt::Ref<rt::Object>> m_heldLinks;

    void initialize(const PhTimeStep& step, const std::vector<PhContact*>& contacts, int32_t count,
                    const rt::Dynamic& allocator);
    void initVelocityConstraints(const PhTimeStep& step);
    void solveVelocityConstraints();
    void finalizeVelocityConstraints();
    // True when the deepest penetration is within 1.5 slops.
    bool solvePositionConstraints(double baumgarte);

private:
    // The velocities of the constraints' bodies side by side while the velocity iterations run:
    // the sequential updates stay in a few cache lines instead of chasing every body.
    struct Velocity {
        common::math::PhVec2 v;
        double w = 0;
    };
    std::vector<PhBody*> m_bodies;
    std::vector<Velocity> m_velocities;

    int32_t solverIndex(PhBody* body);
};

} // namespace physics::dynamics::contacts
