#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include "physics/common/math/PhVec2.h"
#include "physics/dynamics/joints/PhJointEdge.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace rt {
class Class;
}

namespace physics::dynamics {
class PhBody;
class PhTimeStep;
} // namespace physics::dynamics

namespace physics::dynamics::joints {

class PhJointDef;

// A constraint between two bodies. Made only by PhWorld::createJoint; the island drives it
// through the four solver operations each step.
class PhJoint : public rt::Object {
public:
    static constexpr int32_t e_unknownJoint = 0;
    static constexpr int32_t e_revoluteJoint = 1;
    static constexpr int32_t e_prismaticJoint = 2;
    static constexpr int32_t e_distanceJoint = 3;
    static constexpr int32_t e_pulleyJoint = 4;
    static constexpr int32_t e_mouseJoint = 5;
    static constexpr int32_t e_gearJoint = 6;
    static constexpr int32_t e_lineJoint = 7;
    static constexpr int32_t e_weldJoint = 8;
    static constexpr int32_t e_frictionJoint = 9;

    static constexpr int32_t e_inactiveLimit = 0;
    static constexpr int32_t e_atLowerLimit = 1;
    static constexpr int32_t e_atUpperLimit = 2;
    static constexpr int32_t e_equalLimits = 3;

    int32_t m_type = e_unknownJoint;
    PhJoint* m_prev = nullptr;
    PhJoint* m_next = nullptr;
    PhJointEdge m_edgeA;
    PhJointEdge m_edgeB;
    PhBody* m_bodyA = nullptr;
    PhBody* m_bodyB = nullptr;
    bool m_islandFlag = false;
    bool m_collideConnected = false;
    rt::Dynamic m_userData;
    common::math::PhVec2 m_localCenterA;
    common::math::PhVec2 m_localCenterB;
    double m_invMassA = 0, m_invMassB = 0;
    double m_invIA = 0, m_invIB = 0;
    int32_t ID = 0;
    // Position in the world's store of live joints.
    int32_t m_storeIndex = -1;
    // The bodies of a joint made by name outside a world, held while it links them: no world keeps
    // them for it. A world's joints hold nothing; the world cuts their links itself.
    rt::Ref<PhBody> m_heldBodyA;
    rt::Ref<PhBody> m_heldBodyB;

    PhJoint() = default;
    // Fails with "Assertion Failed" when both bodies are the same object (or both null).
    explicit PhJoint(const PhJointDef& def);

    int32_t getType() const { return m_type; }
    // Empty in the base; a kind gives the world position of its anchor.
    virtual std::optional<common::math::PhVec2> getAnchorA() const { return std::nullopt; }
    virtual std::optional<common::math::PhVec2> getAnchorB() const { return std::nullopt; }
    virtual std::optional<common::math::PhVec2> getReactionForce(double) const { return std::nullopt; }
    virtual double getReactionTorque(double) const { return 0; }
    PhBody* getBodyA() const { return m_bodyA; }
    PhBody* getBodyB() const { return m_bodyB; }
    PhJoint* getNext() const { return m_next; }
    const rt::Dynamic& getUserData() const { return m_userData; }
    void setUserData(const rt::Dynamic& data) { m_userData = data; }
    bool isActive() const;
    virtual void initVelocityConstraints(const PhTimeStep&) {}
    virtual void solveVelocityConstraints(const PhTimeStep&) {}
    virtual void finalizeVelocityConstraints() {}
    virtual bool solvePositionConstraints(double) { return false; }

    // Lifetime by name: a joint keeps plain pointers to its bodies (the step follows them), and a
    // joint held by name may outlive them. A by-name call that follows a body first asks the table
    // of live objects; with a body gone it fails naming the class and member instead of reading
    // freed memory. Inside the step no check is made: the world destroys a body's joints with it.
    //
    // Whether every link this joint's own code follows is set and alive.
    virtual bool linksLive() const;
    // Both bodies, held for as long as the caller follows them.
    using HeldBodies = std::array<rt::Ref<PhBody>, 2>;
    // Fails with "<Class>.<member>: the joint has no bodies" unless linksLive(); the bodies held.
    HeldBodies requireLinks(const char* member) const;
    // The body at p, held, if it is alive and a body; null otherwise. p is never followed first.
    static rt::Ref<PhBody> liveBody(const PhBody* p);
    // Holds the bodies the joint links (those alive, and bodies), for a joint made by name.
    void holdBodies();

    // A joint of the definition's kind; null for a kind that has no joint class.
    static rt::Ref<PhJoint> create(const PhJointDef& def, const rt::Dynamic& allocator);
    static void destroy(PhJoint*, const rt::Dynamic&) {}

    // The anchor's offset from the body's centre of mass, in world axes.
    static common::math::PhVec2 leverArm(const PhBody& b, const common::math::PhVec2& localAnchor);
    // Applies the point impulse P at the lever arms and the angular impulse z to both bodies' velocities.
    static void applyPointImpulse(PhBody& a, PhBody& b, const common::math::PhVec2& rA,
                                  const common::math::PhVec2& rB, const common::math::PhVec2& P, double z);

    static void describe(rt::ClassBuilder<PhJoint>& c);

protected:
    // Makes each named method of cls (its own or a base's) check the links before it runs by name.
    static void needLinks(rt::Class& cls, std::initializer_list<const char*> members);
    // The same for the members nearly every kind follows its bodies in: both anchors and the solver steps.
    static void needBodyLinks(rt::Class& cls);
};

} // namespace physics::dynamics::joints
