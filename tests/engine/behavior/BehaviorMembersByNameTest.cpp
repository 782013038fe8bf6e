/*
 * Checks that the behaviour and script classes answer to the member names that callers pass as
 * strings, and that four of them list their fields in a fixed order. The compiler cannot check a
 * name held in a string, so a member renamed in C++ alone would otherwise fail only when something
 * looks it up. Tables of class names, instance members and statics go to wgtest::expectMembers,
 * and ordered lists go to wgtest::expectFieldOrder. Both depend on the engine classes having been
 * registered first.
 */
#include <gtest/gtest.h>

#include "com/brevant/EngineClasses.h"
#include "MemberTable.h"

namespace {

// These are instance methods of a script, which is why they are kept apart from the statics below.
// scriptMembers appends the whole array, so a name added here is at once required of Script,
// ActorScript and SceneScript. The strings are looked up as names, so keep their spelling as it
// stands, including uneven capitals such as those of bringImagetoFront among the statics.
const char* const LISTENER_REGISTRATIONS[] = {
    "addMobileKeyboardListener", "addMobileAdListener", "addGameCenterListener", "addWhenCreatedListener",
    "addWhenKilledListener", "addWhenUpdatedListener", "addWhenDrawingListener", "addActorEntersRegionListener",
    "addActorExitsRegionListener", "addActorPositionListener", "addActorTypeGroupPositionListener",
    "addSwipeListener", "addMultiTouchStartListener", "addMultiTouchMoveListener", "addMultiTouchEndListener",
    "addKeyStateListener", "addAnyKeyPressedListener", "addAnyKeyReleasedListener",
    "addAnyGamepadPressedListener", "addAnyGamepadReleasedListener", "addMousePressedListener",
    "addMouseReleasedListener", "addMouseMovedListener", "addMouseDraggedListener", "addMouseOverActorListener",
    "addPropertyChangeListener", "addCollisionListener", "addSceneCollisionListener",
    "addWhenTypeGroupCreatedListener", "addWhenTypeGroupKilledListener", "addSoundListener",
    "addFocusChangeListener", "addPauseListener"};

// Every static of the scripting interface, as the behaviours name them.
const std::vector<std::string> SCRIPT_STATICS = {
    // variables
    "engine", "FRONT", "MIDDLE", "BACK", "CHANNELS", "lastCreatedActor", "lastCreatedJoint", "lastCreatedRegion",
    "lastCreatedTerrainRegion", "mpx", "mpy", "mrx", "mry", "dummyVec", "drawData", "ma", "dummyRect", "dummyPoint",
    "BASE_64_ENCODINGS", "BASE_64_PADDING",
    // values, scene behaviours, game attributes, timing, random numbers
    "sameAs", "sameAsAny", "asBoolean", "asNumber", "strCompare", "strCompareBefore", "strCompareAfter", "hasValue",
    "isPrimitive", "getDefaultValue", "sceneHasBehavior", "enableBehaviorForScene", "disableBehaviorForScene",
    "isBehaviorEnabledForScene", "getValueForScene", "setValueForScene", "shoutToScene", "sayToScene",
    "getGameAttribute", "setGameAttribute", "runLater", "runPeriodically", "getStepSize", "randomFloat",
    "randomFloatBetween", "randomInt", "abortTween",
    // scenes, transitions, layers
    "getScene", "getCurrentScene", "getCurrentSceneName", "getIDForScene", "getSceneWidth", "getSceneHeight",
    "switchScene", "reloadCurrentScene", "isTransitioning", "createFadeOut", "createFadeIn",
    "createCrossfadeTransition", "createPixelizeOut", "createPixelizeIn", "createBubblesOut", "createBubblesIn",
    "createBlindsOut", "createBlindsIn", "createRectangleOut", "createRectangleIn", "createCircleOut",
    "createCircleIn", "createSlideTransition", "createSlideUpTransition", "createSlideDownTransition",
    "createSlideLeftTransition", "createSlideRightTransition", "getLayer", "getTopLayer", "getBottomLayer",
    "getMiddleLayer", "showTileLayer", "hideTileLayer", "getTileLayerOpacity", "fadeTileLayerTo",
    "setBlendModeForLayer", "setDrawingLayer", "setDrawingLayerToActorLayer", "setDrawingLayerToSceneLayer",
    "transitionToLayer",
    // actors, regions, physics
    "createActor", "createRecycledActor", "createRecycledActorOnLayer", "recycleActor", "createActorInNextScene",
    "getLastCreatedActor", "getActor", "getActorsOfType", "getActorType", "getActorTypeByName", "getAllActorTypes",
    "getActorGroup", "getGroupByName", "createBoxRegion", "createCircularRegion", "getLastCreatedRegion",
    "getRegion", "removeRegion", "getAllRegions", "isInRegion", "getActorsInRegion", "setGravity", "getGravity",
    "enableContinuousCollisions", "toPhysicalUnits", "toPixelUnits", "makeActorNotPassThroughTerrain",
    "enableDebugDrawing", "disableDebugDrawing",
    // camera, screen, backgrounds, tiles, atlases
    "getScreenX", "getScreenY", "getScreenXCenter", "getScreenYCenter", "getCamera", "getScreenWidth",
    "getScreenHeight", "getStageWidth", "getStageHeight", "startShakingScreen", "stopShakingScreen",
    "setOffscreenTolerance", "setTimeScale", "pause", "unpause", "pauseAll", "unpauseAll", "toggleFullScreen",
    "exitGame", "gameURL", "setColorBackground", "addBackground", "addBackgroundFromImage", "changeBackground",
    "changeBackgroundImage", "removeBackground", "setScrollFactorForLayer", "setScrollSpeedForBackground",
    "getTileWidth", "getTileHeight", "getTileLayerAt", "getTileAt", "tileExistsAt", "getTileIDAt", "getTileColIDAt",
    "getTileDataAt", "getTilesetIDAt", "tileCollisionAt", "getTilePosition", "getTilesetIDByName", "setTileAt",
    "removeTileAt", "getTileForCollision", "getTileDataForCollision", "createDynamicTile", "loadAtlas",
    "unloadAtlas", "atlasIsLoaded", "getFont",
    // input
    "isKeyDown", "isKeyPressed", "isKeyReleased", "isCtrlDown", "isShiftDown", "simulateKeyPress",
    "simulateKeyRelease", "isMouseDown", "isMousePressed", "isMouseReleased", "getMouseX", "getMouseY",
    "getMouseWorldX", "getMouseWorldY", "getMousePressedX", "getMousePressedY", "getMouseReleasedX",
    "getMouseReleasedY", "showCursor", "hideCursor", "charFromCharCode",
    // sound
    "mute", "unmute", "getSound", "getSoundByName", "playSound", "loopSound", "playSoundOnChannel",
    "loopSoundOnChannel", "stopSoundOnChannel", "pauseSoundOnChannel", "resumeSoundOnChannel",
    "setVolumeForChannel", "stopAllSounds", "setVolumeForAllSounds", "fadeInSoundOnChannel",
    "fadeOutSoundOnChannel", "fadeInForAllSounds", "fadeOutForAllSounds", "getPositionForChannel",
    "getSoundLengthForChannel", "getSoundLength",
    // images, filters, text encodings
    "captureScreenshot", "getImageForActor", "getExternalImage", "loadImageFromURL", "getSubImage", "resizeImage",
    "attachImageToActor", "attachImageToHUD", "attachImageToLayer", "removeImage", "setOrderForImage",
    "getOrderForImage", "bringImageBack", "bringImageForward", "bringImageToBack", "bringImagetoFront",
    "setXForImage", "setYForImage", "setOriginForImage", "fadeImageTo", "growImageTo", "spinImageTo",
    "spinImageBy", "moveImageTo", "moveImageBy", "clearFiltersForImage", "setFilterForImage", "filterImage",
    "clearImage", "clearImagePartially", "fillImage", "imageSetPixel", "imageGetPixel", "imageSwapColor",
    "flipImageHorizontal", "flipImageVertical", "drawImageOnImage", "drawTextOnImage", "clearImageUsingMask",
    "retainImageUsingMask", "createGrayscaleFilter", "createNegativeFilter", "createTintFilter",
    "createSepiaFilter", "createHueFilter", "createSaturationFilter", "createBrightnessFilter", "imageToText",
    "imageFromText", "toBase64", "fromBase64", "convertToPseudoUnicode",
    // saving, web, platform services
    "saveGame", "loadGame", "saveData", "loadData", "checkData", "openURLInBrowser", "visitURL", "postToURL",
    "defaultURLHandler", "simpleTweet", "gameCenterInitialize", "gameCenterShowAchievements",
    "gameCenterResetAchievements", "initGooglePlayGames", "stopGooglePlayGames", "showGPGAchievements",
    "showGPGLeaderboards", "showGPGQuests", "kongregateInitAPI", "newgroundsShowAd", "showKeyboard",
    "hideKeyboard", "gameCenterShowLeaderboard", "showGPGLeaderboard", "unlockGPGAchievement",
    "newgroundsUnlockMedal", "newgroundsShowScore", "setKeyboardText", "gameCenterSubmitAchievement",
    "kongregateSubmitStat", "newgroundsSubmitScore", "gameCenterSubmitScore", "incrementGPGAchievement",
    "submitGPGScore", "updateGPGEvent", "gameCenterShowBanner", "showAlert", "newgroundsSetMedalPosition",
    "newgroundsHelper", "setIconBadgeNumber", "vibrate", "gameCenterIsAuthenticated", "gameCenterGetPlayerName",
    "gameCenterGetPlayerID", "getGPGConnectionInfo", "getCompletedGPGQuests", "kongregateIsGuest",
    "kongregateGetUsername", "kongregateGetUserID"};

// Builds the instance members that the three script classes have in common: the fields first, then
// the methods, then the listener registrations. It returns a new vector on each call, so the
// caller that adds names for ActorScript does not change what is asked of Script and SceneScript.
// Because the subclasses are given the same names, the test also shows that these members can be
// found through them and not just through Script.
std::vector<std::string> scriptMembers() {
    std::vector<std::string> m = {"wrapper", "propertyChangeListeners", "equalityPairs", "checkProperties",
                                  "nameMap", "scriptInit", "toInternalName", "forwardMessage", "clearListeners",
                                  "internalGetGroup", "init", "propertyChanged", "disableThisBehavior",
                                  "tweenNumber"};
    // std::begin and std::end need the real array here; if LISTENER_REGISTRATIONS became a plain
    // pointer, this would no longer compile. Each C string becomes a std::string as it is
    // inserted.
    m.insert(m.end(), std::begin(LISTENER_REGISTRATIONS), std::end(LISTENER_REGISTRATIONS));
    return m;
}

TEST(BehaviorMembersByNameTest, EveryListedMemberResolves) {
    // Lookups by name can find a class only after it is registered. Each test makes this call
    // itself so that either can run alone, which means that registration must tolerate being
    // repeated when both run in one process.
    com::brevant::registerEngineClasses();
    std::vector<std::string> actorScript = scriptMembers();
    // These four names are asked of ActorScript alone. A name that all scripts share belongs in
    // scriptMembers instead.
    actorScript.insert(actorScript.end(), {"actor", "getValue", "setValue", "shout"});
    // Each row gives a registered class name, its instance members and, where there are any to
    // check, its statics. Fields and methods stand together in one list because this test is about
    // whether a name resolves, not about what kind of member it is. Only the row for Script has
    // statics, so nothing is said here about reaching them through ActorScript or SceneScript.
    const std::vector<wgtest::MemberTable> tables = {
        {"com.brevant.behavior.Behavior",
         {"parent", "engine", "enabled", "drawable", "isEvent", "ID", "name", "type", "classname", "cls", "script",
          "attributes", "initScript", "initAttributes"}},
        {"com.brevant.behavior.BehaviorInstance", {"behaviorID", "values", "enabled"}},
        {"com.brevant.behavior.Attribute",
         {"ID", "fieldName", "fullName", "type", "defaultValue", "value", "realValue", "parent", "hidden",
          "getRealValue"}},
        {"com.brevant.behavior.BehaviorManager",
         {"behaviors", "cache", "destroy", "add", "hasBehavior", "enableBehavior", "disableBehavior",
          "isBehaviorEnabled", "initScripts", "getAttribute", "setAttribute", "call", "call2"}},
        {"com.brevant.behavior.TimedTask",
         {"toExecute", "interval", "repeats", "actor", "timer", "done", "actorCreateTime", "update"}},
        {"com.brevant.behavior.Script", scriptMembers(), SCRIPT_STATICS},
        {"com.brevant.behavior.ActorScript", actorScript},
        {"com.brevant.behavior.SceneScript", scriptMembers()},
    };
    wgtest::expectMembers(tables);
}

// These lists hold fields only, without methods such as getRealValue or update. The table rows
// above name the same fields in the same order ahead of the methods, so a field that is added,
// moved or removed needs the same change in both tests. BehaviorInstance, BehaviorManager,
// ActorScript and SceneScript have no order check.
TEST(BehaviorMembersByNameTest, FieldsKeepTheirDeclarationOrder) {
    com::brevant::registerEngineClasses();
    wgtest::expectFieldOrder("com.brevant.behavior.Behavior",
                             {"parent", "engine", "enabled", "drawable", "isEvent", "ID", "name", "type",
                              "classname", "cls", "script", "attributes"});
    // value is the raw input and realValue the converted result that getRealValue keeps. They are
    // separate fields, so both have a place in the order.
    wgtest::expectFieldOrder("com.brevant.behavior.Attribute",
                             {"ID", "fieldName", "fullName", "type", "defaultValue", "value", "realValue",
                              "parent", "hidden"});
    // Just the six fields that open the list in scriptMembers; the names after them there are
    // methods.
    wgtest::expectFieldOrder("com.brevant.behavior.Script",
                             {"wrapper", "propertyChangeListeners", "equalityPairs", "checkProperties",
                              "nameMap", "scriptInit"});
    wgtest::expectFieldOrder("com.brevant.behavior.TimedTask",
                             {"toExecute", "interval", "repeats", "actor", "timer", "done",
                              "actorCreateTime"});
}

}  // namespace
