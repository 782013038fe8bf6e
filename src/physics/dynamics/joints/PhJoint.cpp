/*
 * Carries what the joint kinds share: building from a definition, applying impulses to a pair of
 * bodies, and the by-name interface. create picks the concrete class from the definition's type,
 * and the base constructor then copies plain body pointers out of that definition. Because those
 * pointers can outlive the bodies, methods wrapped by needLinks pass through requireLinks, which
 * holds both bodies while the call runs. A joint created by name also keeps its bodies through
 * holdBodies. Direct C++ calls to the solver steps get no such check.
 */
#include "physics/dynamics/joints/PhJoint.h"

#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhLockedByName.h"
#include "physics/dynamics/PhTimeStep.h"
#include "physics/dynamics/joints/PhDistanceJoint.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhFrictionJoint.h"
#include "physics/dynamics/joints/PhFrictionJointDef.h"
#include "physics/dynamics/joints/PhGearJoint.h"
#include "physics/dynamics/joints/PhGearJointDef.h"
#include "physics/dynamics/joints/PhJointDef.h"
#include "physics/dynamics/joints/PhLineJoint.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhMouseJoint.h"
#include "physics/dynamics/joints/PhMouseJointDef.h"
#include "physics/dynamics/joints/PhPrismaticJoint.h"
#include "physics/dynamics/joints/PhPrismaticJointDef.h"
#include "physics/dynamics/joints/PhPulleyJoint.h"
#include "physics/dynamics/joints/PhPulleyJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "physics/dynamics/joints/PhWeldJoint.h"
#include "physics/dynamics/joints/PhWeldJointDef.h"
#include "runtime/ByNameError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/TextError.h"

namespace physics::dynamics::joints {

// The local centre is subtracted before rotating, so the arm turns about the centre of mass and
// the body's position plays no part. For anchor (3, 1) and centre (1, 1) the local arm is (2, 0);
// a quarter turn counter-clockwise makes it (0, 2).
common::math::PhVec2 PhJoint::leverArm(const PhBody& b, const common::math::PhVec2& localAnchor) {
    return common::math::PhMath::mulMV(b.m_xf.R, localAnchor - b.m_sweep.localCenter);
}

// Body a receives the impulse negated and b receives it as given, so swapping the bodies reverses
// the push. An inverse mass or inertia of zero leaves that velocity unchanged. With P = (4, 0), an
// inverse mass of 0.5 on a and 0.25 on b, a loses 2 in x and b gains 1.
void PhJoint::applyPointImpulse(PhBody& a, PhBody& b, const common::math::PhVec2& rA,
                                const common::math::PhVec2& rB, const common::math::PhVec2& P, double z) {
    using common::math::PhMath;
    a.m_linearVelocity.x -= a.m_invMass * P.x;
    a.m_linearVelocity.y -= a.m_invMass * P.y;
    // The torque of P about the centre and z are summed before scaling by the inverse inertia. For
    // rA = (0, 2), P = (4, 0) and z = 3 the sum is -8 + 3 = -5; an inverse inertia of 0.1 then
    // raises a's angular velocity by 0.5.
    a.m_angularVelocity -= a.m_invI * (PhMath::crossVV(rA, P) + z);
    b.m_linearVelocity.x += b.m_invMass * P.x;
    b.m_linearVelocity.y += b.m_invMass * P.y;
    b.m_angularVelocity += b.m_invI * (PhMath::crossVV(rB, P) + z);
}

PhJoint::PhJoint(const PhJointDef& def) {
    // Runs first, so two null bodies fail here as equal pointers, and the check below is left with
    // exactly one body missing.
    common::PhSettings::phAssert(def.bodyA.get() != def.bodyB.get());
    // A joint with one body would be linked into a list that does not exist.
    if (!def.bodyA || !def.bodyB) throw rt::TextError("PhJoint: the definition names only one body");
    m_type = def.type;
    // Plain pointers: the definition's references end with the definition, so something else must
    // keep the bodies alive while the joint is used.
    m_bodyA = def.bodyA.get();
    m_bodyB = def.bodyB.get();
    m_collideConnected = def.collideConnected;
    m_userData = def.userData;
}

// Both references are temporaries dropped at once, so true only says the bodies were alive at that
// moment. A caller that goes on to follow them needs its own hold, as requireLinks takes.
bool PhJoint::linksLive() const { return liveBody(m_bodyA) && liveBody(m_bodyB); }

// Replaces any earlier holds, so calling it again after the links change moves the holds to the
// new bodies.
void PhJoint::holdBodies() {
    m_heldBodyA = rt::lockAs<PhBody>(m_bodyA);
    m_heldBodyB = rt::lockAs<PhBody>(m_bodyB);
}

rt::Ref<PhBody> PhJoint::liveBody(const PhBody* p) {
    // Another object, of any class, may have been made where a freed body was.
    return rt::lockAs<PhBody>(p);
}

PhJoint::HeldBodies PhJoint::requireLinks(const char* member) const {
    // Taken before the test, so neither body can be freed between the check and the caller's use.
    HeldBodies held{liveBody(m_bodyA), liveBody(m_bodyB)};
    // linksLive is virtual: a kind with more links, such as the gear joint, has them checked here
    // too, though only the two bodies are returned as held.
    if (!held[0] || !held[1] || !linksLive()) {
        throw rt::TextError(rt::detail::memberName(getClass(), member) + ": the joint has no bodies");
    }
    return held;
}

// Must run after the methods are registered, since a name that is not found is skipped without an
// error. cls has to describe a PhJoint or a class derived from it, because the wrapper casts the
// object without a check.
void PhJoint::needLinks(rt::Class& cls, std::initializer_list<const char*> members) {
    for (const char* member : members) {
        const rt::MethodInfo* method = cls.findMethod(member);
        if (!method) continue;
        // Copied out so that the wrapper keeps the original call once addMethod installs an entry
        // under the same name.
        auto call = method->call;
        // The wrapper runs inside a step where the member it wraps does.
        cls.addMethod(rt::MethodInfo{member,
                                     [call, member](rt::Object& o, const rt::Args& a) {
                                         // Never read, but its lifetime matters: both bodies stay
                                         // referenced until the call returns, even if the call
                                         // drops other references to them.
                                         const HeldBodies held = static_cast<PhJoint&>(o).requireLinks(member);
                                         return call(o, a);
                                     },
                                     method->runsLocked});
    }
}

// The reaction force and torque are not in this list, so a kind that follows its bodies there must
// name them in its own needLinks call.
void PhJoint::needBodyLinks(rt::Class& cls) {
    needLinks(cls, {"getAnchorA", "getAnchorB", "initVelocityConstraints", "solveVelocityConstraints",
                    "solvePositionConstraints"});
}

namespace {

// Keeps a joint without an anchor or force apart from one whose value is (0, 0): the first comes
// back as null.
rt::Dynamic vectorOrNull(const std::optional<common::math::PhVec2>& v) {
    return v ? rt::toDynamic(*v) : rt::Dynamic();
}

// A step passed by name is read by its field names, so any object that carries them will do.
PhTimeStep stepByName(const rt::Args& a) {
    const rt::Dynamic s = a.empty() ? rt::Dynamic() : a[0];
    PhTimeStep step;
    step.dt = rt::toNumber(rt::getProperty(s, "dt"));
    step.inv_dt = rt::toNumber(rt::getProperty(s, "inv_dt"));
    step.dtRatio = rt::toNumber(rt::getProperty(s, "dtRatio"));
    step.velocityIterations = rt::toInt(rt::getProperty(s, "velocityIterations"));
    step.positionIterations = rt::toInt(rt::getProperty(s, "positionIterations"));
    step.warmStarting = rt::toFlag(rt::getProperty(s, "warmStarting"));
    return step;
}

// A missing argument counts as 0, so getReactionForce called by name without one runs with inv_dt
// = 0.
double numberAt(const rt::Args& a, size_t i) { return i < a.size() ? rt::toNumber(a[i]) : 0.0; }

// An edge lives inside its joint: by name it is shared with the joint. Its links are the bodies'
// joint lists, so a write by name is refused rather than copied in.
rt::Dynamic edgeOf(PhJoint& j, PhJointEdge& e) { return PhJointEdge::byName(&e, &j); }
[[noreturn]] void refuseEdgeWrite(const PhJoint& j, const char* field) {
    rt::readOnlyError(rt::detail::memberName(j.getClass(), field), rt::engineLinkReason);
}

} // namespace

// Raw methods serve where a value needs converting, such as an optional vector or a step read from
// properties. The solver calls go through the virtuals, so a derived joint's version runs. No link
// check is added at this level.
void PhJoint::describe(rt::ClassBuilder<PhJoint>& c) {
    c.name("physics.dynamics.joints.PhJoint")
        .owner([](PhJoint& j) { return byname::worldOfJoint(&j); })
        // The kind decides how the world reads the joint: it is the class's, not a script's.
        .property("m_type", [](PhJoint& j) { return rt::Dynamic(j.m_type); },
                  [](PhJoint& j, const rt::Dynamic&) {
                      rt::readOnlyError(rt::detail::memberName(j.getClass(), "m_type"), "a joint's kind is its class");
                  })
        .field("m_prev", &PhJoint::m_prev)
        .field("m_next", &PhJoint::m_next)
        .property("m_edgeA", [](PhJoint& j) { return edgeOf(j, j.m_edgeA); },
                  [](PhJoint& j, const rt::Dynamic&) { refuseEdgeWrite(j, "m_edgeA"); })
        .property("m_edgeB", [](PhJoint& j) { return edgeOf(j, j.m_edgeB); },
                  [](PhJoint& j, const rt::Dynamic&) { refuseEdgeWrite(j, "m_edgeB"); })
        .field("m_bodyA", &PhJoint::m_bodyA)
        .field("m_bodyB", &PhJoint::m_bodyB)
        .field("m_islandFlag", &PhJoint::m_islandFlag)
        .field("m_collideConnected", &PhJoint::m_collideConnected)
        .field("m_userData", &PhJoint::m_userData)
        .field("m_localCenterA", &PhJoint::m_localCenterA)
        .field("m_localCenterB", &PhJoint::m_localCenterB)
        .field("m_invMassA", &PhJoint::m_invMassA)
        .field("m_invMassB", &PhJoint::m_invMassB)
        .field("m_invIA", &PhJoint::m_invIA)
        .field("m_invIB", &PhJoint::m_invIB)
        .field("ID", &PhJoint::ID)
        .method("getType", &PhJoint::getType)
        .rawMethod("getAnchorA", [](PhJoint& j, const rt::Args&) { return vectorOrNull(j.getAnchorA()); })
        .rawMethod("getAnchorB", [](PhJoint& j, const rt::Args&) { return vectorOrNull(j.getAnchorB()); })
        .rawMethod("getReactionForce",
                   [](PhJoint& j, const rt::Args& a) { return vectorOrNull(j.getReactionForce(numberAt(a, 0))); })
        .method("getReactionTorque", &PhJoint::getReactionTorque)
        .method("getBodyA", &PhJoint::getBodyA)
        .method("getBodyB", &PhJoint::getBodyB)
        .method("getNext", &PhJoint::getNext)
        .method("getUserData", &PhJoint::getUserData)
        .method("setUserData", &PhJoint::setUserData)
        // Bodies that are gone are not active.
        .rawMethod("isActive",
                   [](PhJoint& j, const rt::Args&) {
                       // The bodies are held before isActive follows the plain pointers, and the
                       // && skips that call when either is gone. The answer is then false, not the
                       // error requireLinks would raise.
                       const HeldBodies held{liveBody(j.m_bodyA), liveBody(j.m_bodyB)};
                       return rt::Dynamic(held[0] && held[1] && j.isActive());
                   })
        .rawMethod("initVelocityConstraints",
                   [](PhJoint& j, const rt::Args& a) {
                       // The step is a temporary that ends with this statement, so an override
                       // must not keep a reference to it.
                       j.initVelocityConstraints(stepByName(a));
                       return rt::Dynamic();
                   })
        .rawMethod("solveVelocityConstraints",
                   [](PhJoint& j, const rt::Args& a) {
                       j.solveVelocityConstraints(stepByName(a));
                       return rt::Dynamic();
                   })
        .method("finalizeVelocityConstraints", &PhJoint::finalizeVelocityConstraints)
        .method("solvePositionConstraints", &PhJoint::solvePositionConstraints)
        .staticField("e_unknownJoint", &PhJoint::e_unknownJoint)
        .staticField("e_revoluteJoint", &PhJoint::e_revoluteJoint)
        .staticField("e_prismaticJoint", &PhJoint::e_prismaticJoint)
        .staticField("e_distanceJoint", &PhJoint::e_distanceJoint)
        .staticField("e_pulleyJoint", &PhJoint::e_pulleyJoint)
        .staticField("e_mouseJoint", &PhJoint::e_mouseJoint)
        .staticField("e_gearJoint", &PhJoint::e_gearJoint)
        .staticField("e_lineJoint", &PhJoint::e_lineJoint)
        .staticField("e_weldJoint", &PhJoint::e_weldJoint)
        .staticField("e_frictionJoint", &PhJoint::e_frictionJoint)
        .staticField("e_inactiveLimit", &PhJoint::e_inactiveLimit)
        .staticField("e_atLowerLimit", &PhJoint::e_atLowerLimit)
        .staticField("e_atUpperLimit", &PhJoint::e_atUpperLimit)
        .staticField("e_equalLimits", &PhJoint::e_equalLimits)
        .rawStaticMethod("create",
                         [](const rt::Args& a) {
                             auto def = a.empty() ? nullptr : a[0].objectAs<PhJointDef>();
                             if (!def) rt::argumentError("PhJoint.create", 1);
                             const rt::Dynamic allocator = a.size() > 1 ? a[1] : rt::Dynamic();
                             rt::Ref<PhJoint> joint = create(*def, allocator);
                             // Made outside a world, the joint is in no body's list: it holds its bodies.
                             if (joint) joint->holdBodies();
                             // Still null here when the definition's type has no joint class.
                             return rt::toDynamic(joint);
                         })
        .rawStaticMethod("destroy", [](const rt::Args&) { return rt::Dynamic(); })
        // Reads and user data run inside a step; the solver's own steps do not.
        .runsLocked({"getType", "getAnchorA", "getAnchorB", "getReactionForce", "getReactionTorque", "getBodyA",
                     "getBodyB", "getNext", "getUserData", "setUserData", "isActive", "m_userData"});
}

// A joint without bodies (one made bare by name) is never active.
bool PhJoint::isActive() const { return m_bodyA && m_bodyB && m_bodyA->isActive() && m_bodyB->isActive(); }

namespace {
// The type field can be written by name, so it may disagree with the definition's real class. A
// PhGearJointDef whose type is set to 1 reaches the revolute case and fails here instead of being
// read as a PhRevoluteJointDef.
template <class Def>
const Def& defAs(const PhJointDef& def) {
    auto* d = dynamic_cast<const Def*>(&def);
    if (!d) throw rt::TextError("Invalid Cast");
    return *d;
}
} // namespace

// The allocator is ignored and each joint comes from make_shared, the shared ownership
// PhJointEdge::byName relies on to hand out edges. The result is not yet linked into any body's
// joint list.
rt::Ref<PhJoint> PhJoint::create(const PhJointDef& def, const rt::Dynamic&) {
    switch (def.type) {
    case e_distanceJoint:
        return std::make_shared<PhDistanceJoint>(defAs<PhDistanceJointDef>(def));
    case e_revoluteJoint:
        return std::make_shared<PhRevoluteJoint>(defAs<PhRevoluteJointDef>(def));
    case e_prismaticJoint:
        return std::make_shared<PhPrismaticJoint>(defAs<PhPrismaticJointDef>(def));
    case e_pulleyJoint:
        return std::make_shared<PhPulleyJoint>(defAs<PhPulleyJointDef>(def));
    case e_gearJoint:
        // The definition must already refer to both coupled joints, so they have to be created
        // before the gear.
        return std::make_shared<PhGearJoint>(defAs<PhGearJointDef>(def));
    case e_mouseJoint:
        return std::make_shared<PhMouseJoint>(defAs<PhMouseJointDef>(def));
    case e_weldJoint:
        return std::make_shared<PhWeldJoint>(defAs<PhWeldJointDef>(def));
    case e_frictionJoint:
        return std::make_shared<PhFrictionJoint>(defAs<PhFrictionJointDef>(def));
    case e_lineJoint:
        return std::make_shared<PhLineJoint>(defAs<PhLineJointDef>(def));
    default:
        // Reached by e_unknownJoint, the default type of a bare PhJointDef, and by any number
        // outside the cases. Nothing is thrown, so callers must test the result.
        return nullptr;
    }
}

} // namespace physics::dynamics::joints
