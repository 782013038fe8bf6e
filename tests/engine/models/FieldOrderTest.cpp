/*
 * Pins the exact order in which the model classes list their fields. The fixture registers the
 * classes by name, then a test hands a braced table of class names and field names to expectOrder,
 * which passes one class at a time to wgtest::expectFieldOrder. The tables are written by hand and
 * are the expected result, so moving, adding or renaming a field in a model class calls for a
 * decision about saved data before its table is changed to match.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "MemberTable.h"
#include "com/brevant/models/ActorClasses.h"
#include "com/brevant/models/Resource.h"

namespace {

// The declared fields of a class in declaration order, base fields first. The
// saved-data format writes an object's fields in this order.
struct FieldOrder {
    // The dotted name under which the class is registered, such as com.brevant.models.Resource for
    // the C++ class com::brevant::models::Resource.
    const char* className;
    // A view of the braced list in the calling expression, not a container that owns it. The array
    // behind it lasts until the call to expectOrder is over, so a FieldOrder must not be stored
    // for later use.
    std::initializer_list<const char*> fields;
};

// Shared set-up and table walk for the two tests. googletest makes a new fixture object for each
// test and this one holds no data, so what the tests share is the class registry filled by SetUp.
class FieldOrderTest : public ::testing::Test {
protected:
    // Runs before each test body, so both calls are repeated in one process when the tests run
    // together, and the registration functions have to bear that. A test that is run alone also
    // depends on them to make its class names known.
    void SetUp() override {
        com::brevant::models::Resource::registerClasses();
        com::brevant::models::registerActorClasses();
    }

    // Static, since it uses nothing from the fixture object. Passing the table by value copies the
    // list's handle and not its entries.
    static void expectOrder(std::initializer_list<FieldOrder> tables) {
        // Copies the names into std::string values, so they are compared by text and not by the
        // address of a literal. The order and any repeated name are kept; an empty list would mean
        // a class expected to have no fields.
        for (const auto& t : tables)
            wgtest::expectFieldOrder(t.className, std::vector<std::string>(t.fields.begin(), t.fields.end()));
    }
};

// The resource types repeat Resource's four fields at the front: Sprite starts with ID, atlasID,
// name and sID and goes on with width. A field added to Resource therefore shifts the lists of
// Sprite, Sound, Font and the rest of that family.
TEST_F(FieldOrderTest, ResourcesLayersAndTiles) {
    // Atlas has ID and name but no atlasID or sID, so its list lacks the Resource block. Layer and
    // BackgroundLayer agree from ID to opacity and then part. A list need not name everything that
    // can be read in C++: alpha and blendMode of a Layer have no place here.
    expectOrder({
        {"com.brevant.models.Resource", {"ID", "atlasID", "name", "sID"}},
        {"com.brevant.models.Atlas", {"ID", "name", "allScenes", "active", "members"}},
        {"com.brevant.models.actor.ActorType",
         {"ID", "atlasID", "name", "sID", "groupID", "spriteID", "behaviorValues", "bodyDef", "physicsMode",
          "autoScale", "pausable", "ignoreGravity"}},
        {"com.brevant.models.actor.Sprite",
         {"ID", "atlasID", "name", "sID", "width", "height", "defaultAnimation", "animations"}},
        {"com.brevant.models.actor.Animation",
         {"animID", "animName", "parentID", "simpleShapes", "physicsShapes", "looping", "sync", "durations",
          "imgData", "imgWidth", "imgHeight", "frameCount", "framesAcross", "framesDown", "originX", "originY",
          "sharedTimer", "sharedFrameIndex"}},
        {"com.brevant.models.Sound",
         {"ID", "atlasID", "name", "sID", "streaming", "looping", "panning", "volume", "ext", "src"}},
        {"com.brevant.models.SoundChannel",
         {"currentSource", "currentSound", "currentClip", "volume", "channelNum", "looping", "position", "engine",
          "transform"}},
        {"com.brevant.models.Font", {"ID", "atlasID", "name", "sID", "font", "fontScale", "letterSpacing", "isDefault"}},
        {"com.brevant.models.background.ScrollingBackground",
         {"ID", "atlasID", "name", "sID", "currFrame", "currTime", "img", "frames", "durations", "parallaxX",
          "parallaxY", "repeats", "repeated", "xVelocity", "yVelocity"}},
        {"com.brevant.models.background.GradientBackground", {"ID", "atlasID", "name", "sID", "topColor", "bottomColor"}},
        {"com.brevant.models.background.ColorBackground", {"ID", "atlasID", "name", "sID", "bgColor"}},
        {"com.brevant.models.scene.Layer",
         {"ID", "layerName", "order", "scrollFactorX", "scrollFactorY", "opacity", "tiles", "underActors",
          "overActors", "actorContainer", "overlay", "bitmapOverlay", "color", "drawnOn", "cameraMoved",
          "cameraOldX", "cameraOldY"}},
        {"com.brevant.models.scene.layers.BackgroundLayer",
         {"ID", "layerName", "order", "scrollFactorX", "scrollFactorY", "opacity", "model", "bitmap", "resourceID",
          "customScroll", "isAnimated", "frameCount", "currIndex", "currTime", "cacheIndex", "cacheWidth",
          "cacheHeight", "bgChild"}},
        {"com.brevant.models.scene.ScrollingBitmap",
         {"image1", "image2", "image3", "image4", "image5", "image6", "image7", "image8", "image9", "speed",
          "curStep", "running", "parallax", "scrolling", "cacheWidth", "cacheHeight", "xP", "yP", "xPos", "yPos",
          "xVelocity", "yVelocity", "parallaxX", "parallaxY", "backgroundID", "repeats"}},
        {"com.brevant.models.scene.Tileset",
         {"ID", "atlasID", "name", "sID", "framesAcross", "framesDown", "tileWidth", "tileHeight", "tiles", "pixels",
          "tilesheet", "data", "sheetMap"}},
        {"com.brevant.models.scene.Tile",
         {"tileID", "collisionID", "metadata", "frameIndex", "parent", "autotileFormat", "autotiles",
          "autotileMergeSet", "pixels", "durations", "frames", "currFrame", "currTime", "updateSource", "data"}},
        {"com.brevant.models.scene.TileLayer",
         {"layerID", "zOrder", "rows", "autotileData", "grid", "scene", "numRows", "numCols", "blendName",
          "bitmapData", "pixels", "flashPoint", "noTiles"}},
        {"com.brevant.models.scene.Corners", {"tl", "tr", "bl", "br"}},
        {"com.brevant.models.scene.AutotileFormat",
         {"autotileArrayLength", "defaultAnimationIndex", "name", "id", "tilesAcross", "tilesDown", "animIndex",
          "animCorners"}},
    });
}

// The Actor list is by far the longest, and a change in its middle moves the place of each later
// field, so a failure is best read from the first name that differs.
TEST_F(FieldOrderTest, ActorsMasksAndRecords) {
    // Region and Terrain start at listChecked, the name that closes the Actor list, and hold none
    // of the other Actor fields. Both have regionWidth and originalWidth, but Region puts the
    // region sizes first and Terrain the original ones, so one list cannot be copied to the other.
    expectOrder({
        {"com.brevant.models.Actor",
         {"engine", "createTime", "ID", "groupID", "layerID", "typeID", "type", "groupsToCollideWith", "recycled",
          "paused", "isRegion", "isTerrainRegion", "isTerrain", "destroyed", "drawActor", "isHUD", "alwaysSimulate",
          "isCamera", "killLeaveScreen", "physicsMode", "autoScale", "dead", "dying", "fixedRotation",
          "ignoreGravity", "defaultGravity", "collidable", "solid", "resetOrigin", "originX", "originY", "realX",
          "realY", "realAngle", "realScaleX", "realScaleY", "lastX", "lastY", "lastAngle", "lastScale", "colX",
          "colY", "xSpeed", "ySpeed", "rSpeed", "continuousCollision", "tweenLoc", "tweenAngle",
          "activeAngleTweens", "activePositionTweens", "cacheWidth", "cacheHeight", "currAnimation",
          "currAnimationName", "animationMap", "backupAnimationMap", "animsBackedUp", "tint", "sprite", "shapeMap",
          "originMap", "defaultAnim", "currOrigin", "currOffset", "transformObj", "transformPoint",
          "transformMatrix", "updateMatrix", "drawMatrix", "label", "attachedImages", "smoothMove", "firstMove",
          "snapOnSet", "drawX", "drawY", "moveMultiplier", "moveXDistance", "moveYDistance", "minMove", "maxMove",
          "behaviors", "registry", "allListeners", "allListenerReferences", "whenCreatedListeners",
          "whenUpdatedListeners", "whenDrawingListeners", "whenKilledListeners", "mouseOverListeners",
          "positionListeners", "collisionListeners", "positionListenerCount", "collisionListenerCount",
          "mouseState", "lastScreenState", "lastSceneState", "isOnScreenCache", "body", "bodyDef", "md",
          "bodyScale", "handlesCollisions", "contacts", "regionContacts", "collisions", "dummy", "zero",
          "contactCount", "collisionsCount", "shape", "HITBOX", "_mask", "colMask", "_x", "_y", "_moveX", "_moveY",
          "_point", "simpleCollisions", "collidedList", "listChecked"}},
        {"com.brevant.models.Region",
         {"listChecked", "isCircle", "containedActors", "copy", "simpleBounds", "regionWidth", "regionHeight",
          "originalWidth", "originalHeight", "whenActorEntersListeners", "whenActorExitsListeners", "justAdded",
          "justRemoved"}},
        {"com.brevant.models.Terrain",
         {"listChecked", "isCircle", "fillColor", "copy", "originalWidth", "originalHeight", "regionWidth",
          "regionHeight"}},
        {"com.brevant.models.actor.CollisionPoint", {"x", "y", "normalX", "normalY"}},
        {"com.brevant.models.actor.Collision",
         {"thisFromTop", "thisFromLeft", "thisFromBottom", "thisFromRight", "thisCollidedWithActor",
          "thisCollidedWithTile", "thisCollidedWithSensor", "thisCollidedWithTerrain", "otherFromTop",
          "otherFromLeft", "otherFromBottom", "otherFromRight", "otherCollidedWithActor", "otherCollidedWithTile",
          "otherCollidedWithSensor", "otherCollidedWithTerrain", "points", "thisActor", "otherActor", "thisShape",
          "otherShape", "actorA", "actorB", "maskA", "maskB", "groupA", "groupB", "bounds", "useBounds", "remove",
          "solidCollision", "linkedCollision"}},
        {"com.brevant.models.collision.Grid",
         {"parent", "groupID", "list", "lastBounds", "lastCheckedMask", "lastColID", "solid", "collideTypes",
          "_class", "_check", "_width", "_height", "_x", "_y", "usePositions", "columns", "rows", "data", "_tile",
          "_rect", "_point", "_point2"}},
        {"com.brevant.models.collision.Pixelmask", {"_y", "threshold", "_data", "_rect", "_point", "_point2"}},
        {"com.brevant.models.collision.Masklist", {"_y", "_masks", "_temp", "_count"}},
        {"com.brevant.models.collision.CollisionInfo", {"max", "min", "maskA", "maskB", "solidCollision"}},
    });
}

}  // namespace
