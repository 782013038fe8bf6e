/*
 * Makes the joint types known to the runtime's class registry, one call per class. The shared
 * classes come first, then the definition of each kind, then the kinds themselves. No joint is
 * created here; the calls only pass types to the registry.
 */
#include "physics/dynamics/joints/JointClasses.h"

#include "physics/dynamics/joints/PhDistanceJoint.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhFrictionJoint.h"
#include "physics/dynamics/joints/PhFrictionJointDef.h"
#include "physics/dynamics/joints/PhGearJoint.h"
#include "physics/dynamics/joints/PhGearJointDef.h"
#include "physics/dynamics/joints/PhJacobian.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/PhJointDef.h"
#include "physics/dynamics/joints/PhJointEdge.h"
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
#include "runtime/ClassBuilder.h"

namespace physics::dynamics::joints {

// A new kind of joint needs two entries, one for its definition and one for the joint, along with
// the includes of both headers. Nothing here checks the list for completeness, so a kind left out
// still compiles and is simply not registered by this function.
void registerJointClasses() {
    rt::registerClass<PhJointDef>();
    rt::registerClass<PhJointEdge>();
    rt::registerClass<PhJacobian>();
    rt::registerClass<PhJoint>();
    // The definitions and the joints below list the kinds in the same order, so an entry without
    // its partner is easy to spot.
    rt::registerClass<PhDistanceJointDef>();
    rt::registerClass<PhRevoluteJointDef>();
    rt::registerClass<PhPrismaticJointDef>();
    rt::registerClass<PhLineJointDef>();
    rt::registerClass<PhPulleyJointDef>();
    rt::registerClass<PhGearJointDef>();
    rt::registerClass<PhMouseJointDef>();
    rt::registerClass<PhWeldJointDef>();
    rt::registerClass<PhFrictionJointDef>();
    rt::registerClass<PhDistanceJoint>();
    rt::registerClass<PhRevoluteJoint>();
    rt::registerClass<PhPrismaticJoint>();
    rt::registerClass<PhLineJoint>();
    rt::registerClass<PhPulleyJoint>();
    rt::registerClass<PhGearJoint>();
    rt::registerClass<PhMouseJoint>();
    rt::registerClass<PhWeldJoint>();
    rt::registerClass<PhFrictionJoint>();
}

} // namespace physics::dynamics::joints
