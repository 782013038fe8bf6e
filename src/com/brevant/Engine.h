#pragma once

#include <exception>
#include <memory>
#include <random>
#include <vector>
#include <string>

#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Dynamic.h"
#include "runtime/IntHashTable.h"
#include "runtime/IntMap.h"
#include "runtime/Object.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"
#include "platform/events/EventDispatcher.h"

namespace platform::display {
class Sprite;
class Shape;
class Stage;
class DisplayObject;
}  // namespace platform::display
namespace com::brevant::models {
class Actor;
class Background;
class Scene;
class GameDataAccess;
}  // namespace com::brevant::models
namespace com::brevant::models::actor {
class Collision;
}
namespace physics::dynamics {
class PhDebugDraw;
}
namespace com::brevant::graphics {
class G;
}
namespace com::brevant::graphics::transitions {
class Transition;
}
namespace com::brevant::graphics::shaders {
class PostProcess;
}
namespace com::brevant::behavior {
class BehaviorManager;
class TimedTask;
}


namespace com::brevant {

// The single object that runs a game: the fixed-step loop, scenes, listener
// lists, game attributes, tasks, collision dispatch, camera and drawing pass.
//
// Every field stays reachable by name with the conversions of its declared kind;
// the loop itself holds its transitions, actors, behaviours and canvas by their
// own classes and calls them directly, so a misspelt member fails to compile.
class Engine : public rt::Object {
public:
    using ObjRef = rt::Ref<rt::Object>;
    using ObjectTable = rt::IntHashTable<ObjRef>;
    using PairTable = rt::IntHashTable<rt::Ref<rt::IntMap>>;
    using SpritePtr = std::shared_ptr<platform::display::Sprite>;
    using TransitionRef = rt::Ref<graphics::transitions::Transition>;
    using ActorPtr = std::shared_ptr<models::Actor>;
    using CollisionRef = std::shared_ptr<models::actor::Collision>;
    using TaskRef = rt::Ref<behavior::TimedTask>;
    using PassRef = rt::Ref<graphics::shaders::PostProcess>;

    // Allocated with every field null, 0 or false; the real start is the
    // constructor taking the root.
    Engine();
    explicit Engine(const SpritePtr& root);
    // Cuts the link of every actor still linked here: a script may hold an
    // actor longer than its engine lives.
    ~Engine() override;
    static void describe(rt::ClassBuilder<Engine>& c);
    static rt::Ref<Engine> create(const SpritePtr& root);

    // --- member fields, in declaration order ---
    double zoomMultiplier = 0;
    bool isHUDZoomable = false;
    ObjRef world;
    double gravityX = 0;
    double gravityY = 0;
    double physicalWidth = 0;
    double physicalHeight = 0;
    TransitionRef leave;
    TransitionRef enter;
    int sceneToEnter = 0;
    int shakeTimer = 0;
    double shakeIntensity = 0;
    bool isShaking = false;
    rt::Ref<models::Scene> scene;
    ActorPtr camera;
    rt::Ref<rt::Array> channels;
    rt::Ref<rt::Array> tasks;
    rt::Ref<ObjectTable> regions;
    rt::Ref<rt::IntMap> terrainRegions;
    rt::Ref<rt::IntMap> joints;
    SpritePtr defaultGroup;
    // The game's root display object.
    SpritePtr root;
    std::shared_ptr<platform::display::Shape> colorLayer;
    SpritePtr master;
    SpritePtr hudLayer;
    SpritePtr transitionBitmapLayer;
    SpritePtr transitionLayer;
    SpritePtr debugLayer;
    rt::Ref<graphics::G> g;
    rt::Ref<rt::IntMap> groups;
    rt::Ref<rt::StringMap> reverseGroups;
    rt::Ref<ObjectTable> allActors;
    int nextID = 0;
    rt::Ref<rt::IntMap> actorsPerLayer;
    rt::Ref<ObjectTable> hudActors;
    rt::Ref<rt::IntMap> actorsOfType;
    rt::Ref<rt::IntMap> recycledActorsOfType;
    rt::Ref<rt::Array> actorsToCreateInNextScene;
    rt::Ref<ObjectTable> layers;
    rt::Ref<rt::StringMap> layersByName;
    rt::Ref<rt::Array> interactiveLayers;
    rt::Ref<rt::Array> backgroundLayers;
    rt::Ref<rt::StringMap> dynamicTiles;
    rt::Ref<rt::Array> animatedTiles;
    int topLayer = 0;
    int bottomLayer = 0;
    int middleLayer = 0;
    rt::Ref<rt::IntMap> layersToDraw;
    bool tileUpdated = false;
    rt::Ref<rt::IntMap> loadedAtlases;
    rt::Ref<rt::IntMap> atlasesToLoad;
    rt::Ref<rt::IntMap> atlasesToUnload;
    rt::Ref<rt::Array> actorsToCreate;
    rt::Ref<rt::StringMap> gameAttributes;
    rt::Ref<behavior::BehaviorManager> behaviors;
    double lastTime = 0;
    double acc = 0;
    double mx = 0;
    double my = 0;
    rt::Ref<PairTable> collisionPairs;
    rt::Ref<rt::Array> disableCollisionList;
    bool keyPollOccurred = false;
    rt::Ref<rt::StringMap> whenKeyPressedListeners;
    bool hasKeyPressedListeners = false;
    rt::Ref<rt::Array> whenAnyKeyPressedListeners;
    rt::Ref<rt::Array> whenAnyKeyReleasedListeners;
    rt::Ref<rt::Array> whenAnyGamepadPressedListeners;
    rt::Ref<rt::Array> whenAnyGamepadReleasedListeners;
    rt::Ref<rt::ObjectMap> whenTypeGroupCreatedListeners;
    rt::Ref<rt::ObjectMap> whenTypeGroupDiesListeners;
    rt::Ref<rt::IntMap> typeGroupPositionListeners;
    rt::Ref<rt::IntMap> collisionListeners;
    rt::Ref<rt::ObjectMap> soundListeners;
    rt::Ref<rt::Array> whenUpdatedListeners;
    rt::Ref<rt::Array> whenDrawingListeners;
    rt::Ref<rt::Array> whenMousePressedListeners;
    rt::Ref<rt::Array> whenMouseReleasedListeners;
    rt::Ref<rt::Array> whenMouseMovedListeners;
    rt::Ref<rt::Array> whenMouseDraggedListeners;
    rt::Ref<rt::Array> whenPausedListeners;
    rt::Ref<rt::Array> whenSwipedListeners;
    rt::Ref<rt::Array> whenMTStartListeners;
    rt::Ref<rt::Array> whenMTDragListeners;
    rt::Ref<rt::Array> whenMTEndListeners;
    rt::Ref<rt::Array> whenFocusChangedListeners;
    rt::Ref<rt::Array> nativeListeners;
    ObjRef shader;
    SpritePtr shaderLayer;
    rt::Ref<rt::Array> shaders;
    bool isFullScreen = false;
    ObjRef stats;

    // --- statics, in declaration order ---
    static std::string DOODAD;
    static std::string INTERNAL_SHIFT;
    static std::string INTERNAL_CTRL;
    static bool NO_PHYSICS;
    static bool DEBUG_DRAW;
    static std::string IMG_BASE;
    static double SCALE;
    static bool checkedWideScreen;
    static bool isStandardIOS;
    static bool isExtendedIOS;
    static bool isIPhone6;
    static bool isIPhone6Plus;
    static bool isTabletIOS;
    static rt::Ref<Engine> engine;
    static bool landscape;
    static double cameraX;
    static double cameraY;
    static double screenScaleX;
    static double screenScaleY;
    static double originalScaleX;
    static double originalScaleY;
    static int screenOffsetX;
    static int screenOffsetY;
    static int screenWidth;
    static int screenHeight;
    static int sceneWidth;
    static int sceneHeight;
    static int screenWidthHalf;
    static int screenHeightHalf;
    static bool paused;
    static bool started;
    static ObjRef events;
    static int ITERATIONS;
    static double physicsScale;
    static int paddingLeft;
    static int paddingRight;
    static int paddingTop;
    static int paddingBottom;
    static std::string ngID;
    static std::string ngKey;
    static ObjRef movieClip;
    static std::shared_ptr<platform::display::Stage> stage;
    static int STEP_SIZE;
    static int MS_PER_SEC;
    static double elapsedTime;
    static double timeScale;
    static bool debug;
    static bool debugDraw;
    static rt::Ref<physics::dynamics::PhDebugDraw> debugDrawer;

    // Puts every static back to the value it is defined with (tests run several
    // engines); the engine running until then is disposed of first.
    static void resetStatics();

    // --- operations (full-screen) ---
    void onKeyDown(const rt::Dynamic& event);
    bool isInFullScreen();
    void toggleFullscreen(bool forceLeave);
    // Post-processing passes.
    void addShader(const PassRef& pass, bool addToDisplay = true);
    void clearShaders();
    void toggleShadersForHUD();
    void resetShaders();
    void begin(int initSceneID);
    // Scene loading.
    void loadScene(int sceneID);
    void initPhysics();
    void loadActors();
    void loadDeferredActors();
    void initActorScripts();
    void loadCamera();
    void loadRegions();
    void loadTerrainRegions();
    void loadJoints();
    void loadTerrain();
    void initLayers();
    void setColorBackground(const rt::Dynamic& bg);
    void optimizePool(int typeID, int count);
    void cleanup();
    // Ends this engine for good: the scene goes as at a switch, then what the
    // engine itself holds, so nothing it made is left holding the rest.
    void dispose();
    void switchScene(int sceneID, const TransitionRef& leave, const TransitionRef& enter);
    void enterScene();
    bool isTransitioning();
    bool isTransitioningOut();
    // Actors: creation, pools and revival, removal, layer containers and HUD entries.
    rt::Dynamic createActorInNextScene(const rt::Dynamic& type, double x, double y, int layerConst);
    rt::Dynamic createActor(const rt::Dynamic& instance, bool addToScene);
    void removeActor(const ActorPtr& actor);
    void removeActorFromLayer(const ActorPtr& actor, int layerID);
    void moveActorToLayer(const ActorPtr& actor, int layerID);
    void recycleActor(const ActorPtr& actor);
    rt::Dynamic getRecycledActorOfType(const rt::Dynamic& type, double x, double y, int layerConst);
    rt::Dynamic getRecycledActorOfTypeOnLayer(const rt::Dynamic& type, double x, double y, int layerID);
    rt::Dynamic createActorOfType(const rt::Dynamic& type, double x, double y, int layerID);
    int getTopLayer();
    int getBottomLayer();
    int getMiddleLayer();
    // The loop.
    void update(double elapsed);
    void onUpdate(const rt::Dynamic& event);
    void postUpdate(double currentTime);
    void onFocus(const rt::Dynamic& event);
    void onFocusLost(const rt::Dynamic& event);
    void focusChanged(bool lost);
    void handleCollision(const ActorPtr& actor, const CollisionRef& event);
    void soundFinished(int channelNum);
    void addTask(const TaskRef& task);
    void removeTask(const TaskRef& task);
    // Camera, shake and zoom.
    void shakeScreen(double intensity, double duration);
    void stopShakingScreen();
    void cameraFollow(const ActorPtr& actor, bool lockX, bool lockY);
    void moveCamera(double x, double y);
    void setZoom(double zoom);
    void pause();
    void unpause();
    bool isPaused();
    void draw();
    rt::Dynamic getValue(const std::string& behaviorName, const std::string& attributeName);
    void setValue(const std::string& behaviorName, const std::string& attributeName, const rt::Dynamic& value);
    rt::Dynamic say(const std::string& behaviorName, const std::string& msg, const rt::Dynamic& args);
    rt::Dynamic shout(const std::string& msg, const rt::Dynamic& args);
    rt::Dynamic getActor(int ID);
    rt::Dynamic getActorsOfType(const rt::Dynamic& type);
    rt::Dynamic getRecycledActorsOfType(const rt::Dynamic& type);
    void addHUDActor(const ActorPtr& actor);
    // What links an actor into this engine's scene takes only its own actors, not yet ended
    // (unless endedToo is false): one of another engine is refused, naming the member.
    void refuseForeignActor(const models::Actor& actor, const char* member, bool endedToo = true) const;
    void removeHUDActor(const ActorPtr& actor);
    // Layers (later work).
    // The scene's layer stack: colour background, animated tiles, ordering, load.
    void initLayerStack();
    // Draws a colour or gradient background into the colour layer.
    void drawColorBackground(const std::shared_ptr<models::Background>& background);
    // The draw pass's tile redraw: layers whose camera cell or tiles changed.
    void redrawTileLayers();
    // A layer by (kind, text): kind 0 reads text as the ID, any other kind as the name.
    rt::Dynamic getLayerByRef(int kind, const std::string& text);
    rt::Dynamic getLayer(int layerID);
    void moveToLayer(const ActorPtr& actor, int layerID);
    void sendToBack(const ActorPtr& actor);
    void sendBackward(const ActorPtr& actor);
    void bringToFront(const ActorPtr& actor);
    void bringForward(const ActorPtr& actor);
    int getNumberOfActorsWithinLayer(int layerID);
    int getNumberOfLayers();
    int getOrderOfLayer(int layerID);
    void moveLayerToOrder(int layerID, int order);
    // The same operations with a layer reference (kind, text), as scripts call them by name.
    void moveToLayerByRef(const ActorPtr& actor, int kind, const std::string& text);
    int getNumberOfActorsWithinLayerByRef(int kind, const std::string& text);
    int getOrderOfLayerByRef(int kind, const std::string& text);
    void moveLayerToOrderByRef(int kind, const std::string& text, int order);
    int getNextLayerID();
    void insertLayer(const ObjRef& layer, int order);
    void removeLayer(const ObjRef& layer);
    void refreshLayers();
    double getPhysicalWidth();
    double getPhysicalHeight();
    void enableGlobalSleeping();
    void disableGlobalSleeping();
    rt::Dynamic getGroup(int ID, const ActorPtr& actor);
    rt::Dynamic getGroupByName(const std::string& name);
    // Regions, terrain regions and joints.
    int nextJointID();
    void addJoint(const ObjRef& joint);
    rt::Dynamic getJoint(int ID);
    void destroyJoint(const ObjRef& joint);
    rt::Dynamic createRegion(double x, double y, const rt::Dynamic& shape, bool offset);
    rt::Dynamic createBoxRegion(double x, double y, double w, double h);
    rt::Dynamic createCircularRegion(double x, double y, double r);
    void addRegion(const ObjRef& region);
    void removeRegion(int ID);
    rt::Dynamic getRegion(int ID);
    rt::Dynamic getRegions(bool all);
    int nextRegionID();
    bool isInRegion(const ActorPtr& actor, const ObjRef& region);
    rt::Dynamic createTerrainRegion(double x, double y, const rt::Dynamic& shape, bool offset, int groupID);
    rt::Dynamic createBoxTerrainRegion(double x, double y, double w, double h, int groupID);
    rt::Dynamic createCircularTerrainRegion(double x, double y, double r, int groupID);
    void addTerrainRegion(const ObjRef& terrain);
    void removeTerrainRegion(int ID);
    rt::Dynamic getTerrainRegion(int ID);
    rt::Dynamic getTerrainRegions();
    int nextTerrainRegionID();
    // Physics world, terrain regions and joints (EnginePhysics.cpp).
    void updatePhysicsBounds();
    void advancePhysics();
    rt::Dynamic registerJoint(const ObjRef& joint, int jointID);
    rt::Dynamic createStickJoint(const ObjRef& one, const ObjRef& two, int jointID, bool collide, double damping,
                                 double frequency);
    rt::Dynamic createCustomStickJoint(const ObjRef& one, double x1, double y1, const ObjRef& two, double x2, double y2);
    rt::Dynamic createHingeJoint(const ObjRef& one, const ObjRef& two, const rt::Dynamic& point, int jointID, bool collide,
                                 bool limit, bool motor, double lower, double upper, double torque, double speed);
    rt::Dynamic createSlidingJoint(const ObjRef& one, const ObjRef& two, const rt::Dynamic& axis, int jointID,
                                   bool collide, bool limit, bool motor, double lower, double upper, double force,
                                   double speed);
    void setGameAttribute(const std::string& name, const rt::Dynamic& value);
    rt::Dynamic getGameAttribute(const std::string& name);
    void setOffscreenTolerance(int top, int left, int bottom, int right);
    void setScrollFactor(int layerID, double x, double y);

    // --- static functions ---
    static void initBehaviors(const ObjRef& manager, const rt::Dynamic& behaviorValues, const rt::Dynamic& parent,
                              const ObjRef& game, bool initialize);
    static double toPhysicalUnits(double v);
    static double toPixelUnits(double v);
    static rt::Dynamic vToPhysicalUnits(const rt::Dynamic& v);
    static rt::Dynamic vToPixelUnits(const rt::Dynamic& v);
    // The one listener loop; the numbered forms pass 0 to 5 event arguments.
    static void invokeListeners(const rt::Ref<rt::Array>& listeners);
    static void invokeListeners2(const rt::Ref<rt::Array>& listeners, const rt::Dynamic& a);
    static void invokeListeners3(const rt::Ref<rt::Array>& listeners, const rt::Dynamic& a, const rt::Dynamic& b);
    static void invokeListeners4(const rt::Ref<rt::Array>& listeners, const rt::Dynamic& a, const rt::Dynamic& b,
                                 const rt::Dynamic& c);
    static void invokeListeners5(const rt::Ref<rt::Array>& listeners, const rt::Dynamic& a, const rt::Dynamic& b,
                                 const rt::Dynamic& c, const rt::Dynamic& d);
    static void invokeListeners6(const rt::Ref<rt::Array>& listeners, const rt::Dynamic& a, const rt::Dynamic& b,
                                 const rt::Dynamic& c, const rt::Dynamic& d, const rt::Dynamic& e);
    // The loop behind the six: args are the event arguments (the list is appended), line is the
    // runner's position reported in a trace, file the source file named there. The list is
    // taken by value: callers pass an owner's field, which a listener may empty or replace.
    static void runListeners(rt::Ref<rt::Array> listeners, rt::Args args, int line, const char* method,
                             const char* file = "Engine");

    // A project setting (a static of the game's settings class), null when there is none.
    static rt::Dynamic projectSetting(const std::string& name);

    // The game data scenes load from; null before begin has read it.
    models::GameDataAccess* gameData();

    // Tile-sheet flags of a sheet animation's redraw.
    static int sheetDrawFlags(bool tint, const std::string& blendName);
    // Redraws the single tile of the actor's sheet animation when it asks for it.
    void refreshSheet(const ActorPtr& actor);

    // Whether the per-frame handler is still registered (a missing default scene removes it).
    bool handlingFrames() const { return frameListener_ != nullptr; }

    // Every actor that links to this engine says so once; the engine cuts
    // those links when it goes (see ~Engine).
    void linkActor(const ActorPtr& actor);

private:
    void construct(const SpritePtr& rootObject);
    void registerStageHandlers();
    void removeFrameHandler();
    // Frames and focus changes no longer reach this engine.
    void removeStageHandlers();
    void createDisplayContainers();
    void createSoundChannels();
    void copyGameAttributes();
    void freshSceneContainers();
    void dropSceneContainers();
    void destroyPools();
    void destroyRegions();
    void destroyTerrainRegions();
    // Whether an earlier load left objects here that only the engine's cleanup lets go.
    bool holdsLoadedScene() const;
    void selectAtlases();
    std::vector<rt::Ref<rt::Array>*> sceneListenerLists();
    void buildGroups();
    void runTasks();
    void runKeyListeners();
    void runMouseListeners();
    void updateRegions(double elapsed);
    void updateActors(double elapsed);
    void updateActor(const ActorPtr& actor, double elapsed);
    static bool isOnScreen(double colX, double colY, double width, double height);
    void disableDeadActorsCollisions();
    void updateAnimatedTiles(double elapsed);
    void updateTransitions(double elapsed);
    void updateLayers(double elapsed);
    void updateShake();
    void refreshActorsForDrawing();
    void refreshActorForDrawing(const ActorPtr& actor);
    void clearOverlays();
    void dropGoneHUDActors();
    void drawActors(graphics::G& canvas);
    void pollTransitions();
    // A scene's data refused by its reader ends the run at the frame it was met in, even where
    // a script's function loaded it and the caller traced the error as the script's own.
    void endOnUnreadableScene();
    std::exception_ptr unreadableScene_;
    bool dispatchPair(int key1, int key2, const CollisionRef& event, bool switched);
    static rt::Dynamic mirrored(const CollisionRef& event);
    void setAllActorsPaused(bool pause);

    std::vector<std::weak_ptr<models::Actor>> linkedActors_;
    platform::events::Listener frameListener_;
    platform::events::Listener focusListener_;
    platform::events::Listener focusLostListener_;
    std::minstd_rand random_{std::random_device{}()};
};

}  // namespace com::brevant
