/*
 * Registers the math, settings, shape, tree and collision classes in the by-name registry. The
 * list runs from simple values to the algorithms that work on them, and its order is also the
 * order in which static initialisers run. A new class therefore belongs after the classes its own
 * initialiser reads.
 */
#include "physics/collision/CollisionClasses.h"

#include "physics/collision/ClipVertex.h"
#include "physics/collision/Features.h"
#include "physics/collision/IBroadPhase.h"
#include "physics/collision/PhAABBObject.h"
#include "physics/collision/PhCollision.h"
#include "physics/collision/PhContactID.h"
#include "physics/collision/PhContactPoint.h"
#include "physics/collision/PhDistance.h"
#include "physics/collision/PhDistanceInput.h"
#include "physics/collision/PhDistanceOutput.h"
#include "physics/collision/PhDistanceProxy.h"
#include "physics/collision/PhDynamicTree.h"
#include "physics/collision/PhDynamicTreeBroadPhase.h"
#include "physics/collision/PhDynamicTreeNode.h"
#include "physics/collision/PhDynamicTreePair.h"
#include "physics/collision/PhManifold.h"
#include "physics/collision/PhManifoldPoint.h"
#include "physics/collision/PhOBB.h"
#include "physics/collision/PhRayCastInput.h"
#include "physics/collision/PhRayCastOutput.h"
#include "physics/collision/PhSeparationFunction.h"
#include "physics/collision/PhSimplex.h"
#include "physics/collision/PhSimplexCache.h"
#include "physics/collision/PhSimplexVertex.h"
#include "physics/collision/PhTOIInput.h"
#include "physics/collision/PhTimeOfImpact.h"
#include "physics/collision/PhWorldManifold.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhEdgeShape.h"
#include "physics/collision/shapes/PhMassData.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/PhColor.h"
#include "physics/common/PhSettings.h"
#include "physics/common/math/PhMat22Object.h"
#include "physics/common/math/PhMat33Object.h"
#include "physics/common/math/PhMath.h"
#include "physics/common/math/PhSweepObject.h"
#include "physics/common/math/PhTransformObject.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/common/math/PhVec3Object.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void registerMathAndCollisionClasses() {
    // The vector, matrix, transform and sweep types are registered through their Object wrappers,
    // which carry the by-name description, rather than as the plain value types.
    rt::registerClass<common::math::PhVec2Object>();
    rt::registerClass<common::math::PhVec3Object>();
    rt::registerClass<common::math::PhMat22Object>();
    rt::registerClass<common::math::PhMat33Object>();
    rt::registerClass<common::math::PhTransformObject>();
    rt::registerClass<common::math::PhSweepObject>();
    // From here on the classes are registered directly. PhMath and PhSettings come after the value
    // wrappers and before the collision classes, so their statics are set in between.
    rt::registerClass<common::math::PhMath>();
    rt::registerClass<common::PhSettings>();
    rt::registerClass<common::PhColor>();
    // A wrapper again: boxes reach by-name callers as shared references to a PhAABB.
    rt::registerClass<PhAABBObject>();
    rt::registerClass<PhRayCastInput>();
    rt::registerClass<PhRayCastOutput>();
    rt::registerClass<PhOBB>();
    rt::registerClass<shapes::PhMassData>();
    // The shape base goes in ahead of the circle, polygon and edge shapes.
    rt::registerClass<shapes::PhShape>();
    rt::registerClass<shapes::PhCircleShape>();
    rt::registerClass<shapes::PhPolygonShape>();
    rt::registerClass<shapes::PhEdgeShape>();
    rt::registerClass<PhDynamicTreeNode>();
    rt::registerClass<PhDynamicTree>();
    rt::registerClass<PhDynamicTreePair>();
    // Ahead of PhDynamicTreeBroadPhase, whose description names this class as its base.
    rt::registerClass<IBroadPhase>();
    rt::registerClass<PhDynamicTreeBroadPhase>();
    // Features and ClipVertex below are registered as the plain classes. FeaturesObject and
    // ClipVertexObject describe themselves under the same dotted names, so a change to a by-name
    // member has to be made in both descriptions.
    rt::registerClass<Features>();
    rt::registerClass<PhContactID>();
    rt::registerClass<PhManifoldPoint>();
    rt::registerClass<PhManifold>();
    rt::registerClass<ClipVertex>();
    rt::registerClass<PhWorldManifold>();
    rt::registerClass<PhContactPoint>();
    rt::registerClass<PhCollision>();
    rt::registerClass<PhDistanceProxy>();
    rt::registerClass<PhDistanceInput>();
    rt::registerClass<PhDistanceOutput>();
    rt::registerClass<PhSimplexCache>();
    rt::registerClass<PhSimplexVertex>();
    rt::registerClass<PhSimplex>();
    rt::registerClass<PhDistance>();
    rt::registerClass<PhSeparationFunction>();
    rt::registerClass<PhTOIInput>();
    rt::registerClass<PhTimeOfImpact>();
}

} // namespace physics::collision
