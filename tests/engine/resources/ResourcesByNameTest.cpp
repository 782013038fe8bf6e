/*
 * Checks that model classes can be reached by their dotted string names and that the listed
 * members resolve on them. The fixture registers the classes before each test, and each test then
 * hands expectMembers a table that pairs a class name with member names. These names are plain
 * strings, so the compiler does not notice when a C++ rename and a registration drift apart; the
 * tables are where that shows up. The tests differ just in the family of classes they cover.
 */
#include <gtest/gtest.h>

#include "com/brevant/models/Resource.h"
#include "MemberTable.h"

namespace {

// Holds no state of its own; what the tests share is the class registration made in SetUp.
class ResourcesByNameTest : public ::testing::Test {
protected:
    // Lookup by name depends on this registration, so it has to run before a table is checked. It
    // runs again for each test, so repeated registration in one process must stay harmless.
    void SetUp() override { com::brevant::models::Resource::registerClasses(); }
};

// Fields, methods and static members stand side by side in one list: updateAll, defaultFont and
// masterVolume belong to the class, while sharedFrameIndex or letterSpacing belong to an object.
TEST_F(ResourcesByNameTest, ResourceKindsResolve) {
    // A list is not a full inventory of the C++ class. SoundChannel, for example, also has isFree
    // and playOnFreeChannel, which are called directly from C++ and are not listed here. When a
    // member has to be reachable by name, add it to both the registration and the table.
    wgtest::expectMembers({
        {"com.brevant.models.Resource",
         {"ID", "atlasID", "name", "sID", "isAtlasActive", "loadGraphics", "unloadGraphics", "toString"}},
        {"com.brevant.models.Atlas", {"ID", "name", "allScenes", "active", "members"}},
        {"com.brevant.models.actor.ActorType",
         {"groupID", "spriteID", "behaviorValues", "bodyDef", "physicsMode", "autoScale", "pausable",
          "ignoreGravity", "ID", "atlasID", "name", "sID", "isAtlasActive", "loadGraphics", "unloadGraphics",
          "toString"}},
        {"com.brevant.models.actor.Sprite",
         {"width", "height", "defaultAnimation", "animations", "sID", "isAtlasActive", "loadGraphics",
          "unloadGraphics"}},
        {"com.brevant.models.actor.Animation",
         {"animID", "animName", "parentID", "simpleShapes", "physicsShapes", "looping", "sync", "durations",
          "imgData", "imgWidth", "imgHeight", "frameCount", "framesAcross", "framesDown", "originX", "originY",
          "sharedTimer", "sharedFrameIndex", "allAnimations", "updateAll", "loadGraphics", "unloadGraphics",
          "update"}},
        {"com.brevant.models.Sound",
         {"streaming", "looping", "panning", "volume", "ext", "src", "play", "loop", "stopInstances",
          "loadGraphics", "unloadGraphics", "isAtlasActive", "ID", "name"}},
        {"com.brevant.models.SoundChannel",
         {"currentSource", "currentSound", "currentClip", "volume", "channelNum", "looping", "position", "engine",
          "transform", "masterVolume", "muted", "playSound", "loopSound", "setPause", "looped", "stopped",
          "stopSound", "fadeInSound", "fadeOutSound", "onUpdate", "setVolume"}},
        {"com.brevant.models.Font",
         {"font", "fontScale", "letterSpacing", "isDefault", "defaultFont", "getHeight", "setLetterSpacing",
          "loadGraphics", "unloadGraphics", "sID"}},
    });
}

// The backgrounds share update and draw, which are listed for each of the four kinds, whereas
// frames and drawRepeated appear just for the image and scrolling ones. Names such as ID, sID and
// name are spread over the entries rather than repeated in each.
TEST_F(ResourcesByNameTest, BackgroundsResolve) {
    wgtest::expectMembers({
        {"com.brevant.models.background.ImageBackground",
         {"currFrame", "currTime", "img", "frames", "durations", "parallaxX", "parallaxY", "repeats", "repeated",
          "update", "draw", "drawRepeated", "isAtlasActive", "loadGraphics", "unloadGraphics", "ID", "sID"}},
        {"com.brevant.models.background.ScrollingBackground",
         {"xVelocity", "yVelocity", "img", "frames", "drawRepeated", "update", "draw"}},
        {"com.brevant.models.background.GradientBackground",
         {"topColor", "bottomColor", "update", "draw", "loadGraphics", "ID"}},
        {"com.brevant.models.background.ColorBackground",
         {"bgColor", "WHITE", "TRANSPARENT", "update", "draw", "unloadGraphics", "name"}},
    });
}

// Code that calls layers through rt::callMethod with the string "updatePosition" relies on that
// name resolving for whatever layer object it is given, so the three layer classes each list it.
TEST_F(ResourcesByNameTest, LayersAndScrollingBitmapsResolve) {
    // The names given for RegularLayer, from ID to opacity and updatePosition, are repeated in
    // full for Layer and BackgroundLayer. A member added to the common set therefore belongs in
    // all three lists, or it is checked on RegularLayer alone.
    wgtest::expectMembers({
        {"com.brevant.models.scene.layers.RegularLayer",
         {"ID", "layerName", "order", "scrollFactorX", "scrollFactorY", "opacity", "updatePosition"}},
        {"com.brevant.models.scene.Layer",
         {"tiles", "underActors", "overActors", "actorContainer", "overlay", "bitmapOverlay", "color", "drawnOn",
          "cameraMoved", "cameraOldX", "cameraOldY", "updatePosition", "ID", "layerName", "order",
          "scrollFactorX", "scrollFactorY", "opacity"}},
        {"com.brevant.models.scene.layers.BackgroundLayer",
         {"model", "bitmap", "resourceID", "customScroll", "isAnimated", "frameCount", "currIndex", "currTime",
          "cacheIndex", "cacheWidth", "cacheHeight", "bgChild", "updatePosition", "load", "loadFromImg",
          "setScrollFactor", "setScrollSpeed", "reload", "setImage", "updateAnimation", "getBitmap", "ID",
          "layerName", "order", "scrollFactorX", "scrollFactorY", "opacity"}},
        {"com.brevant.models.scene.ScrollingBitmap",
         {"image1", "image2", "image3", "image4", "image5", "image6", "image7", "image8", "image9", "speed",
          "curStep", "running", "parallax", "scrolling", "cacheWidth", "cacheHeight", "xP", "yP", "xPos", "yPos",
          "xVelocity", "yVelocity", "parallaxX", "parallaxY", "backgroundID", "repeats", "update",
          "resetPositions", "start", "stop"}},
    });
}

// Tile's update matters beyond this table, because animated tiles are stepped by calling it
// through its string name. Renaming it in the registration would break such calls at run time and
// not at compile time.
TEST_F(ResourcesByNameTest, TilesAndAutotilesResolve) {
    // Constants are looked up in the same way as fields and methods: the CORNER and SIDE names of
    // Autotile and the cache multiplier of TileLayer are entries like the others.
    wgtest::expectMembers({
        {"com.brevant.models.scene.Tileset",
         {"framesAcross", "framesDown", "tileWidth", "tileHeight", "tiles", "pixels", "tilesheet", "data",
          "sheetMap", "temp", "isAtlasActive", "loadGraphics", "unloadGraphics", "setupTilesheet",
          "getImageSourceForTile", "convertPixels", "ID", "atlasID", "name", "sID"}},
        {"com.brevant.models.scene.Tile",
         {"tileID", "collisionID", "metadata", "frameIndex", "parent", "autotileFormat", "autotiles",
          "autotileMergeSet", "pixels", "durations", "frames", "currFrame", "currTime", "updateSource", "data",
          "rect", "update", "getSource", "loadGraphics", "unloadGraphics", "loadAnimationPixels",
          "createAutotileAnimations", "sourceRect"}},
        {"com.brevant.models.scene.TileLayer",
         {"layerID", "zOrder", "rows", "autotileData", "grid", "scene", "numRows", "numCols", "blendName",
          "bitmapData", "pixels", "flashPoint", "noTiles", "TILESET_CACHE_MULTIPLIER", "cacheSource",
          "autotileFlagPointMap", "reset", "clearBitmap", "setPosition", "mountGrid", "setTileAt", "getTileAt",
          "updateAutotilesNear", "updateAutotile", "draw"}},
        {"com.brevant.models.scene.Autotile",
         {"NO_AUTOTILE_DATA", "CORNER_TL", "CORNER_TR", "CORNER_BR", "CORNER_BL", "SIDE_L", "SIDE_T", "SIDE_R",
          "SIDE_B"}},
        {"com.brevant.models.scene.Corners", {"tl", "tr", "bl", "br", "toString"}},
        {"com.brevant.models.scene.AutotileFormat",
         {"autotileArrayLength", "defaultAnimationIndex", "name", "id", "tilesAcross", "tilesDown", "animIndex",
          "animCorners"}},
    });
}

}  // namespace
