#include "physics/PhysicsClasses.h"

#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhColor.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFilterData.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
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
#include "runtime/ClassBuilder.h"

namespace physics {

void registerPhysicsClasses() {
    using namespace collision::shapes;
    using namespace dynamics;
    using namespace dynamics::joints;
    rt::registerClass<common::math::PhVec2Object>();
    rt::registerClass<common::PhSettings>();
    rt::registerClass<common::PhColor>();
    rt::registerClass<PhMassData>();
    rt::registerClass<PhShape>();
    rt::registerClass<PhCircleShape>();
    rt::registerClass<PhPolygonShape>();
    rt::registerClass<PhEdgeShape>();
    rt::registerClass<PhBodyDef>();
    rt::registerClass<PhFilterData>();
    rt::registerClass<PhFixtureDef>();
    rt::registerClass<PhFixture>();
    rt::registerClass<PhBody>();
    rt::registerClass<PhWorld>();
    rt::registerClass<PhDebugDraw>();
    rt::registerClass<PhJointDef>();
    rt::registerClass<PhJoint>();
    rt::registerClass<PhDistanceJointDef>();
    rt::registerClass<PhRevoluteJointDef>();
    rt::registerClass<PhPrismaticJointDef>();
    rt::registerClass<PhLineJointDef>();
    rt::registerClass<PhPulleyJointDef>();
    rt::registerClass<PhGearJointDef>();
    rt::registerClass<PhMouseJointDef>();
    rt::registerClass<PhWeldJointDef>();
    rt::registerClass<PhFrictionJointDef>();
}

} // namespace physics
