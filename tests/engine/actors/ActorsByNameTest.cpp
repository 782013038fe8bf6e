/*
 * Checks that the engine's actor, region, terrain and collision classes can be reached through
 * reflection by the names scripts use. Setup registers the classes, then most tests hand a table
 * to expectMembers, pairing a full class name with the members that must resolve on it. The names
 * are plain strings, so the compiler cannot notice when one stops matching its registration; these
 * tables do. One test goes further and works an actor by name alone, creating it, setting fields
 * and calling a method, to check the rule that guards its angle holder.
 */
#include <gtest/gtest.h>

#include "com/brevant/models/ActorClasses.h"
#include "com/brevant/models/Resource.h"
#include "ExpectNamedError.h"
#include "MemberTable.h"
#include "platform/tween/Tweener.h"
#include "runtime/Reflect.h"

namespace {

// Derives from the plain test class and not from the actor fixture: looking up names needs
// registered classes but no engine, scene or world.
class ActorsByNameTest : public ::testing::Test {
protected:
    // Runs before every test, so when the tests share one process both registrations are repeated
    // and have to tolerate classes that are already there.
    void SetUp() override {
        com::brevant::models::Resource::registerClasses();
        com::brevant::models::registerActorClasses();
    }
};

// The largest table, covering the actor itself. Static members, fields and methods share one list,
// since a script addresses them all by name in the same way. Where a property has accessors, as
// shape has get_shape and set_shape, the property and its accessors are separate entries and each
// has to resolve.
TEST_F(ActorsByNameTest, ActorMembersResolve) {
    // Class names carry their full path and are case sensitive: com.brevant.models.Actor is the
    // class, while the lower-case com.brevant.models.actor is the package that holds AngleHolder
    // and the collision records.
    wgtest::expectMembers({
        {"com.brevant.models.Actor",
         {// statics
          "GROUP_OFFSET", "lastCollided", "createBox", "manifold", "actuateUnloadForTarget", "scaleShape",
          // identity, ownership and state
          "engine", "createTime", "ID", "groupID", "layerID", "typeID", "type", "groupsToCollideWith", "recycled",
          "paused", "isRegion", "isTerrainRegion", "isTerrain", "destroyed", "drawActor", "isHUD", "alwaysSimulate",
          "isCamera", "killLeaveScreen", "physicsMode", "autoScale", "dead", "dying", "fixedRotation",
          "ignoreGravity", "defaultGravity", "collidable", "solid", "resetOrigin",
          // placement and motion
          "originX", "originY", "realX", "realY", "realAngle", "realScaleX", "realScaleY", "lastX", "lastY",
          "lastAngle", "lastScale", "colX", "colY", "xSpeed", "ySpeed", "rSpeed", "continuousCollision", "tweenLoc",
          "tweenAngle", "activeAngleTweens", "activePositionTweens", "cacheWidth", "cacheHeight",
          // animation and drawing
          "currAnimation", "currAnimationName", "animationMap", "backupAnimationMap", "animsBackedUp", "tint",
          "sprite", "shapeMap", "originMap", "defaultAnim", "currOrigin", "currOffset", "transformObj",
          "transformPoint", "transformMatrix", "updateMatrix", "drawMatrix", "label", "attachedImages",
          "smoothMove", "firstMove", "snapOnSet", "drawX", "drawY", "moveMultiplier", "moveXDistance",
          "moveYDistance", "minMove", "maxMove",
          // behaviours, values and listeners
          "behaviors", "registry", "allListeners", "allListenerReferences", "whenCreatedListeners",
          "whenUpdatedListeners", "whenDrawingListeners", "whenKilledListeners", "mouseOverListeners",
          "positionListeners", "collisionListeners", "positionListenerCount", "collisionListenerCount",
          "mouseState", "lastScreenState", "lastSceneState", "isOnScreenCache",
          // physics body
          "body", "bodyDef", "md", "bodyScale", "handlesCollisions", "contacts", "regionContacts", "collisions",
          "dummy", "zero", "contactCount", "collisionsCount",
          // simple-mode collision
          "shape", "HITBOX", "_mask", "colMask", "_x", "_y", "_moveX", "_moveY", "_point", "simpleCollisions",
          "collidedList", "listChecked",
          // operations, in slot order
          "destroy", "resetListeners", "addAnim", "initScripts", "initFromBody", "initBody", "addAnimation",
          "getAnimation", "setAnimation", "switchToDefaultAnimation", "isAnimationPlaying", "getCurrentFrame",
          "setCurrentFrame", "getNumFrames", "switchAnimation", "removeAttachedImages", "update", "innerUpdate",
          "internalUpdate", "updateDrawingMatrix", "updateTweenProperties", "scaleBody", "checkScreenState",
          "handleCollisions", "addContact", "removeContact", "addRegionContact", "removeRegionContact", "getID",
          "getName", "getGroupID", "getLayerID", "getLayerName", "getLayerOrder", "getType", "isPausable",
          "isPaused", "pause", "unpause", "getGroup", "getIsRegion", "getIsTerrainRegion", "moveToLayer",
          "bringToFront", "bringForward", "sendToBack", "sendBackward", "moveToBottom", "moveToTop", "moveDown",
          "moveUp", "getZIndex", "setZIndex", "enableSmoothMotion", "getX", "getY", "getXCenter", "getYCenter",
          "getScreenX", "getScreenY", "setX", "setY", "follow", "followWithOffset", "setOriginPoint",
          "getXVelocity", "getYVelocity", "setXVelocity", "setYVelocity", "setVelocity", "accelerateX",
          "accelerateY", "accelerate", "getAngle", "getAngleInDegrees", "setAngle", "rotate",
          "getAngularVelocity", "setAngularVelocity", "changeAngularVelocity", "push", "pushInDirection",
          "applyImpulse", "applyImpulseInDirection", "applyTorque", "getWidth", "getHeight", "getPhysicsWidth",
          "getPhysicsHeight", "getBody", "enableRotation", "disableRotation", "setIgnoreGravity",
          "ignoresGravity", "getFriction", "getBounciness", "getMass", "getAngularMass", "getLinearDamping",
          "getAngularDamping", "setFriction", "setBounciness", "setMass", "setAngularMass", "setLinearDamping",
          "setAngularDamping", "isMouseOver", "isMouseHover", "isMouseDown", "isMousePressed", "isMouseReleased",
          "cancelTweens", "fadeTo", "growTo", "spinTo", "moveTo", "spinBy", "moveBy", "onTweenAngleComplete",
          "onTweenPositionComplete", "drawImage", "getCurrentImage", "enableActorDrawing", "disableActorDrawing",
          "drawsImage", "setFilter", "clearFilters", "setBlendMode", "resetBlendMode", "addBehavior",
          "hasBehavior", "enableBehavior", "disableBehavior", "isBehaviorEnabled", "enableAllBehaviors",
          "getValue", "setValue", "shout", "say", "setActorValue", "getActorValue", "hasActorValue",
          "registerListener", "removeAllListeners", "anchorToScreen", "unanchorFromScreen", "isAnchoredToScreen",
          "makeAlwaysSimulate", "makeSometimesSimulate", "alwaysSimulates", "die", "isDying", "isAlive",
          "isOnScreen", "isInScene", "getLastCollidedActor", "killSelfAfterLeavingScreen", "addRectangularShape",
          "addCircularShape", "addVertex", "addPolygonalShape", "getLastCreatedFixture", "setLocation",
          "get_shape", "set_shape", "collide", "collideTypes", "collideWith", "collideInto",
          "clearCollisionInfoList", "clearCollidedList", "addCollision", "alreadyCollided", "resetReal",
          "adjustByWidth", "adjustByHeight", "getAllCollisionInfo", "moveActorBy", "moveActorTo",
          "moveActorTowards", "moveCollideX", "moveCollideY", "fillCollisionInfo", "handleCollisionsSimple",
          "toString"}},
        {"com.brevant.models.actor.AngleHolder", {"angle"}},
    });
}

// The angle tweens work through a holder: an actor made empty by name gets one when it spins,
// and a script may replace it but not take it away.
TEST_F(ActorsByNameTest, TheAngleHolderIsNeverEmptied) {
    // An empty instance is made without running the constructor, so nothing the constructor would
    // set up can be relied on. That is the state in which a holder has to be supplied later, by
    // the spin.
    auto actor = rt::createEmptyInstance("com.brevant.models.Actor");
    ASSERT_TRUE(actor);
    // Set before the spin so that spinTo meets a count that is already above zero, not the idle
    // state.
    rt::setField(actor, "activeAngleTweens", 1);
    // Called by name with an argument list, the way a script would, so the test covers the lookup
    // and the argument conversion as well as the method.
    rt::callMethod(actor, "spinTo", {90.0, 1.0});
    // The holder is read back by name too; a null here would mean the spin had left the actor with
    // nothing to tween.
    EXPECT_FALSE(rt::getField(actor, "tweenAngle").isNull());
    // Assigning null must raise the named error and not pass silently. The assignment sits in a
    // lambda so that the helper can run it and catch what it throws. Code that sets this field can
    // pass another holder, but has to be ready for the error when the value is null.
    wgtest::expectNamedError([&] { rt::setField(actor, "tweenAngle", rt::Dynamic()); },
                             "Actor.tweenAngle: an actor keeps an angle holder");
    // The spin above started a tween, and the tweener is reached through a static call, so its
    // state would outlast this test. The reset keeps that tween from carrying over into later
    // ones.
    platform::tween::Tweener::reset();
}

// Regions and terrain are both actors, so each list ends with a few names that also stand in the
// actor's table. They check that lookup on a derived class goes on to its base. Names such as
// follow, getWidth and setLocation are in the actor's table as well, but are listed here among the
// class's own members.
TEST_F(ActorsByNameTest, RegionAndTerrainMembersResolve) {
    // The two classes share their sizing members, such as resetSize and setRegionSize. The lists
    // of contained actors and the enter and exit listeners are expected on Region alone, and the
    // fill colour on Terrain alone.
    wgtest::expectMembers({
        {"com.brevant.models.Region",
         {"UNSET_ID", "isCircle", "containedActors", "copy", "simpleBounds", "regionWidth", "regionHeight",
          "originalWidth", "originalHeight", "whenActorEntersListeners", "whenActorExitsListeners", "justAdded",
          "justRemoved", "innerUpdate", "follow", "getWidth", "getHeight", "isMouseOver", "setLocation",
          "containsActor", "getContainedActors", "addActor", "removeActor", "resetSize", "setRegionDiameter",
          "setRegionSize",
          // inherited from the actor
          "realX", "collisionListeners", "addRegionContact", "handleCollisions"}},
        {"com.brevant.models.Terrain",
         {"UNSET_ID", "isCircle", "fillColor", "copy", "originalWidth", "originalHeight", "regionWidth",
          "regionHeight", "follow", "getWidth", "getHeight", "setLocation", "resetSize", "setRegionDiameter",
          "setRegionSize", "getFillColor",
          // inherited from the actor
          "isTerrainRegion", "addContact", "removeContact"}},
    });
}

// A collision record describes both parties with matching sets of flags: four sides and four kinds
// of partner for this, and the same eight for other. A flag added to one set needs its counterpart
// in the other, and both names belong in this table.
TEST_F(ActorsByNameTest, CollisionRecordMembersResolve) {
    wgtest::expectMembers({
        {"com.brevant.models.actor.CollisionPoint", {"x", "y", "normalX", "normalY"}},
        {"com.brevant.models.actor.Collision",
         {"thisFromTop", "thisFromLeft", "thisFromBottom", "thisFromRight", "thisCollidedWithActor",
          "thisCollidedWithTile", "thisCollidedWithSensor", "thisCollidedWithTerrain", "otherFromTop",
          "otherFromLeft", "otherFromBottom", "otherFromRight", "otherCollidedWithActor", "otherCollidedWithTile",
          "otherCollidedWithSensor", "otherCollidedWithTerrain", "points", "thisActor", "otherActor", "thisShape",
          "otherShape", "actorA", "actorB", "maskA", "maskB", "groupA", "groupB", "bounds", "useBounds", "remove",
          "solidCollision", "linkedCollision", "clear", "switchData", "recycledCollisions", "collisionResponses",
          "get", "recycle", "addResponse"}},
    });
}

// Covers the shapes that simple-mode collision tests against each other. The names collide and
// collideMask are expected on all five mask classes, whereas collideHitbox is expected on the four
// specific ones and is not listed for the base Mask.
TEST_F(ActorsByNameTest, MaskMembersResolve) {
    // Accessors are listed as they exist, not always in pairs: Hitbox has a getter and a setter
    // for each of its four measures, while Grid lists only getters for its tile size and Masklist
    // only one for its count. CollisionInfo is no mask, and its table has none of the collide
    // methods.
    wgtest::expectMembers({
        {"com.brevant.models.collision.Mask",
         {"parent", "groupID", "list", "lastBounds", "lastCheckedMask", "lastColID", "solid", "collideTypes",
          "_class", "_check", "collide", "collideMask", "collideMasklist", "assignTo", "debugDraw", "update",
          "projectMask"}},
        {"com.brevant.models.collision.Hitbox",
         {"_width", "_height", "_x", "_y", "x", "y", "width", "height", "clone", "collideHitbox", "get_x", "set_x",
          "get_y", "set_y", "get_width", "set_width", "get_height", "set_height",
          // inherited from the mask
          "parent", "collide", "collideMask", "collideMasklist", "projectMask"}},
        {"com.brevant.models.collision.Grid",
         {"usePositions", "columns", "rows", "data", "_tile", "_rect", "_point", "_point2", "tileWidth",
          "tileHeight", "setTile", "clearTile", "checkTile", "getTile", "setRect", "clearRect", "get_tileWidth",
          "get_tileHeight", "collidePixelmask", "squareProjection", "collideMask", "collideHitbox", "_width",
          "collide", "collideMasklist"}},
        {"com.brevant.models.collision.Pixelmask",
         {"threshold", "_data", "_rect", "_point", "_point2", "data", "collidePixelmask", "get_data", "set_data",
          "collideMask", "collideHitbox", "collide"}},
        {"com.brevant.models.collision.Masklist",
         {"_masks", "_temp", "_count", "count", "add", "remove", "removeAt", "removeAll", "getMask", "get_count",
          "collide", "collideMasklist", "assignTo", "update", "collideHitbox", "collideMask"}},
        {"com.brevant.models.collision.CollisionInfo",
         {"max", "min", "maskA", "maskB", "solidCollision", "reset", "infoArray", "getCollisionInfo", "recycle"}},
    });
}

}  // namespace
