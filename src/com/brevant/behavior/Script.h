/*
 * Declares a class with two sides: an object with virtual listener registration and per-instance
 * state, and a large set of static functions that act on the engine or on values handed to them. A
 * behaviour writes its attributes through the protected set template, which stores the value and
 * then, if checkProperties is on, passes it to propertyChanged. Registration goes through private
 * helpers that append to a list and record the pair through the virtual recordListener, so actor
 * and scene behaviours can differ there without changing the callers. The static fields are shared
 * by all scripts, so a value one script leaves in them is what the next one finds.
 */
#pragma once

#include <string>
#include <utility>

#include "physics/common/math/PhVec2Object.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/Dynamic.h"
#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"
#include "runtime/ValueTraits.h"

namespace com::brevant {
// A declaration is enough here because Engine is named only as a pointer or inside rt::Ref. A
// source file that calls into it needs the full definition.
class Engine;
}
namespace com::brevant::graphics {
class BitmapWrapper;
}
namespace platform::media {
// std::shared_ptr accepts an incomplete type, since the deleter is fixed where the object is
// created. That is why the Image and ImageInstance aliases work without the headers of their
// classes.
class BitmapData;
}

namespace com::brevant::behavior {

// These three also stay incomplete in this header, so inline code added here cannot call their
// methods or read their fields.
class Behavior;
class BehaviorManager;
class TimedTask;

// Base of every behaviour and event sheet, and holder of the static scripting
// interface the behaviours call.
class Script : public rt::Object {
public:
    // C++ keeps no list of a class's members at run time, so declaring a method here does not by
    // itself enter it in the builder. The same builder type goes to describeImages and to the
    // private describe functions near the end, and a new member belongs with the one for its
    // concern.
    static void describe(rt::ClassBuilder<Script>& c);

    Script();
    // Virtual, so deleting a behaviour through a Script pointer runs the derived destructor. Being
    // defaulted in the class, it also destroys the Ref members in files that know Behavior only by
    // its forward declaration.
    virtual ~Script() = default;

    // --- members ---
    // The field that holds an attribute: its entry in nameMap, else the name itself.
    virtual std::string toInternalName(const std::string& name);
    // Receives every message the behaviour has no method for, or whose method threw text.
    virtual void forwardMessage(const std::string& message);
    virtual void clearListeners();
    virtual rt::Dynamic internalGetGroup(const rt::Dynamic& actor, const rt::Dynamic& shape,
                                         const rt::Dynamic& collision);
    virtual void init();
    // --- listener registration: each appends the function to its list and, for an
    // actor behaviour, records it on the actor so the actor's end removes it ---
    virtual void addMobileKeyboardListener(int type, const rt::Function& fn);
    virtual void addMobileAdListener(int type, const rt::Function& fn);
    virtual void addGameCenterListener(int type, const rt::Function& fn);
    virtual void addWhenCreatedListener(const rt::Dynamic& actor, const rt::Function& fn);
    virtual void addWhenKilledListener(const rt::Dynamic& actor, const rt::Function& fn);
    // A null actor means the behaviour's own actor, or the scene for a scene behaviour.
    virtual void addWhenUpdatedListener(const rt::Dynamic& actor, const rt::Function& fn);
    virtual void addWhenDrawingListener(const rt::Dynamic& actor, const rt::Function& fn);
    virtual void addActorEntersRegionListener(const rt::Dynamic& region, const rt::Function& fn);
    virtual void addActorExitsRegionListener(const rt::Dynamic& region, const rt::Function& fn);
    virtual void addActorPositionListener(const rt::Dynamic& actor, const rt::Function& fn);
    virtual void addActorTypeGroupPositionListener(const rt::Dynamic& key, const rt::Function& fn);
    virtual void addSwipeListener(const rt::Function& fn);
    virtual void addMultiTouchStartListener(const rt::Function& fn);
    virtual void addMultiTouchMoveListener(const rt::Function& fn);
    virtual void addMultiTouchEndListener(const rt::Function& fn);
    // The control is a name, as it is for isKeyDown and simulateKeyPress, and not a key code. The
    // two any-key methods below take no name, so their functions are not tied to one control.
    virtual void addKeyStateListener(const std::string& control, const rt::Function& fn);
    virtual void addAnyKeyPressedListener(const rt::Function& fn);
    virtual void addAnyKeyReleasedListener(const rt::Function& fn);
    virtual void addAnyGamepadPressedListener(const rt::Function& fn);
    virtual void addAnyGamepadReleasedListener(const rt::Function& fn);
    virtual void addMousePressedListener(const rt::Function& fn);
    virtual void addMouseReleasedListener(const rt::Function& fn);
    virtual void addMouseMovedListener(const rt::Function& fn);
    virtual void addMouseDraggedListener(const rt::Function& fn);
    virtual void addMouseOverActorListener(const rt::Dynamic& actor, const rt::Function& fn);
    // secondName may be null; with it the function is paired across both lists.
    virtual void addPropertyChangeListener(const std::string& name, const rt::Dynamic& secondName,
                                           const rt::Function& fn);
    // When set calls this, the field already holds the new value, so a listener that reads the
    // attribute sees the same thing it is passed. The old value is not handed over; a listener
    // that needs it has to keep its own copy. The name is the one given to set.
    virtual void propertyChanged(const std::string& name, const rt::Dynamic& value);
    virtual void addCollisionListener(const rt::Dynamic& actor, const rt::Function& fn);
    virtual void addSceneCollisionListener(const rt::Dynamic& key1, const rt::Dynamic& key2, const rt::Function& fn);
    virtual void addWhenTypeGroupCreatedListener(const rt::Dynamic& key, const rt::Function& fn);
    virtual void addWhenTypeGroupKilledListener(const rt::Dynamic& key, const rt::Function& fn);
    // Keyed by a sound or a channel number, as given.
    virtual void addSoundListener(const rt::Dynamic& target, const rt::Function& fn);
    virtual void addFocusChangeListener(const rt::Function& fn);
    virtual void addPauseListener(const rt::Function& fn);
    virtual void disableThisBehavior();

    // Adds each attribute the class declared (display name to field) that nameMap lacks,
    // so a behaviour class states its attributes once, in its description.
    void fillNameMapFromClass();
    // Tweens this behaviour's "alpha" towards toValue; the name is not consulted.
    virtual void tweenNumber(const std::string& name, double toValue, double duration, const rt::Dynamic& easing);
    // A plain public member that starts at 1. Assigning to it directly tells no property listener
    // anything; an announcement needs a write through set or a call to propertyChanged.
    double alpha = 1;
    // Whether the owning behaviour is enabled; listeners test it before doing anything.
    bool behaviorEnabled() const;

    // A holding reference and not a raw pointer, so the Behavior stays alive for as long as this
    // script has it set.
    rt::Ref<Behavior> wrapper;
    // The map belongs to one instance, so an attribute's name is enough as the key and two scripts
    // may use the same name without sharing listeners.
    rt::Ref<rt::StringMap> propertyChangeListeners;
    rt::Ref<rt::ObjectMap> equalityPairs;
    // Read by set on every write. While it is false, set is a bare assignment and not even the
    // Dynamic is built. It has to be true before the first write a listener should hear, because
    // set does not announce earlier writes afterwards.
    bool checkProperties = false;
    // Maps display names to field names. With an entry from "Speed" to "_Speed",
    // toInternalName("Speed") gives "_Speed", and toInternalName("_Speed") finds no entry and
    // returns its argument unchanged. Entries already present win over those that
    // fillNameMapFromClass would add, so a behaviour can set its own first.
    rt::Ref<rt::StringMap> nameMap;
    bool scriptInit = false;

    // --- statics ---
    static rt::Ref<Engine> engine;
    // These four are ordinary variables and not constants: they cannot serve as case labels or
    // array bounds, and an assignment anywhere changes them for every script.
    static int FRONT;
    static int MIDDLE;
    static int BACK;
    static int CHANNELS;
    // A single slot, so it can name only one actor. A script that needs its new actor later must
    // copy the value before anything else creates another; the same goes for the joint and region
    // slots below.
    static rt::Dynamic lastCreatedActor;
    static rt::Dynamic lastCreatedJoint;
    static rt::Dynamic lastCreatedRegion;
    static rt::Dynamic lastCreatedTerrainRegion;
    static double mpx;
    static double mpy;
    static double mrx;
    static double mry;
    // Like the other string statics, this is built when the program starts, and C++ does not fix
    // that order between source files. The initialiser of a static in another file must not rely
    // on it.
    static std::string BASE_64_ENCODINGS;
    static std::string BASE_64_PADDING;
    // Scratch values the image and physics statics reuse instead of allocating.
    static rt::Ref<physics::common::math::PhVec2Object> dummyVec;
    // This and the scratch objects around it hold a result only until the next function that
    // reuses them. Copy out what is needed before calling another static or a script's function,
    // and do not use them from two threads at once.
    static rt::Ref<rt::Array> drawData;
    static platform::geom::Matrix ma;
    static platform::geom::Rectangle dummyRect;
    static platform::geom::Point dummyPoint;

    // The engine the statics act on: the one stored here, else the single engine.
    static Engine* theEngine();
    // The same engine held, for a call that runs a script's code (a listener, an init, a
    // message), which may let go of the engine the statics name.
    static rt::Ref<Engine> heldEngine();
    // Static fields live as long as the process, so a new engine or scene does not clear them by
    // itself. A static added above keeps its old value across a restart unless it is handled here.
    static void resetStatics();

    // Value helpers.
    static bool sameAs(const rt::Dynamic& one, const rt::Dynamic& two);
    static bool sameAsAny(const rt::Dynamic& o, const rt::Dynamic& one, const rt::Dynamic& two);
    static bool asBoolean(const rt::Dynamic& value);
    static double asNumber(const rt::Dynamic& value);
    static bool strCompare(const std::string& one, const std::string& two, int direction);
    static bool strCompareBefore(const std::string& one, const std::string& two);
    static bool strCompareAfter(const std::string& one, const std::string& two);
    static bool hasValue(const rt::Dynamic& value);
    static bool isPrimitive(const rt::Dynamic& value);
    static rt::Dynamic getDefaultValue(const rt::Dynamic& value);

    // The scene's behaviours.
    static bool sceneHasBehavior(const std::string& behaviorName);
    static void enableBehaviorForScene(const std::string& behaviorName);
    static void disableBehaviorForScene(const std::string& behaviorName);
    static bool isBehaviorEnabledForScene(const std::string& behaviorName);
    // Both names are plain strings looked up at run time, so renaming a behaviour or an attribute
    // breaks callers without a compile error. This holds for the whole group of scene behaviour
    // functions.
    static rt::Dynamic getValueForScene(const std::string& behaviorName, const std::string& attributeName);
    static void setValueForScene(const std::string& behaviorName, const std::string& attributeName,
                                 const rt::Dynamic& value);
    // No behaviour is named, so the message is meant for the scene's behaviours at large;
    // sayToScene addresses one by name. The arguments travel as one Dynamic in both.
    static rt::Dynamic shoutToScene(const std::string& message, const rt::Dynamic& args);
    static rt::Dynamic sayToScene(const std::string& behaviorName, const std::string& message,
                                  const rt::Dynamic& args);

    // Game attributes.
    static rt::Dynamic getGameAttribute(const std::string& name);
    static void setGameAttribute(const std::string& name, const rt::Dynamic& value);

    // Timed tasks (milliseconds of the fixed step).
    static rt::Ref<TimedTask> runLater(double delay, const rt::Function& toExecute, const rt::Dynamic& actor);
    // Shares addTask with runLater and differs by its repeats flag. Since time is counted in fixed
    // steps, a task can fire only on a step: with a step of 10, an interval of 25 can be noticed
    // at 20 or 30 but not at 25.
    static rt::Ref<TimedTask> runPeriodically(double interval, const rt::Function& toExecute,
                                              const rt::Dynamic& actor);
    static int getStepSize();

    // Random numbers.
    static double randomFloat();
    static double randomFloatBetween(double a, double b);
    // The bounds are doubles but the result is an int, so a fraction in a bound cannot survive
    // into the result. randomFloatBetween is the form that keeps it.
    static int randomInt(double a, double b);

    // The tween functions in this class return nothing, so a caller has no tween object to keep. A
    // running tween is named by the thing it changes.
    static void abortTween(const rt::Dynamic& target);

    // --- scenes, transitions and layers ---
    // A layer is named by (kind, text): kind 0 reads the text as its ID, any other kind as its name.
    static rt::Dynamic getScene();
    static int getCurrentScene();
    static std::string getCurrentSceneName();
    // Scenes are switched by ID, so a script that knows only the name calls this first and passes
    // the result to switchScene.
    static int getIDForScene(const std::string& sceneName);
    static int getSceneWidth();
    static int getSceneHeight();
    // The transition out of the old scene comes before the one into the new scene, for example
    // switchScene(id, createFadeOut(1, color), createFadeIn(1, color)). Both are Dynamic, so a
    // swapped pair still compiles.
    static void switchScene(int sceneID, const rt::Dynamic& leave, const rt::Dynamic& enter);
    static void reloadCurrentScene(const rt::Dynamic& leave, const rt::Dynamic& enter);
    static bool isTransitioning();
    static rt::Dynamic createFadeOut(double duration, const rt::Dynamic& color);
    static rt::Dynamic createFadeIn(double duration, const rt::Dynamic& color);
    // One transition covers both scenes here, so there is no Out and In pair and no colour to
    // choose.
    static rt::Dynamic createCrossfadeTransition(double duration);
    static rt::Dynamic createPixelizeOut(double duration, const rt::Dynamic& color);
    static rt::Dynamic createPixelizeIn(double duration, const rt::Dynamic& color);
    static rt::Dynamic createBubblesOut(double duration, const rt::Dynamic& color);
    static rt::Dynamic createBubblesIn(double duration, const rt::Dynamic& color);
    static rt::Dynamic createBlindsOut(double duration, const rt::Dynamic& color);
    static rt::Dynamic createBlindsIn(double duration, const rt::Dynamic& color);
    static rt::Dynamic createRectangleOut(double duration, const rt::Dynamic& color);
    static rt::Dynamic createRectangleIn(double duration, const rt::Dynamic& color);
    static rt::Dynamic createCircleOut(double duration, const rt::Dynamic& color);
    static rt::Dynamic createCircleIn(double duration, const rt::Dynamic& color);
    // The direction is given as text. The four functions below fix it in their names, which lets
    // the compiler catch a misspelling that this form would accept.
    static rt::Dynamic createSlideTransition(double duration, const std::string& direction);
    static rt::Dynamic createSlideUpTransition(double duration);
    static rt::Dynamic createSlideDownTransition(double duration);
    static rt::Dynamic createSlideLeftTransition(double duration);
    static rt::Dynamic createSlideRightTransition(double duration);
    // The same text can mean two layers: getLayer(0, "3") asks for the layer whose ID is 3, while
    // getLayer(1, "3") asks for the one named "3". Every non-zero kind reads the name, so 1, 2 and
    // -1 are alike.
    static rt::Dynamic getLayer(int kind, const std::string& ref);
    static int getTopLayer();
    static int getBottomLayer();
    static int getMiddleLayer();
    static void showTileLayer(int kind, const std::string& ref);
    static void hideTileLayer(int kind, const std::string& ref);
    static double getTileLayerOpacity(int kind, const std::string& ref);
    static void fadeTileLayerTo(int kind, const std::string& ref, double opacity, double duration,
                                const rt::Dynamic& easing);
    static void setBlendModeForLayer(int kind, const std::string& ref, const rt::Dynamic& mode);
    static void setDrawingLayer(int kind, const std::string& ref);
    static void setDrawingLayerToActorLayer(const rt::Dynamic& actor);
    static void setDrawingLayerToSceneLayer();
    static void transitionToLayer(const rt::Dynamic& layer);

    // --- actors, regions and physics ---
    static rt::Dynamic createActor(const rt::Dynamic& type, double x, double y, int layerID);
    // Takes a layer constant where createActor takes a layer ID. Both are int, so passing one in
    // place of the other compiles without a warning.
    static rt::Dynamic createRecycledActor(const rt::Dynamic& type, double x, double y, int layerConst);
    static rt::Dynamic createRecycledActorOnLayer(const rt::Dynamic& type, double x, double y, int kind,
                                                  const std::string& ref);
    static void recycleActor(const rt::Dynamic& actor);
    static rt::Dynamic createActorInNextScene(const rt::Dynamic& type, double x, double y, int layerID);
    static rt::Dynamic getLastCreatedActor();
    static rt::Dynamic getActor(int actorID);
    static rt::Dynamic getActorsOfType(const rt::Dynamic& type);
    static rt::Dynamic getActorType(int resourceID);
    static rt::Dynamic getActorTypeByName(const std::string& typeName);
    static rt::Dynamic getAllActorTypes();
    static rt::Dynamic getActorGroup(int groupID);
    static rt::Dynamic getGroupByName(const std::string& groupName);
    static rt::Dynamic createBoxRegion(double x, double y, double w, double h);
    static rt::Dynamic createCircularRegion(double x, double y, double r);
    static rt::Dynamic getLastCreatedRegion();
    static rt::Dynamic getRegion(int regionID);
    // Takes the region's ID, while isInRegion and getActorsInRegion take the region itself.
    static void removeRegion(int regionID);
    static rt::Dynamic getAllRegions();
    static bool isInRegion(const rt::Dynamic& actor, const rt::Dynamic& region);
    static rt::Dynamic getActorsInRegion(const rt::Dynamic& region);
    static void setGravity(double x, double y);
    static rt::Dynamic getGravity();
    static void enableContinuousCollisions();
    // Converts from pixels to the units of the physics world; toPixelUnits goes the other way.
    // Both sides are plain doubles, so nothing marks a value as already converted, and each value
    // must go through just once.
    static double toPhysicalUnits(double value);
    static double toPixelUnits(double value);
    static void makeActorNotPassThroughTerrain(const rt::Dynamic& actor);
    static void enableDebugDrawing();
    static void disableDebugDrawing();

    // --- camera, screen and time ---
    static double getScreenX();
    static double getScreenY();
    static double getScreenXCenter();
    static double getScreenYCenter();
    static rt::Dynamic getCamera();
    static int getScreenWidth();
    static int getScreenHeight();
    static double getStageWidth();
    static double getStageHeight();
    static void startShakingScreen(double intensity, double duration);
    static void stopShakingScreen();
    // The order is top, left, bottom, right. With (10, 20, 30, 40) the left side gets 20 and the
    // right side 40, which differs from the clockwise order used by style sheets.
    static void setOffscreenTolerance(double top, double left, double bottom, double right);
    static void setTimeScale(double scale);
    static void pause();
    static void unpause();
    static void pauseAll();
    static void unpauseAll();
    static void toggleFullScreen();
    static void exitGame();
    static std::string gameURL();

    // --- backgrounds, tiles, atlases and fonts ---
    static void setColorBackground(int color, int second);
    // The layer is given by name alone, with no kind in front, so an ID written as text would be
    // taken for a name. changeBackground and removeBackground use the (kind, text) pair instead.
    static void addBackground(const std::string& backgroundName, const std::string& layerName, int order);
    static void addBackgroundFromImage(const rt::Dynamic& image, bool tiled, const std::string& layerName, int order);
    static void changeBackground(int kind, const std::string& ref, const std::string& backgroundName);
    static void changeBackgroundImage(int kind, const std::string& ref, const rt::Dynamic& image);
    static void removeBackground(int kind, const std::string& ref);
    static void setScrollFactorForLayer(int kind, const std::string& ref, double x, double y);
    static void setScrollSpeedForBackground(int kind, const std::string& ref, double x, double y);
    static int getTileWidth();
    static int getTileHeight();
    static rt::Dynamic getTileLayerAt(int kind, const std::string& ref);
    // The row comes first, which is the reverse of an (x, y) pair: the tile in row 1 and column 2
    // is getTileAt(1, 2, kind, ref). The other functions here that take a row and a column keep
    // this order.
    static rt::Dynamic getTileAt(double row, double col, int kind, const std::string& ref);
    static bool tileExistsAt(double row, double col, int kind, const std::string& ref);
    static int getTileIDAt(double row, double col, int kind, const std::string& ref);
    static int getTileColIDAt(double row, double col, int kind, const std::string& ref);
    static std::string getTileDataAt(double row, double col, int kind, const std::string& ref);
    static int getTilesetIDAt(double row, double col, int kind, const std::string& ref);
    static bool tileCollisionAt(double row, double col, int kind, const std::string& ref);
    static int getTilePosition(double axis, double value);
    static int getTilesetIDByName(const std::string& tilesetName);
    // The tileset comes before the tile, and both are int. getTilesetIDByName supplies the first
    // when only the tileset's name is known.
    static void setTileAt(double row, double col, int kind, const std::string& ref, int tilesetID, int tileID);
    static void removeTileAt(double row, double col, int kind, const std::string& ref);
    static rt::Dynamic getTileForCollision(const rt::Dynamic& collision, const rt::Dynamic& point);
    static std::string getTileDataForCollision(const rt::Dynamic& collision, const rt::Dynamic& point);
    static void createDynamicTile(const rt::Dynamic& shape, double x, double y, int layerID, double width,
                                  double height);
    static void loadAtlas(int atlasID);
    static void unloadAtlas(int atlasID);
    static bool atlasIsLoaded(int atlasID);
    static rt::Dynamic getFont(int fontID);

    // --- input ---
    static bool isKeyDown(const std::string& control);
    static bool isKeyPressed(const std::string& control);
    static bool isKeyReleased(const std::string& control);
    static bool isCtrlDown();
    static bool isShiftDown();
    static void simulateKeyPress(const std::string& control);
    static void simulateKeyRelease(const std::string& control);
    static bool isMouseDown();
    static bool isMousePressed();
    static bool isMouseReleased();
    static double getMouseX();
    static double getMouseY();
    static double getMouseWorldX();
    static double getMouseWorldY();
    static double getMousePressedX();
    static double getMousePressedY();
    static double getMouseReleasedX();
    static double getMouseReleasedY();
    static void showCursor();
    static void hideCursor();
    static std::string charFromCharCode(const rt::Dynamic& code);

    // --- sound ---
    static void mute();
    static void unmute();
    static rt::Dynamic getSound(int soundID);
    static rt::Dynamic getSoundByName(const std::string& soundName);
    static void playSound(const rt::Dynamic& sound);
    static void loopSound(const rt::Dynamic& sound);
    static void playSoundOnChannel(const rt::Dynamic& sound, int channel);
    static void loopSoundOnChannel(const rt::Dynamic& sound, int channel);
    static void stopSoundOnChannel(int channel);
    static void pauseSoundOnChannel(int channel);
    static void resumeSoundOnChannel(int channel);
    // The volume comes first and the channel last, but the fade functions below put the channel
    // first. Numbers convert silently, so setVolumeForChannel(2, 0.5) compiles and means volume 2
    // on channel 0, not half volume on channel 2.
    static void setVolumeForChannel(double volume, int channel);
    static void stopAllSounds();
    static void setVolumeForAllSounds(double volume);
    // Channel first, then time: fadeInSoundOnChannel(2, 1.5) is channel 2 with a time of 1.5.
    // Reversed, the 1.5 would be cut to channel 1.
    static void fadeInSoundOnChannel(int channel, double time);
    static void fadeOutSoundOnChannel(int channel, double time);
    static void fadeInForAllSounds(double time);
    static void fadeOutForAllSounds(double time);
    static double getPositionForChannel(int channel);
    static double getSoundLengthForChannel(int channel);
    static double getSoundLength(const rt::Dynamic& sound);

    // --- saving, web and platform services ---
    static void saveGame(const std::string& storeName, const rt::Function& onComplete);
    static void loadGame(const std::string& storeName, const rt::Function& onComplete);
    static void saveData(const std::string& storeName, const std::string& tag, const rt::Dynamic& value,
                         const rt::Function& onComplete);
    // Has a return value as well as a completion function, whereas loadGame returns nothing and
    // leaves its caller only the function.
    static rt::Dynamic loadData(const std::string& storeName, const std::string& tag, const rt::Function& onComplete);
    // Takes the same store and tag as saveData and loadData. It has no completion function, so the
    // answer is the return value.
    static bool checkData(const std::string& storeName, const std::string& tag);
    static void openURLInBrowser(const std::string& url);
    // Returns nothing, so whatever the request yields can reach the script only through
    // onComplete. openURLInBrowser takes no function and gives nothing back.
    static void visitURL(const std::string& url, const rt::Function& onComplete);
    static void postToURL(const std::string& url, const rt::Dynamic& data, const rt::Function& onComplete);
    static void defaultURLHandler(const rt::Dynamic& event);
    static void simpleTweet(const std::string& message, const std::string& link);
    // Where simpleTweet sends its message; the query key is fixed, the page is ours to choose.
    static std::string SHORT_MESSAGE_PAGE;
    // Both the characters and the pointer are const, so this stays fixed while SHORT_MESSAGE_PAGE,
    // a plain string, may be assigned another page.
    static const char* const DEFAULT_SHORT_MESSAGE_PAGE;

    // --- images, image instances and filters (ScriptImages.cpp) ---
    using Image = std::shared_ptr<platform::media::BitmapData>;
    using ImageInstance = std::shared_ptr<graphics::BitmapWrapper>;
    // Public, while the registration functions for the other concerns are private to the class.
    static void describeImages(rt::ClassBuilder<Script>& c);
    static Image captureScreenshot();
    static Image getImageForActor(const rt::Dynamic& actor);
    static Image getExternalImage(const std::string& fileName);
    // Hands its outcome to the callback, unlike getExternalImage, which returns the image. Code
    // that needs the picture belongs inside the callback and not on the line after this call.
    static void loadImageFromURL(const std::string& url, const rt::Function& callback);
    static Image getSubImage(const Image& image, int x, int y, int w, int h);
    static Image resizeImage(const Image& image, double xScale, double yScale, bool smoothing);
    static void attachImageToActor(const ImageInstance& img, const rt::Dynamic& actor, int x, int y, int position);
    static void attachImageToHUD(const ImageInstance& img, int x, int y);
    static void attachImageToLayer(const ImageInstance& img, int refType, const std::string& ref, int x, int y,
                                   int position);
    static void removeImage(const ImageInstance& img);
    static void setOrderForImage(const ImageInstance& img, int order);
    static int getOrderForImage(const ImageInstance& img);
    static void bringImageBack(const ImageInstance& img);
    static void bringImageForward(const ImageInstance& img);
    static void bringImageToBack(const ImageInstance& img);
    static void bringImagetoFront(const ImageInstance& img);
    static void setXForImage(const ImageInstance& img, double value);
    static void setYForImage(const ImageInstance& img, double value);
    static void setOriginForImage(const ImageInstance& img, double x, double y);
    // Tweens, in seconds; a null easing is linear.
    static void fadeImageTo(const ImageInstance& img, double alpha, double duration, const rt::Dynamic& easing);
    static void growImageTo(const ImageInstance& img, double scaleX, double scaleY, double duration,
                            const rt::Dynamic& easing);
    static void spinImageTo(const ImageInstance& img, double angle, double duration, const rt::Dynamic& easing);
    static void spinImageBy(const ImageInstance& img, double angle, double duration, const rt::Dynamic& easing);
    static void moveImageTo(const ImageInstance& img, double x, double y, double duration, const rt::Dynamic& easing);
    // The numbers are changes and not a destination. From (10, 20), moveImageBy with (5, 0) ends
    // at (15, 20), while moveImageTo with the same numbers ends at (5, 0).
    static void moveImageBy(const ImageInstance& img, double dx, double dy, double duration,
                            const rt::Dynamic& easing);
    static void clearFiltersForImage(const ImageInstance& img);
    // Both arguments are Dynamic, while most image functions here take typed pointers, so the
    // compiler does not catch the wrong kind of value. The filter is a description from one of the
    // create functions below.
    static void setFilterForImage(const rt::Dynamic& img, const rt::Dynamic& filter);
    static void filterImage(const rt::Dynamic& img, const rt::Dynamic& filter);
    // The const covers the pointer and not the pixels. This function and the other void ones on an
    // Image can only act on the bitmap itself, and everyone who shares that pointer sees the
    // change.
    static void clearImage(const Image& img);
    static void clearImagePartially(const Image& img, int x, int y, int w, int h);
    static void fillImage(const Image& img, int color);
    static void imageSetPixel(const Image& img, int x, int y, int color);
    // Accepts fractional positions, where imageSetPixel takes whole ones, so a computed coordinate
    // can be passed here but has to be made an int before the pixel is written.
    static int imageGetPixel(const Image& img, double x, double y);
    static void imageSwapColor(const Image& img, int from, int to);
    static void flipImageHorizontal(const Image& img);
    static void flipImageVertical(const Image& img);
    // The blend mode is a name of BlendModes (or a framework mode number); null draws normally.
    static void drawImageOnImage(const Image& source, const Image& dest, int x, int y, const rt::Dynamic& blendMode);
    static void drawTextOnImage(const Image& img, const std::string& text, int x, int y, const rt::Dynamic& font);
    static void clearImageUsingMask(const Image& img, const Image& mask, int x, int y);
    static void retainImageUsingMask(const Image& img, const Image& mask, int x, int y);
    // Filter descriptions: the kind name, then its numbers.
    static rt::Ref<rt::Array> createGrayscaleFilter();
    static rt::Ref<rt::Array> createNegativeFilter();
    // Building a filter changes no image, since no image is passed in. The returned array is plain
    // data that takes effect once it is given to setFilterForImage or filterImage.
    static rt::Ref<rt::Array> createTintFilter(int color, double amount);
    static rt::Ref<rt::Array> createSepiaFilter();
    static rt::Ref<rt::Array> createHueFilter(double h);
    static rt::Ref<rt::Array> createSaturationFilter(double s);
    static rt::Ref<rt::Array> createBrightnessFilter(double b);
    // Text encodings.
    static std::string imageToText(const Image& img);
    static Image imageFromText(const std::string& text);
    // The string serves as a byte buffer and may contain zero bytes, so its length counts and not
    // a terminator. Base64 turns every 3 bytes into 4 characters: 5 bytes become 8, the last of
    // them padding.
    static std::string toBase64(const std::string& bytes);
    static std::string fromBase64(const std::string& text);
    static std::string convertToPseudoUnicode(const std::string& text);

protected:
    // Writes one of the behaviour's own attributes and announces the new value
    // to its property-change listeners; the value is made only when they listen.
    template <class V, class W>
    void set(const char* name, V& member, W&& value) {
        // Forwarding lets a temporary be moved into the field instead of copied. After this line
        // value may be empty, so nothing below may read it.
        member = std::forward<W>(value);
        // Reads the field and not the argument, for the argument may have been moved from and the
        // field has its own type: writing 2.7 to an int attribute stores 2, and listeners are told
        // 2. Old and new are not compared, so writing an equal value is announced again.
        if (checkProperties) propertyChanged(name, rt::ValueTraits<V>::toDynamic(member));
    }
    // Where an actor behaviour records a registration on its actor; scene behaviours record nothing.
    virtual void recordListener(const rt::Ref<rt::Array>& list, const rt::Function& fn);
    // The actor that owns this behaviour; null for scene behaviours.
    virtual rt::Ref<rt::Object> ownActor() const;

private:
    // Registration by concern, one per source file.
    static void describeScenes(rt::ClassBuilder<Script>& c);
    static void describeActors(rt::ClassBuilder<Script>& c);
    static void describeWorld(rt::ClassBuilder<Script>& c);
    static void describeTiles(rt::ClassBuilder<Script>& c);
    static void describeInput(rt::ClassBuilder<Script>& c);
    static void describeSound(rt::ClassBuilder<Script>& c);
    static void describeServices(rt::ClassBuilder<Script>& c);

    // A raw pointer that keeps nothing alive, fit for a lookup that runs no script code. Where a
    // behaviour's code may run, use heldSceneManager, because that code could release the manager
    // during the call.
    static BehaviorManager* sceneManager();
    // The scene's manager held, for a call that runs a behaviour's code.
    static rt::Ref<BehaviorManager> heldSceneManager();
    // Common to runLater and runPeriodically; delay is the wait before the one run or the interval
    // between runs, depending on repeats.
    static rt::Ref<TimedTask> addTask(double delay, const rt::Function& toExecute, const rt::Dynamic& actor,
                                      bool repeats);
    void dropPairs(const rt::Function& fn, const rt::Ref<rt::Array>& list);
    // Appends and records.
    void file(const rt::Ref<rt::Array>& list, const rt::Function& fn);
    // Files into the list an actor or region holds under a field name; false (after the
    // message naming what is missing) when there is no owner.
    bool fileOn(const rt::Dynamic& owner, const char* listName, const char* ownerKind, const rt::Function& fn);
    // Two numbers pick the event: metaType for the family and type within it, the latter being
    // what the public mobile and game center methods receive. Both are int, so the order is up to
    // the caller.
    void addNativeListener(int metaType, int type, const rt::Function& fn);
};

}  // namespace com::brevant::behavior
