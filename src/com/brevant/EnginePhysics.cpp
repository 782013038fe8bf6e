/*
 * Sets up the physics world, steps it, and builds terrain and joints in it. initPhysics must come
 * first: the other functions look the world up and do nothing, or give back an empty value, when
 * there is none. The box, circle and joint functions take lengths in pixels and divide them by
 * physicsScale to get metres, while angles, torques and forces pass unchanged. New joints are
 * filed by registerJoint, and loadJoints feeds a scene's stored definitions through the same
 * create functions that other callers use.
 */
#include <cmath>

#include "com/brevant/Engine.h"
#include "com/brevant/EngineContactFilter.h"
#include "com/brevant/EngineContactListener.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/Terrain.h"
#include "physics/collision/PhAABB.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhVec2Object.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "physics/dynamics/PhWorld.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"

namespace com::brevant {

using physics::collision::PhAABB;
using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhPolygonShape;
using physics::common::math::PhVec2;
using physics::common::math::PhVec2Object;
using physics::dynamics::PhBody;
using physics::dynamics::PhDebugDraw;
using physics::dynamics::PhWorld;
using physics::dynamics::joints::PhDistanceJointDef;
using physics::dynamics::joints::PhJoint;
using physics::dynamics::joints::PhLineJointDef;
using physics::dynamics::joints::PhRevoluteJointDef;
using ObjRef = Engine::ObjRef;

namespace {

PhWorld* worldOf(const ObjRef& world) { return dynamic_cast<PhWorld*>(world.get()); }

rt::Ref<PhBody> bodyOf(const ObjRef& o) { return std::dynamic_pointer_cast<PhBody>(o); }

std::shared_ptr<models::Actor> actorOf(const PhBody& b) { return b.getUserData().objectAs<models::Actor>(); }

// Where a static body is held: the middle of its actor's frame; any other body by its centre of mass.
PhVec2 localAnchor(PhBody& b) {
    // A static body without an actor falls through to its centre of mass. With an actor whose
    // frame is 4 by 2, the point is (2, 1).
    if (b.getType() == PhBody::ph_staticBody)
        if (auto actor = actorOf(b)) return PhVec2(actor->getPhysicsWidth() / 2, actor->getPhysicsHeight() / 2);
    return b.getLocalCenter();
}

}  // namespace

void Engine::initPhysics() {
    // The world falls by the scene being loaded; the engine's own gravity still holds the last scene's.
    PhVec2 gravity = scene ? PhVec2(scene->gravityX, scene->gravityY) : PhVec2(gravityX, gravityY);
    auto w = std::make_shared<PhWorld>(gravity, false);
    // These are static settings: they hold for all worlds, not just this one.
    PhWorld::setContinuousPhysics(false);
    PhWorld::setWarmStarting(true);
    // The bounds are in metres: 640 pixels at a physicsScale of 10 become 64.
    w->setScreenBounds(std::make_shared<PhAABB>(PhVec2(0, 0), PhVec2(screenWidth / physicsScale, screenHeight / physicsScale)));
    auto drawer = std::make_shared<PhDebugDraw>();
    drawer->setSprite(debugLayer);
    drawer->setLineThickness(3);
    drawer->setDrawScale(SCALE * 10);
    drawer->setFillAlpha(0);
    drawer->setFlags(PhDebugDraw::e_shapeBit | PhDebugDraw::e_jointBit);
    w->setDebugDraw(drawer);
    debugDrawer = drawer;
    // A new world has no touching contacts: every key is free again, while the counter carries on.
    EngineContactListener::ph_defaultListener()->forgetLiveKeys();
    // The world receives bare pointers; the shared default objects keep ownership of the listener
    // and the filter.
    w->setContactListener(EngineContactListener::ph_defaultListener().get());
    w->setContactFilter(EngineContactFilter::ph_defaultFilter().get());
    world = w;
}

void Engine::updatePhysicsBounds() {
    PhWorld* w = worldOf(world);
    if (NO_PHYSICS || !w) return;
    if (auto bounds = w->getScreenBounds()) {
        // The camera offset goes back to unscaled pixels, out by the padding, then to metres. With
        // SCALE 2, cameraX -400, paddingLeft and paddingRight 50, physicsScale 10 and a screen 640
        // wide, the lower x is (200 - 50) / 10 = 15 and the upper x is 15 + 740 / 10 = 89.
        double lx = (std::abs(cameraX / SCALE) - paddingLeft) / physicsScale;
        double ly = (std::abs(cameraY / SCALE) - paddingTop) / physicsScale;
        bounds->lowerBound = PhVec2(lx, ly);
        bounds->upperBound = PhVec2(lx + (screenWidth + paddingRight + paddingLeft) / physicsScale,
                                    ly + (screenHeight + paddingBottom + paddingTop) / physicsScale);
    }
}

void Engine::advancePhysics() {
    // Held for the whole step: a function the world calls may write the field.
    auto w = std::dynamic_pointer_cast<PhWorld>(world);
    if (NO_PHYSICS || !w) return;
    // A script's error from inside the world (a contact factory's function, a listener or
    // filter it set) is traced as a listener's is, and the frame goes on.
    try {
        // The step has a fixed length, so the simulation advances by the same amount per call
        // however long the frame took.
        w->step(0.01, 3, 3);
    } catch (const rt::TextError& e) {
        rt::trace("Engine", 0, e.message());
    }
    // Also reached after a caught error, so forces from this frame do not carry into the next
    // step.
    w->clearForces();
    if (DEBUG_DRAW) w->drawDebugData();
}

// --- terrain regions ---

rt::Dynamic Engine::createTerrainRegion(double x, double y, const rt::Dynamic& shape, bool offset, int groupID) {
    // Terrain is a body in the physics world: without one there is nothing to build.
    if (!worldOf(world)) return rt::Dynamic();
    auto terrain = models::Terrain::create(this, x, y, rt::Dynamic(rt::Array::make({shape})), groupID);
    if (offset) {
        // x is in metres here, while setX takes pixels. Half the region's size is added, so the
        // given point is the region's corner: x 5 at a physicsScale of 10 with regionWidth 40
        // gives 70.
        terrain->setX(x * physicsScale + terrain->regionWidth * 0.5, true, true);
        terrain->setY(y * physicsScale + terrain->regionHeight * 0.5, true, true);
    }
    addTerrainRegion(terrain);
    return rt::Dynamic(rt::Ref<rt::Object>(terrain));
}

rt::Dynamic Engine::createBoxTerrainRegion(double x, double y, double w, double h, int groupID) {
    x /= physicsScale;
    y /= physicsScale;
    w /= physicsScale;
    h /= physicsScale;
    // asBox takes half sizes: a width of 200 pixels at a physicsScale of 10 is 20 metres, passed
    // as 10.
    auto box = PhPolygonShape::asBox(w * 0.5, h * 0.5);
    return createTerrainRegion(x, y, rt::Dynamic(rt::Ref<rt::Object>(box)), true, groupID);
}

rt::Dynamic Engine::createCircularTerrainRegion(double x, double y, double r, int groupID) {
    x /= physicsScale;
    y /= physicsScale;
    r /= physicsScale;
    auto circle = std::make_shared<PhCircleShape>(r);
    // With offset true, x and y mark the corner of the circle's region, not its centre.
    return createTerrainRegion(x, y, rt::Dynamic(rt::Ref<rt::Object>(circle)), true, groupID);
}

// --- joints ---

rt::Dynamic Engine::registerJoint(const ObjRef& created, int jointID) {
    auto joint = std::dynamic_pointer_cast<PhJoint>(created);
    if (!joint) return rt::Dynamic();
    // An ID of -1 leaves the filing to addJoint; another ID is written to the joint, which takes
    // the place of an earlier entry under it.
    if (jointID == -1) {
        addJoint(joint);
    } else {
        if (!joints) joints = rt::IntMap::make();
        joint->ID = jointID;
        joints->set(jointID, rt::Dynamic(created));
    }
    return rt::Dynamic(created);
}

rt::Dynamic Engine::createStickJoint(const ObjRef& one, const ObjRef& two, int jointID, bool collide, double damping,
                                     double frequency) {
    PhWorld* w = worldOf(world);
    auto a = bodyOf(one), b = bodyOf(two);
    if (!w || !a || !b) return rt::Dynamic();
    PhDistanceJointDef jd;
    jd.initialize(a, b, a->getWorldPoint(localAnchor(*a)), b->getWorldPoint(localAnchor(*b)));
    jd.collideConnected = collide;
    jd.dampingRatio = damping;
    jd.frequencyHz = frequency;
    return registerJoint(w->createJoint(jd), jointID);
}

rt::Dynamic Engine::createCustomStickJoint(const ObjRef& one, double x1, double y1, const ObjRef& two, double x2,
                                           double y2) {
    PhWorld* w = worldOf(world);
    auto a = bodyOf(one), b = bodyOf(two);
    if (!w || !a || !b) return rt::Dynamic();
    PhDistanceJointDef jd;
    // The offsets are pixels in each body's own frame; they become metres, then world points.
    jd.initialize(a, b, a->getWorldPoint(PhVec2(x1 / physicsScale, y1 / physicsScale)),
                  b->getWorldPoint(PhVec2(x2 / physicsScale, y2 / physicsScale)));
    return registerJoint(w->createJoint(jd), -1);
}

rt::Dynamic Engine::createHingeJoint(const ObjRef& one, const ObjRef& two, const rt::Dynamic& point, int jointID,
                                     bool collide, bool limit, bool motor, double lower, double upper, double torque,
                                     double speed) {
    PhWorld* w = worldOf(world);
    auto a = bodyOf(one);
    if (!w || !a) return rt::Dynamic();
    auto b = two ? bodyOf(two) : nullptr;
    // Without a usable second body the joint is tied to the world's ground body. shared_from_this
    // joins the ground's existing ownership instead of starting a second one.
    if (!b && w->getGroundBody()) b = std::static_pointer_cast<PhBody>(w->getGroundBody()->shared_from_this());
    if (!b) return rt::Dynamic();
    PhVec2 anchor = a->getLocalCenter();
    // Because the object passed in is changed, a caller needs a fresh point, or has to set the
    // pixels again, for each call.
    if (auto given = point.objectAs<PhVec2Object>()) {
        // The caller's point is in pixels and is turned into metres in place.
        given->value = PhVec2(given->value.x / physicsScale, given->value.y / physicsScale);
        anchor = given->value;
    }
    PhRevoluteJointDef jd;
    jd.bodyA = a;
    jd.bodyB = b;
    jd.localAnchorA = anchor;
    // This is the same world point seen from the second body, so the two anchors meet at creation.
    // For unrotated bodies at (3, 0) and (10, 0) with anchor (1, 0), the world point is (4, 0) and
    // the second anchor is (-6, 0).
    jd.localAnchorB = b->getLocalPoint(a->getWorldPoint(anchor));
    jd.collideConnected = collide;
    jd.enableLimit = limit;
    jd.lowerAngle = lower;
    jd.upperAngle = upper;
    jd.enableMotor = motor;
    jd.maxMotorTorque = torque;
    jd.motorSpeed = speed;
    return registerJoint(w->createJoint(jd), jointID);
}

rt::Dynamic Engine::createSlidingJoint(const ObjRef& one, const ObjRef& two, const rt::Dynamic& axis, int jointID,
                                       bool collide, bool limit, bool motor, double lower, double upper, double force,
                                       double speed) {
    PhWorld* w = worldOf(world);
    auto a = bodyOf(one);
    if (!w || !a) return rt::Dynamic();
    auto b = two ? bodyOf(two) : nullptr;
    if (!b && w->getGroundBody()) b = std::static_pointer_cast<PhBody>(w->getGroundBody()->shared_from_this());
    if (!b) return rt::Dynamic();
    // The axis is horizontal unless one is given. Normalizing works on a copy, so (3, 4) becomes
    // (0.6, 0.8) here and the caller's object keeps its values.
    PhVec2 direction(1, 0);
    if (auto given = axis.objectAs<PhVec2Object>()) direction = given->value;
    direction.normalize();
    PhVec2 anchor = a->getType() == PhBody::ph_staticBody && actorOf(*a) ? a->getWorldPoint(localAnchor(*a))
                                                                         : a->getWorldCenter();
    PhLineJointDef jd;
    jd.initialize(a, b, anchor, direction);
    jd.collideConnected = collide;
    jd.enableLimit = limit;
    // Limits and speed are given in pixels and scaled, 50 at a physicsScale of 10 being 5 metres;
    // the force is passed as given.
    jd.lowerTranslation = lower / physicsScale;
    jd.upperTranslation = upper / physicsScale;
    jd.enableMotor = motor;
    jd.maxMotorForce = force;
    jd.motorSpeed = speed / physicsScale;
    return registerJoint(w->createJoint(jd), jointID);
}

void Engine::loadJoints() {
    if (NO_PHYSICS || !scene || !scene->joints || !worldOf(world)) return;
    auto bodyOfActor = [&](int id) -> ObjRef {
        auto actor = getActor(id).objectAs<models::Actor>();
        return actor ? ObjRef(actor->body) : nullptr;
    };
    PhWorld* w = worldOf(world);
    ObjRef ground = w->getGroundBody() ? w->getGroundBody()->shared_from_this() : nullptr;
    for (const auto& [id, def] : *scene->joints) {
        if (!def) continue;
        ObjRef one = bodyOfActor(def->actor1);
        // An actor2 of -1 stands for the ground.
        ObjRef two = def->actor2 == -1 ? ground : bodyOfActor(def->actor2);
        switch (def->type) {
            case PhJoint::e_distanceJoint:
                createStickJoint(one, bodyOfActor(def->actor2), def->ID, def->collideConnected, 0, 0);
                break;
            case PhJoint::e_revoluteJoint: {
                auto rd = std::dynamic_pointer_cast<PhRevoluteJointDef>(def);
                auto a = bodyOf(one);
                if (!rd || !a) break;
                PhVec2 c = a->getLocalCenter();
                // Scaled up to pixels because createHingeJoint scales its point down again: at a
                // physicsScale of 10, 0.5 becomes 5 and then 0.5. The new object also takes that
                // in-place change, so nothing else is altered by it.
                auto anchor = std::make_shared<PhVec2Object>(PhVec2(c.x * physicsScale, c.y * physicsScale));
                // The motor speed changes sign on the way: a stored 2 is passed as -2.
                createHingeJoint(one, two, rt::Dynamic(rt::Ref<rt::Object>(anchor)), def->ID, def->collideConnected,
                                 rd->enableLimit, rd->enableMotor, rd->lowerAngle, rd->upperAngle, rd->maxMotorTorque,
                                 -rd->motorSpeed);
                break;
            }
            case PhJoint::e_prismaticJoint:
            case PhJoint::e_lineJoint: {
                auto ld = std::dynamic_pointer_cast<PhLineJointDef>(def);
                if (!ld) break;
                auto axis = std::make_shared<PhVec2Object>(ld->localAxisA);
                // The limits and speed are handed over unscaled, since createSlidingJoint divides
                // them by physicsScale.
                createSlidingJoint(one, two, rt::Dynamic(rt::Ref<rt::Object>(axis)), def->ID, def->collideConnected,
                                   ld->enableLimit, ld->enableMotor, ld->lowerTranslation, ld->upperTranslation,
                                   ld->maxMotorForce, ld->motorSpeed);
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace com::brevant
