#include "physics/collision/CollisionClasses.h"

#include "physics/collision/PhAABBObject.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhColor.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void registerMathAndCollisionClasses() {
    rt::registerClass<common::math::PhVec2Object>();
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
