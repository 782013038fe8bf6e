/*
 * Checks that members of the engine, the root classes and the display classes can be found by the
 * names that scripts and start-up code use. Each test hands expectMembers a class name and a list
 * of member names, after the fixture has registered the classes. Names are plain strings, so a
 * renamed or forgotten registration still compiles and has to be caught at run time.
 */
#include <gtest/gtest.h>

#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "MemberTable.h"

namespace {

using wgtest::expectMembers;
using wgtest::words;

// Holds no objects: the tests look at registered classes and need neither an engine nor a stage.
class EngineMemberNames : public ::testing::Test {
protected:
    // Runs before each test, so both registration calls have to bear being repeated within one
    // process.
    void SetUp() override {
        com::brevant::registerEngineClasses();
        registerRootClasses();
    }
};

TEST_F(EngineMemberNames, EngineFieldsOperationsAndStatics) {
    // The instance fields. Engine is checked with three separate lists, so a list is a part of the
    // class and not the whole: a newly added member goes unchecked until its name is put in here.
    // The text is wrapped and indented, so names are parted by any run of spaces or line breaks.
    expectMembers("com.brevant.Engine", words(R"(
        zoomMultiplier isHUDZoomable world gravityX gravityY physicalWidth physicalHeight leave enter sceneToEnter
        shakeTimer shakeIntensity isShaking scene camera channels tasks regions terrainRegions joints defaultGroup root
        colorLayer master hudLayer transitionBitmapLayer transitionLayer debugLayer g groups reverseGroups allActors
        nextID actorsPerLayer hudActors actorsOfType recycledActorsOfType actorsToCreateInNextScene layers layersByName
        interactiveLayers backgroundLayers dynamicTiles animatedTiles topLayer bottomLayer middleLayer layersToDraw
        tileUpdated loadedAtlases atlasesToLoad atlasesToUnload actorsToCreate gameAttributes behaviors lastTime acc mx
        my collisionPairs disableCollisionList keyPollOccurred whenKeyPressedListeners hasKeyPressedListeners
        whenAnyKeyPressedListeners whenAnyKeyReleasedListeners whenAnyGamepadPressedListeners
        whenAnyGamepadReleasedListeners whenTypeGroupCreatedListeners whenTypeGroupDiesListeners
        typeGroupPositionListeners collisionListeners soundListeners whenUpdatedListeners whenDrawingListeners
        whenMousePressedListeners whenMouseReleasedListeners whenMouseMovedListeners whenMouseDraggedListeners
        whenPausedListeners whenSwipedListeners whenMTStartListeners whenMTDragListeners whenMTEndListeners
        whenFocusChangedListeners nativeListeners shader shaderLayer shaders isFullScreen stats)"));
    // The instance operations. Several are called by name in other tests, such as getLayer,
    // moveToLayer and moveLayerToOrder, and a change of spelling here has to be matched by those
    // callers.
    expectMembers("com.brevant.Engine", words(R"(
        onKeyDown isInFullScreen toggleFullscreen addShader clearShaders toggleShadersForHUD resetShaders begin
        loadScene initPhysics loadActors loadDeferredActors initActorScripts loadCamera loadRegions loadTerrainRegions
        loadJoints loadTerrain initLayers setColorBackground optimizePool cleanup switchScene enterScene isTransitioning
        isTransitioningOut createActorInNextScene createActor removeActor removeActorFromLayer moveActorToLayer
        recycleActor getRecycledActorOfType getRecycledActorOfTypeOnLayer createActorOfType getTopLayer getBottomLayer
        getMiddleLayer update onUpdate postUpdate onFocus onFocusLost focusChanged handleCollision soundFinished addTask
        removeTask shakeScreen stopShakingScreen cameraFollow moveCamera setZoom pause unpause isPaused draw getValue
        setValue say shout getActor getActorsOfType getRecycledActorsOfType addHUDActor removeHUDActor getLayer
        moveToLayer sendToBack sendBackward bringToFront bringForward getNumberOfActorsWithinLayer getNumberOfLayers
        getOrderOfLayer moveLayerToOrder getNextLayerID insertLayer removeLayer refreshLayers getPhysicalWidth
        getPhysicalHeight enableGlobalSleeping disableGlobalSleeping getGroup getGroupByName nextJointID addJoint
        getJoint destroyJoint createStickJoint createCustomStickJoint createHingeJoint createSlidingJoint createRegion
        createBoxRegion createCircularRegion addRegion removeRegion getRegion getRegions nextRegionID isInRegion
        createTerrainRegion createBoxTerrainRegion createCircularTerrainRegion addTerrainRegion removeTerrainRegion
        getTerrainRegion getTerrainRegions nextTerrainRegionID setGameAttribute getGameAttribute setOffscreenTolerance
        setScrollFactor)"));
    // Constants, class-wide state and static functions, which belong to the class and need no
    // engine object. The invokeListeners functions have separate names because a lookup by name
    // cannot choose between overloads; the digit counts the arguments including the list, so
    // invokeListeners3 takes a list and two values.
    expectMembers("com.brevant.Engine", words(R"(
        DOODAD INTERNAL_SHIFT INTERNAL_CTRL NO_PHYSICS DEBUG_DRAW IMG_BASE SCALE checkedWideScreen isStandardIOS
        isExtendedIOS isIPhone6 isIPhone6Plus isTabletIOS engine landscape cameraX cameraY screenScaleX screenScaleY
        originalScaleX originalScaleY screenOffsetX screenOffsetY screenWidth screenHeight sceneWidth sceneHeight
        screenWidthHalf screenHeightHalf paused started events ITERATIONS physicsScale paddingLeft paddingRight
        paddingTop paddingBottom ngID ngKey movieClip stage STEP_SIZE MS_PER_SEC elapsedTime timeScale debug debugDraw
        debugDrawer initBehaviors toPhysicalUnits toPixelUnits vToPhysicalUnits vToPixelUnits invokeListeners
        invokeListeners2 invokeListeners3 invokeListeners4 invokeListeners5 invokeListeners6)"));
}

// The root object is a display container: what start-up and the engine ask of it
// (position, scale, clipping, children, stage) resolves through its bases.
TEST_F(EngineMemberNames, RootClassesAndTheirDisplayBases) {
    // The names up to main are the root's start-up operations and its screen modes. Those from x
    // onwards are also display members, and asking for them on Universal shows that the lookup
    // climbs to the base classes.
    expectMembers("Universal", words(R"(
        onAdded init onKeyDown initServices initScreen NO_SCALING FULLSCREEN STRETCH_TO_FIT SCALE_TO_FIT_LETTERBOX
        SCALE_TO_FIT_FILL SCALE_TO_FIT_FULLSCREEN main
        x y scaleX scaleY scrollRect stage addChild removeChild numChildren)"));
    // A shorter list that again mixes start-up names with display ones such as x and addChild, so
    // this class too has to be linked to its display base.
    expectMembers("DocumentClass", words("get_stage onAdded init initScreen main x y addChild"));
    expectMembers("ApplicationMain", words("main"));
    // The container operations are asked of Sprite itself here, while Shape and Bitmap below are
    // asked just for placement, visibility and, for Bitmap, its image.
    expectMembers("platform.display.Sprite", words(R"(
        x y scaleX scaleY rotation alpha visible name width height parent stage scrollRect
        addChild addChildAt removeChild removeChildren getChildAt setChildIndex getChildIndex contains numChildren)"));
    expectMembers("platform.display.Shape", words("x y alpha visible parent"));
    expectMembers("platform.display.Bitmap", words("x y width height alpha visible bitmapData smoothing"));
    expectMembers("platform.display.Stage", words("stageWidth stageHeight align scaleMode displayState addChild"));
}

}  // namespace
