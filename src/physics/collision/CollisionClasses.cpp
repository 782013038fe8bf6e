#include "physics/collision/CollisionClasses.h"

#include "physics/collision/PhAABBObject.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhColor.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMat22Object.h"
#include "physics/common/math/PhMat33Object.h"
#include "physics/common/math/PhSweepObject.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/common/math/PhVec3Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void registerMathAndCollisionClasses() {
    rt::registerClass<common::math::PhVec2Object>();
    rt::registerClass<common::math::PhVec3Object>();
    rt::registerClass<common::math::PhMat22Object>();
    rt::registerClass<common::math::PhMat33Object>();
    rt::registerClass<common::math::PhTransformObject>();
    rt::registerClass<common::math::PhSweepObject>();
    rt::registerClass<common::PhSettings>();
    rt::registerClass<common::PhColor>();
    rt::registerClass<PhAABBObject>();
    rt::registerClass<shapes::PhMassData>();
    rt::registerClass<shapes::PhShape>();
    rt::registerClass<shapes::PhCircleShape>();
    rt::registerClass<shapes::PhPolygonShape>();
    rt::registerClass<shapes::PhEdgeShape>();
}

} // namespace physics::collision
