#pragma once
#include "runtime/Object.h"
#include <cstdint>
#include <vector>
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/PhContactImpulse.h"
#include "physics/dynamics/PhTimeStep.h"
#include "runtime/Dynamic.h"

namespace physics::dynamics {

class PhBody;
class PhContactListener;
class PhContactManager;
namespace contacts {
class PhContact;
class PhContactSolver;
class PhContactConstraint;
} // namespace contacts
namespace joints {
class PhJoint;
}

// Solves one group of bodies linked by touching contacts and joints. One island serves every
// group of every step; its arrays only grow.
class PhIsland : public rt::Object {
public:
    static PhContactImpulse s_impulse;

    rt::Dynamic m_allocator;
    PhContactListener* m_listener = nullptr;
    contacts::PhContactSolver* m_contactSolver = nullptr;
    std::vector<PhBody*> m_bodies;
    std::vector<contacts::PhContact*> m_contacts;
    std::vector<joints::PhJoint*> m_joints;
    int32_t m_bodyCount = 0;
    int32_t m_jointCount = 0;
    int32_t m_contactCount = 0;
    int32_t m_bodyCapacity = 0;
    int32_t m_contactCapacity = 0;
    int32_t m_jointCapacity = 0;

    // The object this one lives inside: by-name handles to it and its members keep that owner alive.
    const rt::Object* m_owner = nullptr;
    // What the island was given by name (a listener, a solver), held while it keeps plain pointers
    // to them; the world's own step gives it only what the world holds.
    rt::Ref<rt::Object> m_heldListener;
    rt::Ref<contacts::PhContactSolver> m_heldSolver;
    // The bodies, contacts and joints added by name, held until the lists are cleared.
    std::vector<rt::Ref<rt::Object>> m_heldLinks;
    // Set by the world's step after initialize: report tells the listener its contact manager has
    // at each call (one a listener set is heard at once), never a pointer kept from before.
    PhContactManager* m_listenerSource = nullptr;

    void initialize(int32_t bodyCapacity, int32_t contactCapacity, int32_t jointCapacity,
                    const rt::Dynamic& allocator, PhContactListener* listener,
                    contacts::PhContactSolver* contactSolver);
    void clear();
    void solve(const PhTimeStep& step, const common::math::PhVec2& gravity, bool allowSleep);
    void solveTOI(const PhTimeStep& subStep);
    void report(const std::vector<contacts::PhContactConstraint>& constraints);
    void addBody(PhBody* body);
    void addContact(contacts::PhContact* contact);
    void addJoint(joints::PhJoint* joint);

private:
    void integratePositions(const PhTimeStep& step);
    bool solveJointPositions();
};

} // namespace physics::dynamics
