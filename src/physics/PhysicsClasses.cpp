/*
 * Enters the physics classes in the runtime's by-name registry in one fixed sequence: math and
 * collision first, then dynamics, joints and the contact records. The sequence counts for more
 * than lookup, because static initialisers run in registration order, so moving a class here moves
 * its initialiser too.
 */
#include "physics/PhysicsClasses.h"

#include "physics/collision/CollisionClasses.h"
#include "physics/dynamics/DynamicsClasses.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/PhFilterData.h"
#include "physics/dynamics/PhFixture.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/contacts/ClipVertex.h"
#include "physics/dynamics/contacts/EPAxis.h"
#include "physics/dynamics/contacts/ReferenceFace.h"
#include "physics/dynamics/contacts/TempPolygon.h"
#include "physics/dynamics/joints/JointClasses.h"
#include "runtime/ClassBuilder.h"

namespace physics {

void registerPhysicsClasses() {
    using namespace dynamics;
    // Goes first so that the math, settings and shape classes are initialised before the bodies,
    // fixtures and worlds.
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
    // The polygon-edge collider's records, for by-name use (the collider keeps its own on its stack).
    rt::registerClass<contacts::EPAxis>();
    rt::registerClass<contacts::ReferenceFace>();
    rt::registerClass<contacts::TempPolygon>();
    // A different type from collision::ClipVertex, which the collision group has already
    // registered.
    rt::registerClass<contacts::ClipVertex>();
}

} // namespace physics
