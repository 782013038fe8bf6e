#include "physics/PhysicsClasses.h"

#include "physics/collision/CollisionClasses.h"
#include "physics/collision/PhAABBObject.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhColor.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/DynamicsClasses.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFilterData.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/joints/JointClasses.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhFrictionJointDef.h"
#include "physics/dynamics/joints/PhGearJointDef.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/PhJointDef.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhMouseJointDef.h"
#include "physics/dynamics/joints/PhPrismaticJointDef.h"
#include "physics/dynamics/joints/PhPulleyJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "physics/dynamics/joints/PhWeldJointDef.h"
#include "physics/dynamics/contacts/PhCircleContact.h"
#include "physics/dynamics/contacts/PhContact.h"
#include "physics/dynamics/contacts/PhEdgeAndCircleContact.h"
#include "physics/dynamics/contacts/PhPolyAndCircleContact.h"
#include "physics/dynamics/contacts/PhPolyAndEdgeContact.h"
#include "physics/dynamics/contacts/PhPolygonContact.h"
#include "physics/dynamics/joints/PhDistanceJoint.h"
#include "physics/dynamics/joints/PhFrictionJoint.h"
#include "physics/dynamics/joints/PhGearJoint.h"
#include "physics/dynamics/joints/PhLineJoint.h"
#include "physics/dynamics/joints/PhMouseJoint.h"
#include "physics/dynamics/joints/PhPrismaticJoint.h"
#include "physics/dynamics/joints/PhPulleyJoint.h"
#include "physics/dynamics/joints/PhRevoluteJoint.h"
#include "physics/dynamics/joints/PhWeldJoint.h"
#include "runtime/ClassBuilder.h"

namespace physics {


void registerPhysicsClasses() {
    using namespace dynamics;
    collision::registerMathAndCollisionClasses();
    rt::registerClass<PhBodyDef>();
    rt::registerClass<PhFilterData>();
    rt::registerClass<PhFixtureDef>();
    rt::registerClass<PhFixture>();
    rt::registerClass<PhBody>();
    rt::registerClass<PhWorld>();
    rt::registerClass<PhDebugDraw>();
    registerDynamicsClasses();
    dynamics::joints::registerJointClasses();
}

} // namespace physics
