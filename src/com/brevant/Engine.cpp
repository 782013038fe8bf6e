/*
 * Runs the game: holds the global engine state, starts scenes, steps them at a fixed rate and
 * passes events to script listeners. create() makes an engine, and construct() takes over from the
 * running one, hooks the stage and calls begin(), which loads the data and the first scene. Each
 * frame event enters onUpdate(), which adds the elapsed time to acc; postUpdate() spends it in
 * update() calls of STEP_SIZE ms and then draws once. The statics outlive a single engine, so
 * resetStatics() puts them back between runs. The last part registers members for access by name.
 */
#include "com/brevant/Engine.h"
#include "com/brevant/StageSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "com/brevant/Input.h"
#include "com/brevant/Data.h"
#include "com/brevant/io/DataError.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/behavior/TimedTask.h"
#include "com/brevant/graphics/G.h"
#include "com/brevant/graphics/shaders/PostProcess.h"
#include "com/brevant/models/Sound.h"
#include "com/brevant/graphics/transitions/FadeInTransition.h"
#include "com/brevant/models/SoundChannel.h"
#include "com/brevant/models/scene/Tile.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "com/brevant/models/Region.h"
#include "physics/dynamics/PhFixture.h"
#include "com/brevant/event/EventMaster.h"
#include "com/brevant/utils/StaticStarts.h"
#include "com/brevant/utils/Utils.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "com/brevant/models/Atlas.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/actor/Animation.h"
#include "com/brevant/models/actor/Collision.h"
#include "com/brevant/models/actor/Group.h"
#include "physics/dynamics/PhBody.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/system/FrameClock.h"
#include "platform/tween/Tweener.h"
#include "runtime/Convert.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "com/brevant/EngineDetail.h"
#include "com/brevant/utils/CallOutHold.h"

namespace com::brevant {

using ObjRef = Engine::ObjRef;
using engine_detail::CHANNELS;
using engine_detail::GROUP_OFFSET;
using engine_detail::SETTINGS_CLASS;
using engine_detail::inputUpdate;
using engine_detail::newList;

// --- statics: each start value is written here only (see engineStarts) ---
std::string Engine::DOODAD;
// The control names that begin() passes to Input::define() with key codes 16 and 17.
std::string Engine::INTERNAL_SHIFT = "iSHIFT";
std::string Engine::INTERNAL_CTRL = "iCTRL";
// This start value lasts until construct(), which sets the flag from the project's physicsMode.
bool Engine::NO_PHYSICS = false;
bool Engine::DEBUG_DRAW = false;
std::string Engine::IMG_BASE;
// Screen pixels per game unit: mouse and camera positions are divided by it, and the shake offset
// is multiplied by it.
double Engine::SCALE = 1.0;
bool Engine::checkedWideScreen = false;
bool Engine::isStandardIOS = false;
bool Engine::isExtendedIOS = false;
bool Engine::isIPhone6 = false;
bool Engine::isIPhone6Plus = false;
bool Engine::isTabletIOS = false;
// The running engine. construct() replaces it, after unhooking the previous one from the stage.
rt::Ref<Engine> Engine::engine;
bool Engine::landscape = false;
double Engine::cameraX = 0;
double Engine::cameraY = 0;
// The scales are zero until construct() copies them from the root. toggleFullscreen() copies them
// again after each change.
double Engine::screenScaleX = 0;
double Engine::screenScaleY = 0;
double Engine::originalScaleX = 0;
double Engine::originalScaleY = 0;
int Engine::screenOffsetX = 0;
int Engine::screenOffsetY = 0;
int Engine::screenWidth = 0;
int Engine::screenHeight = 0;
int Engine::sceneWidth = 0;
int Engine::sceneHeight = 0;
int Engine::screenWidthHalf = 0;
int Engine::screenHeightHalf = 0;
bool Engine::paused = false;
bool Engine::started = false;
// The native event queue, made by the event package's start-up initialiser.
ObjRef Engine::events;
int Engine::ITERATIONS = 3;
// Pixels per physics unit. At 10.0, toPhysicalUnits(50) gives 5 and toPixelUnits(5) gives 50.
double Engine::physicsScale = 10.0;
// The paddings are margins in game units by which isOnScreen() widens the visible area on each
// side.
int Engine::paddingLeft = 0;
int Engine::paddingRight = 0;
int Engine::paddingTop = 0;
int Engine::paddingBottom = 0;
std::string Engine::ngID;
std::string Engine::ngKey;
ObjRef Engine::movieClip;
// Must be set before an engine is created: with a null stage registerStageHandlers() hooks
// nothing, and no frame event reaches the engine.
std::shared_ptr<platform::display::Stage> Engine::stage;
namespace {
// The longest time one frame may carry into the steps, in ms.
constexpr double maxFrameTime = 200;
} // namespace

// The length of one simulation step in ms. Tasks and the shake timer count down by this value, and
// postUpdate() takes it off acc for each step.
int Engine::STEP_SIZE = 10;
int Engine::MS_PER_SEC = 1000;
double Engine::elapsedTime = 0;
double Engine::timeScale = 1.0;
bool Engine::debug = false;
bool Engine::debugDraw = false;
rt::Ref<physics::dynamics::PhDebugDraw> Engine::debugDrawer;

namespace {

// Every changeable static but the event queue, which a reset makes afresh.
const utils::StaticStarts engineStarts(
    Engine::DOODAD, Engine::INTERNAL_SHIFT, Engine::INTERNAL_CTRL, Engine::NO_PHYSICS, Engine::DEBUG_DRAW,
    Engine::IMG_BASE, Engine::SCALE, Engine::checkedWideScreen, Engine::isStandardIOS, Engine::isExtendedIOS,
    Engine::isIPhone6, Engine::isIPhone6Plus, Engine::isTabletIOS, Engine::engine, Engine::landscape, Engine::cameraX,
    Engine::cameraY, Engine::screenScaleX, Engine::screenScaleY, Engine::originalScaleX, Engine::originalScaleY,
    Engine::screenOffsetX, Engine::screenOffsetY, Engine::screenWidth, Engine::screenHeight, Engine::sceneWidth,
    Engine::sceneHeight, Engine::screenWidthHalf, Engine::screenHeightHalf, Engine::paused, Engine::started,
    Engine::ITERATIONS, Engine::physicsScale, Engine::paddingLeft, Engine::paddingRight, Engine::paddingTop,
    Engine::paddingBottom, Engine::ngID, Engine::ngKey, Engine::movieClip, Engine::stage, Engine::STEP_SIZE,
    Engine::MS_PER_SEC, Engine::elapsedTime, Engine::timeScale, Engine::debug, Engine::debugDraw, Engine::debugDrawer);

}  // namespace

namespace {

// Every engine started in this run. A script may make one by name while another
// runs (the newest takes over as the running engine) or write Engine.engine:
// each is let go at the run's end as the running one is, or its scene's actors
// and regions would hold each other for ever. Never destroyed, like the tween
// state their ends use.
std::vector<rt::Ref<Engine>>& startedEngines() {
    static auto* list = new std::vector<rt::Ref<Engine>>();
    return *list;
}

}  // namespace

void Engine::resetStatics() {
    // The engines are disposed while the statics still hold this run's values; restore() comes
    // after. The list is swapped out before the walk, so an engine started by a dispose goes into
    // a new list and does not disturb the loop. The comparison skips the engine disposed here as
    // long as the static still points at it.
    if (engine) engine->dispose();
    for (const rt::Ref<Engine>& started : std::exchange(startedEngines(), {}))
        if (started != engine) started->dispose();
    engineStarts.restore();
    // Input listens on the stage the reset lets go: left enabled, it would never
    // listen on the next run's stage.
    Input::resetStatics();
    // The game data and its description belong to one run: the next start reads
    // them afresh, and its settings object defines the controls again.
    Data::reset();
    models::actor::Animation::resetStatics();
    // Data::reset() does not touch the model. Without this line buildGameModel() would find the
    // last run's description and keep it.
    models::GameModel::instance = nullptr;
    models::GameModel::collisionMap.clear();
    // A fresh, empty native event queue, as at start-up.
    events = std::make_shared<event::EventMaster>();
    behavior::Script::resetStatics();
    utils::Utils::resetStatics();
}

// Reads a static of the project's settings class by name. Without that class the result is null,
// and each caller picks its own default: construct() then runs without physics and starts with
// scene 0.
rt::Dynamic Engine::projectSetting(const std::string& name) {
    const rt::Class* cls = rt::findClass(SETTINGS_CLASS);
    if (!cls) return rt::Dynamic();
    return rt::getStatic(*cls, name);
}

// --- construction ---

Engine::Engine() = default;

Engine::Engine(const SpritePtr& rootObject) { root = rootObject; }

Engine::~Engine() {
    // Actors point back at the engine without owning it, so the pointer is cleared before the
    // engine goes. The comparison leaves alone an actor that meanwhile belongs to another engine.
    for (const auto& link : linkedActors_)
        if (auto actor = link.lock(); actor && actor->engine == this) actor->engine = nullptr;
}

void Engine::linkActor(const ActorPtr& actor) {
    // Actors come and go by the thousand in a long run: gone ones are dropped as the list doubles.
    if (linkedActors_.size() >= 64 && linkedActors_.size() == linkedActors_.capacity())
        std::erase_if(linkedActors_, [](const std::weak_ptr<models::Actor>& w) { return w.expired(); });
    linkedActors_.push_back(actor);
}

// Construction takes two steps because construct() hands out references to the engine itself,
// which need a shared owner to exist already.
rt::Ref<Engine> Engine::create(const SpritePtr& rootObject) {
    auto e = std::make_shared<Engine>();
    e->construct(rootObject);
    return e;
}

void Engine::construct(const SpritePtr& rootObject) {
    // Scripts reach the engine through their own reference; it must never lag behind this one.
    behavior::Script::engine = selfRef<Engine>();
    zoomMultiplier = 1.0;
    isFullScreen = false;
    keyPollOccurred = false;
    isHUDZoomable = false;
    shaderLayer = std::make_shared<platform::display::Sprite>();
    root = rootObject;
    if (root) {
        root->mouseChildren = false;
        root->mouseEnabled = false;
    }
    // Once on, the flag stays on: the project setting can switch debug drawing on but not off.
    DEBUG_DRAW = DEBUG_DRAW || projectSetting("debugDraw").toFlag();
    // The replaced engine stops running: no more frames reach it, so none switches its scene.
    if (engine && engine.get() != this) engine->removeStageHandlers();
    engine = selfRef<Engine>();
    // The list holds a strong reference, so a replaced engine lives on until resetStatics()
    // disposes it.
    startedEngines().push_back(engine);
    isFullScreen = StageSettings::read().startInFullScreen;
    // The root has been fitted to the window by its owner, so its transform is read here, not set.
    // The current and the original scale start out equal. Without a root the scale is 1 and the
    // offset 0.
    screenScaleX = originalScaleX = root ? root->scaleX : 1;
    screenScaleY = originalScaleY = root ? root->scaleY : 1;
    screenOffsetX = root ? rt::intPart(root->x) : 0;
    screenOffsetY = root ? rt::intPart(root->y) : 0;
    rt::Dynamic mode = projectSetting("physicsMode");
    // A missing setting or the value 1 means no physics; another number turns physics on. This has
    // to be settled before begin(), because the game model is built with the flag.
    NO_PHYSICS = mode.isNull() ? true : mode.toInt() == 1;
    registerStageHandlers();
    rt::Dynamic first = projectSetting("initSceneID");
    begin(first.isNull() ? 0 : first.toInt());
    // Added after begin() has placed the other containers, so the shader layer lies above them.
    if (root) root->addChild(shaderLayer);
}

void Engine::registerStageHandlers() {
    if (!stage) return;
    using platform::events::Event;
    // The stage keeps the listeners, so they hold the engine weakly; a strong reference would let
    // the stage keep a finished engine alive. After the engine is gone, a late event finds nothing
    // to lock and does nothing.
    auto self = std::weak_ptr<Engine>(selfRef<Engine>());
    auto frame = platform::events::makeListener([self](Event&) {
        if (auto e = self.lock()) e->onUpdate(rt::Dynamic());
    });
    auto lost = platform::events::makeListener([self](Event&) {
        if (auto e = self.lock()) e->onFocusLost(rt::Dynamic());
    });
    auto gained = platform::events::makeListener([self](Event&) {
        if (auto e = self.lock()) e->onFocus(rt::Dynamic());
    });
    stage->addEventListener(Event::ENTER_FRAME, frame);
    stage->addEventListener(Event::DEACTIVATE, lost);
    stage->addEventListener(Event::ACTIVATE, gained);
    // Kept because removal needs the very listener objects that were added.
    frameListener_ = frame;
    focusLostListener_ = lost;
    focusListener_ = gained;
}

void Engine::removeFrameHandler() {
    if (stage && frameListener_) {
        stage->removeEventListener(platform::events::Event::ENTER_FRAME, frameListener_);
    }
    // Cleared even when there is no stage, so a second call does nothing.
    frameListener_ = nullptr;
}

void Engine::removeStageHandlers() {
    removeFrameHandler();
    if (stage) {
        if (focusLostListener_) stage->removeEventListener(platform::events::Event::DEACTIVATE, focusLostListener_);
        if (focusListener_) stage->removeEventListener(platform::events::Event::ACTIVATE, focusListener_);
    }
    focusLostListener_ = focusListener_ = nullptr;
}

// Null until begin has loaded the game data (an engine built piecemeal has none).
models::GameDataAccess* Engine::gameData() { return Data::instance.get(); }

// The steps follow what each one needs. The settings give the screen size, Data::get() builds the
// model, and the model supplies the atlases and game attributes. Containers and sound channels
// exist before loadScene() runs. construct() must have set the root and NO_PHYSICS beforehand.
void Engine::begin(int initSceneID) {
    loadedAtlases = rt::IntMap::make();
    atlasesToLoad = rt::IntMap::make();
    atlasesToUnload = rt::IntMap::make();
    Input::enable();
    // Plugged-in gamepads reach the controls from the start, not only once a loader asks for them.
    Input::enableJoystick();
    Input::define(INTERNAL_SHIFT, rt::Array::make({16}));
    Input::define(INTERNAL_CTRL, rt::Array::make({17}));
    StageSettings settings = StageSettings::read();
    landscape = settings.landscape;
    screenWidth = settings.stageWidth;
    screenHeight = settings.stageHeight;
    // The half is a whole number: a width of 641 gives 320.
    screenWidthHalf = rt::intPart(settings.stageWidth * 0.5);
    screenHeightHalf = rt::intPart(settings.stageHeight * 0.5);
    // The first use reads the game data; an error in it ends the start.
    Data::get();
    auto model = models::GameModel::get();
    // Active atlases are just noted here. The map serves as a set, with the id as both key and
    // value.
    for (const auto& [id, atlas] : model->atlases)
        if (atlas && atlas->active) atlasesToLoad->set(atlas->ID, atlas->ID);
    g = std::make_shared<graphics::G>();
    started = true;
    shakeIntensity = 0.01;
    tileUpdated = false;
    shakeTimer = 0;
    isShaking = false;
    leave = enter = nullptr;
    cameraX = cameraY = 0;
    acc = 0;
    // Time counts from here, so reading the game data above is not charged to the first frame.
    lastTime = platform::system::FrameClock::getTimer();
    sceneWidth = settings.stageWidth;
    sceneHeight = settings.stageHeight;
    createDisplayContainers();
    actorsToCreateInNextScene = newList();
    gameAttributes = rt::StringMap::make();
    // The frame-statistics overlay is not part of this build; showConsole is off in the game.
    copyGameAttributes();
    createSoundChannels();
    enter = std::make_shared<graphics::transitions::FadeInTransition>(0.5);
    enter->start();
    sceneToEnter = initSceneID;
    loadScene(initSceneID);
}

// The order of adding is the drawing order: colour at the back, then the scene, the HUD, the
// transition and the debug drawing. transitionBitmapLayer is made but not attached here. Without a
// root the containers still exist, unattached, so code that moves or fills them has something to
// work on.
void Engine::createDisplayContainers() {
    colorLayer = std::make_shared<platform::display::Shape>();
    master = std::make_shared<platform::display::Sprite>();
    hudLayer = std::make_shared<platform::display::Sprite>();
    transitionLayer = std::make_shared<platform::display::Sprite>();
    transitionBitmapLayer = std::make_shared<platform::display::Sprite>();
    debugLayer = std::make_shared<platform::display::Sprite>();
    if (!root) return;
    root->addChild(colorLayer);
    root->addChild(master);
    root->addChild(hudLayer);
    root->addChild(transitionLayer);
    root->addChild(debugLayer);
}

// The engine works on its own table, so setGameAttribute() replaces entries here and leaves those
// of the model as the game document gave them.
void Engine::copyGameAttributes() {
    auto model = models::GameModel::get();
    if (!model->gameAttributes) return;
    for (const auto& [name, value] : model->gameAttributes->entries()) gameAttributes->set(name, value);
}

void Engine::createSoundChannels() {
    channels = newList();
    auto self = selfRef<Engine>();
    // The index in the list is also the channel's number, which soundFinished() relies on when it
    // looks a channel up.
    for (int i = 0; i < CHANNELS; ++i)
        channels->push(rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<models::SoundChannel>(self, i))));
}

// --- the loop ---

void Engine::onUpdate(const rt::Dynamic&) {
    // Scripts called further down may let go of this engine. The hold lasts until the function
    // returns, so the rest of the frame still works on a living object. The other entry points
    // that call out to scripts open the same way.
    const utils::CallOutHold hold(*this);
    // Met between frames (a focus change, a sound's end): no frame runs on the half-loaded scene.
    endOnUnreadableScene();
    double now = platform::system::FrameClock::getTimer();
    double elapsed = now - lastTime;
    // A long stall is cut short so the game does not race to catch up. A gap of 3000 ms counts as
    // 200. With acc at 0 and 10 ms steps that gives 19 steps and leaves 10 ms over, because a step
    // needs more than STEP_SIZE.
    if (elapsed >= maxFrameTime) elapsed = maxFrameTime;
    acc += elapsed;
    elapsedTime = elapsed;
    // A scene switch at the end of a transition happens here, ahead of this frame's steps and not
    // in the middle of one.
    pollTransitions();
    postUpdate(now);
    // Catches a failure recorded after the last step, while the actors were refreshed or the frame
    // was drawn.
    endOnUnreadableScene();
}

void Engine::endOnUnreadableScene() {
    if (!unreadableScene_) return;
    const std::exception_ptr failed = unreadableScene_;
    // Cleared before the throw, so the same failure is reported once and not again by the next
    // frame.
    unreadableScene_ = nullptr;
    std::rethrow_exception(failed);
}

void Engine::pollTransitions() {
    if (leave) {
        // update() ticks the tweener too, but not when there is no scene. This call keeps the
        // leaving effect moving in both cases, so that isComplete() can become true.
        platform::tween::Tweener::update();
        if (leave->isComplete()) {
            leave->deactivate();
            // The switch is whole by now; a script's error from it is traced as a listener's is.
            // A scene whose data cannot be read ends the run, as unreadable data does at start-up.
            try {
                enterScene();
            } catch (const io::DataError&) {
                // The error is already on its way out. A recorded copy must not be thrown a second
                // time by endOnUnreadableScene().
                unreadableScene_ = nullptr;
                throw;
            } catch (const rt::TextError& e) {
                rt::trace("Engine", 0, e.message());
            }
        }
        // As long as a leaving transition is present, the entering one is not examined; its turn
        // comes on a later frame.
        return;
    }
    if (enter && enter->isComplete()) {
        enter->deactivate();
        enter->cleanup();
        enter = nullptr;
    }
}

void Engine::postUpdate(double currentTime) {
    const utils::CallOutHold hold(*this);
    // Both are written by name: a frame never carries more than its longest
    // elapsed time, and a step of no length would never use any of it up.
    const double mostCarried = maxFrameTime + std::max(STEP_SIZE, 0);
    // The test is negated so that NaN is caught too, since it fails every comparison: NaN becomes
    // 0. A value of 5000 with a 10 ms step is cut to 210.
    if (!(acc <= mostCarried)) acc = acc > mostCarried ? mostCarried : 0;
    // What is left over carries into the next frame. With 10 ms steps and 16 ms frames, the first
    // frame runs one step and keeps 6. The second starts from 22, runs two steps and keeps 2.
    // Exactly 10 ms is not enough for a step.
    while (STEP_SIZE > 0 && acc > STEP_SIZE) {
        update(STEP_SIZE);
        acc -= STEP_SIZE;
        // Input advances once for each step, not once for each frame, so a press seen by one step
        // is not taken as new by the next step of the same frame.
        inputUpdate();
        endOnUnreadableScene();
    }
    // This is the time at which the frame began, so the time spent in the steps above counts
    // towards the next frame's elapsed time.
    lastTime = currentTime;
    refreshActorsForDrawing();
    draw();
}

void Engine::refreshActorsForDrawing() {
    // Held for the walk: removing a dead actor runs the world's functions, which may clean
    // this engine up; the error of one removal is traced and the walk goes on.
    auto table = allActors;
    if (!table) return;
    table->forEach([this](int, const ObjRef& actor) {
        auto a = std::dynamic_pointer_cast<models::Actor>(actor);
        if (!a) return;
        try {
            refreshActorForDrawing(a);
        } catch (const rt::TextError& e) {
            rt::trace("Engine", 0, e.message());
        }
    });
}

void Engine::refreshActorForDrawing(const ActorPtr& a) {
    // An actor in mode 0 without a body is passed over completely, before the check for dead
    // actors.
    if (a->physicsMode == 0 && !a->body) return;
    refreshSheet(a);
    // Actors marked dead in a step are removed here, after the steps, so the walks within a step
    // need not cope with this removal.
    if (a->dead || a->dying) {
        removeActor(a);
    } else if (a->updateMatrix || a->resetOrigin) {
        a->updateDrawingMatrix();
        a->updateMatrix = false;
        a->resetOrigin = false;
    } else if (a->smoothMove && (a->drawX != a->realX || a->drawY != a->realY)) {
        a->updateDrawingMatrix();
    }
}

// One fixed step, whose order matters. Input, tasks and the update listeners come before
// advancePhysics(), so what they change takes effect in the same step. Regions and actors come
// after it and see the moved bodies. Transitions and layers follow the actors, so the layers use
// the camera position the actors left behind. Without a scene nothing runs at all, the tweener
// included.
void Engine::update(double elapsed) {
    const utils::CallOutHold hold(*this);
    if (!scene) return;
    platform::tween::Tweener::update();
    updatePhysicsBounds();
    runMouseListeners();
    runTasks();
    runKeyListeners();
    invokeListeners2(whenUpdatedListeners, elapsed);
    advancePhysics();
    updateRegions(elapsed);
    if (disableCollisionList) disableCollisionList->clear();
    // handleCollision() reports a pair once while it is marked in this table. Emptying the table
    // in each step lets two actors that still touch be reported again.
    if (collisionPairs) collisionPairs->clear();
    models::actor::Animation::updateAll(elapsed);
    updateActors(elapsed);
    // Raised by runKeyListeners() and lowered after the actors have been updated, so both the
    // listeners of this step and the actors run before it falls.
    keyPollOccurred = false;
    // updateActors() has just added the actors that died. Their collision handling is switched off
    // after its walk is over.
    disableDeadActorsCollisions();
    updateAnimatedTiles(elapsed);
    updateTransitions(elapsed);
    updateLayers(elapsed);
    if (!NO_PHYSICS && DEBUG_DRAW && debugLayer) {
        debugLayer->x = cameraX;
        debugLayer->y = cameraY;
    }
    updateShake();
}

void Engine::updateShake() {
    if (!isShaking) return;
    // The timer is in ms. A value of 50 with 10 ms steps moves the screen four times, and the
    // fifth step reaches 0 and stops the shaking.
    shakeTimer -= STEP_SIZE;
    if (shakeTimer <= 0) {
        stopShakingScreen();
        return;
    }
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double r1 = unit(random_);
    double r2 = unit(random_);
    // Picks an offset between minus and plus intensity times screen width. At intensity 0.01 and
    // width 640, an r1 of 0 gives -6.4, 0.5 gives 0, and values near 1 come close to 6.4. SCALE
    // then turns the result into screen pixels.
    double dx = -shakeIntensity * screenWidth + r1 * 2 * shakeIntensity * screenWidth;
    double dy = -shakeIntensity * screenHeight + r2 * 2 * shakeIntensity * screenHeight;
    if (!master) return;
    master->x = dx * SCALE;
    master->y = dy * SCALE;
}

void Engine::runMouseListeners() {
    // Turns screen pixels into whole game units: 300 at SCALE 2 is 150.
    int x = rt::intPart(Input::mouseX / SCALE);
    int y = rt::intPart(Input::mouseY / SCALE);
    // Copied before the listeners run, so the drag test at the end judges the state this step
    // began with.
    bool pressed = Input::mousePressed;
    if (pressed) {
        // The press position is stored before the listeners run, so they can already read it. The
        // release position is handled the same way.
        behavior::Script::mpx = x;
        behavior::Script::mpy = y;
        invokeListeners(whenMousePressedListeners);
    }
    if (Input::mouseReleased) {
        behavior::Script::mrx = x;
        behavior::Script::mry = y;
        invokeListeners(whenMouseReleasedListeners);
    }
    // Movement that stays within one game unit is not reported. Both coordinates are stored before
    // the listeners are called, so a listener finds the new position.
    if (x == mx && y == my) return;
    mx = x;
    my = y;
    invokeListeners(whenMouseMovedListeners);
    // A move in the same step as the press counts as a move but not as a drag. Dragging begins
    // with the next movement while the button is still held.
    if (Input::mouseDown && !pressed) invokeListeners(whenMouseDraggedListeners);
}

void Engine::runTasks() {
    if (!tasks) return;
    // Removal keeps the index, so the task that moves up is not skipped.
    int i = 0;
    while (tasks && i < tasks->length()) {
        auto task = tasks->get(i).objectAs<behavior::TimedTask>();
        if (!task || task->done) {
            tasks->removeAt(i);
            continue;
        }
        task->update(STEP_SIZE);
        if (tasks && task->done) {
            // The task's update may have changed the list, so its place is looked up again. Take
            // A, B and C: if B at index 1 removes A and is done, B is found at 0 and removed, i
            // drops to 0 and C runs next. If the task is no longer in the list, the walk just
            // moves on.
            int at = tasks->indexOf(rt::Dynamic(task));
            if (at >= 0) {
                tasks->removeAt(at);
                if (at < i) --i;
                continue;
            }
        }
        ++i;
    }
}

void Engine::runKeyListeners() {
    if (!hasKeyPressedListeners || !whenKeyPressedListeners) return;
    for (const std::string& control : whenKeyPressedListeners->keys()) {
        bool pressed = Input::pressed(control);
        bool released = Input::released(control);
        if (!pressed && !released) continue;
        // Looked up again for each control, because a listener may have replaced or cleared the
        // table. runListeners() accepts a null list.
        auto list = whenKeyPressedListeners ? whenKeyPressedListeners->get(control).array() : nullptr;
        invokeListeners3(list, pressed, released);
    }
    keyPollOccurred = true;
}

void Engine::updateRegions(double elapsed) {
    if (!regions) return;
    // The local reference keeps the table alive if a script replaces or clears the member during
    // the walk. Actors and layers are walked in the same way.
    auto table = regions;
    table->forEach([elapsed](int, const ObjRef& entry) {
        if (auto region = std::dynamic_pointer_cast<models::Region>(entry)) region->innerUpdate(elapsed, true);
    });
}

bool Engine::isOnScreen(double colX, double colY, double width, double height) {
    // The camera offset is negative and in screen pixels: cameraX of -200 at SCALE 2 puts the left
    // edge at 100. Without padding and with a width of 640, an actor 50 wide at x 50 touches that
    // edge and counts as visible. One at x 740 lies just past the right edge and does not.
    double cx = -cameraX / SCALE;
    double cy = -cameraY / SCALE;
    return colX + width >= cx - paddingLeft && colY + height >= cy - paddingTop && colX < cx + screenWidth + paddingRight &&
           colY < cy + screenHeight + paddingBottom;
}

void Engine::updateActors(double elapsed) {
    if (!allActors) return;
    auto table = allActors;
    table->forEach([this, elapsed](int, const ObjRef& actor) {
        auto a = std::dynamic_pointer_cast<models::Actor>(actor);
        if (!a || a->dead || a->recycled) return;
        // Recycling one that left the screen runs the world's functions: a script's error there
        // is traced and the other actors still step.
        try {
            updateActor(a, elapsed);
        } catch (const rt::TextError& e) {
            rt::trace("Engine", 0, e.message());
        }
        // Tested after the try block, so an actor that died in an update that then threw is listed
        // too.
        if (a->dead && disableCollisionList) disableCollisionList->push(rt::Dynamic(actor));
    });
}

void Engine::updateActor(const ActorPtr& a, double elapsed) {
    bool bodyActive = a->body && a->body->isActive();
    bool on = isOnScreen(a->colX, a->colY, a->cacheWidth, a->cacheHeight);
    // In mode 0 or below, an actor without an active body counts as off screen, wherever it lies.
    if (a->physicsMode <= 0 && !bodyActive) on = false;
    a->isOnScreenCache = on;
    // For these actors the cached visibility above is the whole update: they are neither recycled
    // nor stepped.
    if (a->physicsMode < 0 || (a->physicsMode == 0 && !a->body)) return;
    if (a->killLeaveScreen && !on) {
        recycleActor(a);
        return;
    }
    // Mode 0 depends on the body being active, the higher modes on being visible. alwaysSimulate
    // and HUD actors are stepped in either case.
    bool active = a->physicsMode == 0 ? bodyActive : on;
    if (active || a->alwaysSimulate || a->isHUD) a->innerUpdate(elapsed, false);
}

void Engine::disableDeadActorsCollisions() {
    if (!disableCollisionList) return;
    for (const rt::Dynamic& a : *disableCollisionList)
        if (auto actor = a.objectAs<models::Actor>()) actor->handlesCollisions = false;
}

void Engine::updateAnimatedTiles(double elapsed) {
    if (!animatedTiles) return;
    for (const rt::Dynamic& tile : animatedTiles->items()) {
        auto t = tile.objectAs<models::scene::Tile>();
        if (!t) continue;
        t->update(elapsed);
        // One tile whose image changed is enough to raise the flag, and this loop does not lower
        // it again.
        tileUpdated = tileUpdated || t->updateSource;
    }
}

void Engine::updateTransitions(double elapsed) {
    // One transition advances in each step, and a leaving one goes first.
    if (leave && leave->isActive()) {
        leave->update(elapsed);
    } else if (enter && enter->isActive()) {
        enter->update(elapsed);
    }
}

void Engine::updateLayers(double elapsed) {
    if (!layers) return;
    auto table = layers;
    table->forEach([elapsed](int, const ObjRef& entry) {
        if (auto layer = std::dynamic_pointer_cast<models::scene::layers::RegularLayer>(entry))
            layer->updatePosition(cameraX, cameraY, elapsed);
    });
}

// --- pause, focus and full screen ---

void Engine::setAllActorsPaused(bool pause) {
    if (!allActors) return;
    auto table = allActors;
    table->forEach([pause](int, const ObjRef& entry) {
        auto actor = std::dynamic_pointer_cast<models::Actor>(entry);
        if (!actor) return;
        if (pause) actor->pause();
        else actor->unpause();
    });
}

void Engine::pause() {
    const utils::CallOutHold hold(*this);
    // Pausing is refused during a transition; unpause() has no such test.
    if (isTransitioning()) return;
    // The flag is set and the actors are paused before the listeners run, so a script that reacts
    // finds both done. onUpdate(), postUpdate() and update() do not test this flag, so the loop
    // keeps running and the actors hold still through their own pause().
    paused = true;
    setAllActorsPaused(true);
    invokeListeners2(whenPausedListeners, true);
}

void Engine::unpause() {
    const utils::CallOutHold hold(*this);
    paused = false;
    setAllActorsPaused(false);
    invokeListeners2(whenPausedListeners, false);
}

bool Engine::isPaused() { return paused; }

void Engine::onFocus(const rt::Dynamic&) { focusChanged(false); }

void Engine::onFocusLost(const rt::Dynamic&) { focusChanged(true); }

// Listeners receive true when the focus was lost and false when it came back.
void Engine::focusChanged(bool lost) { invokeListeners2(whenFocusChangedListeners, lost); }

void Engine::onKeyDown(const rt::Dynamic& event) {
    // Passing true makes this one-way: the key leaves full screen but does not enter it.
    if (rt::getProperty(event, "keyCode").toInt() == 27) toggleFullscreen(true);
}

bool Engine::isInFullScreen() {
    return stage && stage->displayState() == platform::display::Stage::FULL_SCREEN_INTERACTIVE;
}

void Engine::toggleFullscreen(bool forceLeave) {
    // Setting the flag first sends a forced call into the leaving branch, whatever the state was
    // before.
    if (forceLeave) isFullScreen = true;
    if (isFullScreen) {
        isFullScreen = false;
        if (stage) stage->setDisplayState(platform::display::Stage::NORMAL);
        double gameScale = StageSettings::read().gameScale;
        if (root) {
            // Leaving sets a fixed transform from the project's gameScale at position 0, 0 and
            // does not fit the root again.
            root->scaleX = root->scaleY = gameScale;
            root->x = root->y = 0;
        }
    } else {
        isFullScreen = true;
        if (stage) stage->setDisplayState(platform::display::Stage::FULL_SCREEN_INTERACTIVE);
        if (root) {
            // initScreen() builds on the transform it finds, so the windowed scale is taken off
            // first. Otherwise the old scale would be multiplied into the new one.
            root->scaleX = root->scaleY = 1;
            // The root fits the screen again itself when it knows how (the game's root does).
            rt::Ref<rt::Object> self = root;
            if (rt::hasMethod(self, "initScreen")) rt::callMethod(self, "initScreen", {true});
        }
    }
    if (root) {
        // Read back after either branch, because the leaving branch and initScreen() may each have
        // changed the root's transform.
        screenScaleX = originalScaleX = root->scaleX;
        screenScaleY = originalScaleY = root->scaleY;
        screenOffsetX = rt::intPart(root->x);
        screenOffsetY = rt::intPart(root->y);
    }
    resetShaders();
}

// --- game attributes, messages, tasks and groups ---

void Engine::setGameAttribute(const std::string& name, const rt::Dynamic& value) {
    // Made on demand, so an attribute can be set before begin() has built the table. begin()
    // replaces that table with a new one.
    if (!gameAttributes) gameAttributes = rt::StringMap::make();
    gameAttributes->set(name, value);
}

rt::Dynamic Engine::getGameAttribute(const std::string& name) {
    return gameAttributes ? gameAttributes->get(name) : rt::Dynamic();
}

rt::Dynamic Engine::getValue(const std::string& behaviorName, const std::string& attributeName) {
    return behaviors ? behaviors->getAttribute(behaviorName, attributeName) : rt::Dynamic();
}

// A message runs a script's code, which may write the field that holds the manager
// (or clean the engine up): each call holds the manager it walks.
void Engine::setValue(const std::string& behaviorName, const std::string& attributeName, const rt::Dynamic& value) {
    if (auto manager = behaviors) manager->setAttribute(behaviorName, attributeName, value);
}

rt::Dynamic Engine::say(const std::string& behaviorName, const std::string& msg, const rt::Dynamic& args) {
    auto manager = behaviors;
    return manager ? manager->call2(behaviorName, msg, args) : rt::Dynamic();
}

rt::Dynamic Engine::shout(const std::string& msg, const rt::Dynamic& args) {
    auto manager = behaviors;
    return manager ? manager->call(msg, args) : rt::Dynamic();
}

void Engine::addTask(const TaskRef& task) {
    if (!task) return;
    if (!tasks) tasks = newList();
    // A task added while runTasks() is walking joins at the end and is reached in the same step,
    // since the loop reads the length anew each round.
    tasks->push(rt::Dynamic(rt::Ref<rt::Object>(task)));
}

void Engine::removeTask(const TaskRef& task) {
    if (tasks && task) tasks->remove(rt::Dynamic(rt::Ref<rt::Object>(task)));
}

void Engine::soundFinished(int channelNum) {
    const utils::CallOutHold hold(*this);
    // The channels only report their own numbers; another number has nothing to run or clear.
    if (!channels || channelNum < 0 || channelNum >= channels->length()) return;
    auto channel = channels->get(channelNum).objectAs<models::SoundChannel>();
    if (soundListeners) {
        // Listeners can be filed under the channel number or under the clip. Both lists are
        // fetched before either runs, because a listener might start another clip on this channel
        // and so change currentClip.
        auto byNumber = soundListeners->get(channelNum).array();
        auto clip = channel ? channel->currentClip : nullptr;
        auto bySound = clip ? soundListeners->get(rt::Dynamic(rt::Ref<rt::Object>(clip))).array() : nullptr;
        if (byNumber) invokeListeners(byNumber);
        if (bySound) invokeListeners(bySound);
    }
    // Cleared after the listeners, so they can still see the sound that ended.
    if (channel) channel->currentSound = nullptr;
}

rt::Dynamic Engine::getGroup(int ID, const ActorPtr& actor) {
    if (!groups) return rt::Dynamic();
    int key = ID;
    // INHERIT_ID stands for the actor's own group. Without an actor it is looked up as it is.
    if (ID == models::GameModel::INHERIT_ID && actor) key = actor->getGroupID();
    return groups->get(key);
}

rt::Dynamic Engine::getGroupByName(const std::string& name) {
    if (reverseGroups && reverseGroups->exists(name)) return reverseGroups->get(name);
    // An unknown name falls back to the group stored under ACTOR_ID instead of failing.
    return groups ? groups->get(models::GameModel::ACTOR_ID) : rt::Dynamic();
}

double Engine::getPhysicalWidth() { return physicalWidth; }

double Engine::getPhysicalHeight() { return physicalHeight; }

// --- units ---

double Engine::toPhysicalUnits(double v) { return v / physicsScale; }

double Engine::toPixelUnits(double v) { return v * physicsScale; }

// Changes the object it is given and returns the same one, so a second call divides again: at
// scale 10 an x of 100 becomes 10 and then 1.
rt::Dynamic Engine::vToPhysicalUnits(const rt::Dynamic& v) {
    rt::setProperty(v, "x", rt::getProperty(v, "x").toNumber() / physicsScale);
    rt::setProperty(v, "y", rt::getProperty(v, "y").toNumber() / physicsScale);
    return v;
}

rt::Dynamic Engine::vToPixelUnits(const rt::Dynamic& v) {
    rt::setProperty(v, "x", rt::getProperty(v, "x").toNumber() * physicsScale);
    rt::setProperty(v, "y", rt::getProperty(v, "y").toNumber() * physicsScale);
    return v;
}

// --- listeners and collisions ---

void Engine::runListeners(rt::Ref<rt::Array> listeners, rt::Args args, int line, const char* method,
                          const char* file) {
    if (!listeners) return;
    (void)method;
    // Each listener receives its own list as the last argument, so it can take itself out while
    // the list is being walked.
    args.push_back(listeners);
    int r = 0;
    // The length is read each round, so a listener added during the walk is called as well. With
    // A, B and C, if A removes itself, r stays 0 and B is next. If A stays, r moves to 1, which is
    // also B.
    while (r < listeners->length()) {
        rt::Dynamic listener = listeners->get(r);
        try {
            if (!listener.isFunction()) throw rt::TextError("Null Function Pointer");
            listener.function()(args);
            // A listener that took itself out leaves its successor at r.
            if (listeners->indexOf(listener) >= 0) ++r;
        } catch (const rt::TextError& e) {
            // An error is traced with the caller's line number, and the remaining listeners still
            // run.
            rt::trace(file, line, e.message());
            ++r;
        }
    }
}

// The number is the line that runListeners() passes to the trace when a listener fails; each
// variant has its own.
void Engine::invokeListeners(const rt::Ref<rt::Array>& l) { runListeners(l, {}, 4040, "invokeListeners"); }

void Engine::invokeListeners2(const rt::Ref<rt::Array>& l, const rt::Dynamic& a) {
    runListeners(l, {a}, 4067, "invokeListeners2");
}

void Engine::invokeListeners3(const rt::Ref<rt::Array>& l, const rt::Dynamic& a, const rt::Dynamic& b) {
    runListeners(l, {a, b}, 4094, "invokeListeners3");
}

void Engine::invokeListeners4(const rt::Ref<rt::Array>& l, const rt::Dynamic& a, const rt::Dynamic& b,
                              const rt::Dynamic& c) {
    runListeners(l, {a, b, c}, 4121, "invokeListeners4");
}

void Engine::invokeListeners5(const rt::Ref<rt::Array>& l, const rt::Dynamic& a, const rt::Dynamic& b,
                              const rt::Dynamic& c, const rt::Dynamic& d) {
    runListeners(l, {a, b, c, d}, 4148, "invokeListeners5");
}

void Engine::invokeListeners6(const rt::Ref<rt::Array>& l, const rt::Dynamic& a, const rt::Dynamic& b,
                              const rt::Dynamic& c, const rt::Dynamic& d, const rt::Dynamic& e) {
    runListeners(l, {a, b, c, d, e}, 4175, "invokeListeners6");
}

namespace {

// The group key of one side of a physics collision: the fixture's group, or its body's actor's.
int physicsGroup(const ObjRef& shape, const models::Actor* actor) {
    auto* fixture = dynamic_cast<physics::dynamics::PhFixture*>(shape.get());
    // Without a fixture the actor's group is used, or 0 when there is no actor either.
    if (!fixture) return actor ? actor->groupID : 0;
    int group = fixture->groupID;
    if (group != models::GameModel::INHERIT_ID) return group;
    physics::dynamics::PhBody* body = fixture->getBody();
    if (!body) return group;
    auto owner = body->getUserData().objectAs<models::Actor>();
    return owner ? owner->groupID : 0;
}

}  // namespace

// The other side's view of a record, for one listener call. The actor's own record
// keeps its link: it still pairs with the mirror the actor stored, not this copy.
rt::Dynamic Engine::mirrored(const CollisionRef& record) {
    auto link = record->linkedCollision;
    auto view = record->switchData(models::actor::Collision::get());
    record->linkedCollision = link;
    return rt::Dynamic(rt::Ref<rt::Object>(view));
}

// Listeners are found in two levels, by key1 and then by key2. With switched set they get a
// mirrored record, in which this side and the other side have changed places. The result tells
// whether an entry for the pair existed, not whether a listener succeeded.
bool Engine::dispatchPair(int key1, int key2, const CollisionRef& event, bool switched) {
    if (!collisionListeners) return false;
    auto inner = collisionListeners->get(key1).intMap();
    if (!inner || !inner->exists(key2)) return false;
    auto list = inner->get(key2).array();
    rt::Dynamic record = rt::Dynamic(rt::Ref<rt::Object>(event));
    if (switched) record = mirrored(event);
    invokeListeners2(list, record);
    // A list whose listeners have all removed themselves is dropped, so the next collision of this
    // pair stops at the exists() test.
    if (!list || list->length() == 0) inner->remove(key2);
    return true;
}

void Engine::handleCollision(const ActorPtr& actor, const CollisionRef& event) {
    if (!actor || !event) return;
    // The scene's listeners may let go of this engine; it finishes the pair first.
    const utils::CallOutHold hold(*this);
    const models::Actor* other = event->otherActor.get();
    int t1 = actor->typeID;
    // Without another actor the type and the id are both 0.
    int t2 = other ? other->typeID : 0;
    int g1 = 0;
    int g2 = 0;
    if (NO_PHYSICS) {
        // Groups and types share one listener table. The offset moves the group keys to a range of
        // their own, so group 3 is not taken for type 3. Without physics the record carries the
        // groups; with physics they come from the fixtures.
        g1 = rt::addInt(GROUP_OFFSET, event->groupA);
        g2 = rt::addInt(GROUP_OFFSET, event->groupB);
    } else {
        g1 = rt::addInt(GROUP_OFFSET, physicsGroup(event->thisShape, actor.get()));
        g2 = rt::addInt(GROUP_OFFSET, physicsGroup(event->otherShape, other));
    }
    int id1 = actor->ID;
    int id2 = other ? other->ID : 0;
    auto pairs = collisionPairs;
    if (pairs) {
        if (!pairs->has(id1)) pairs->set(id1, rt::IntMap::make());
        if (!pairs->has(id2)) pairs->set(id2, rt::IntMap::make());
        // Both sides of a contact may report it. A mark in either direction means the pair has
        // been dealt with, so the second report ends here. The test is for the key being present,
        // which is why storing false below is enough.
        if (pairs->get(id1)->exists(id2) || pairs->get(id2)->exists(id1)) return;
    }
    if (t1 > -1 || t2 > -1) {
        if (!event->otherCollidedWithTerrain) dispatchPair(t1, t2, event, false);
        // Listeners may be registered in either order. For types 5 and 8 the key 5, 8 gets the
        // record as it is and 8, 5 gets the mirrored one. For equal types there is a single call.
        // otherCollidedWithTerrain holds back the first call but not the mirrored one.
        if (t1 != t2) dispatchPair(t2, t1, event, true);
    }
    // Groups follow the same pattern after the types, so listeners on a type pair run first.
    if (g1 > 0 && g2 > 0) {
        dispatchPair(g1, g2, event, false);
        if (g1 != g2) dispatchPair(g2, g1, event, true);
    }
    // The listeners may have run a frame, which empties the table: a pair whose rows
    // are gone belongs to a frame that has ended, and is not marked in the next one.
    if (!pairs) return;
    auto row1 = pairs->get(id1);
    auto row2 = pairs->get(id2);
    if (!row1 || !row2) return;
    row1->set(id2, false);
    row2->set(id1, false);
}

}  // namespace com::brevant

// --- by-name surface ---

namespace com::brevant {

namespace {

// The strings are the names scripts use. A C++ member can be renamed as long as its string stays
// the same.
void describeFields(rt::ClassBuilder<Engine>& c) {
    using E = Engine;
    c.field("zoomMultiplier", &E::zoomMultiplier)
        .field("isHUDZoomable", &E::isHUDZoomable)
        .field("world", &E::world)
        .field("gravityX", &E::gravityX)
        .field("gravityY", &E::gravityY)
        .field("physicalWidth", &E::physicalWidth)
        .field("physicalHeight", &E::physicalHeight)
        .field("leave", &E::leave)
        .field("enter", &E::enter)
        .field("sceneToEnter", &E::sceneToEnter)
        .field("shakeTimer", &E::shakeTimer)
        .field("shakeIntensity", &E::shakeIntensity)
        .field("isShaking", &E::isShaking)
        .field("scene", &E::scene)
        .field("camera", &E::camera)
        .field("channels", &E::channels)
        .field("tasks", &E::tasks)
        .field("regions", &E::regions)
        .field("terrainRegions", &E::terrainRegions)
        .field("joints", &E::joints);
    c.field("defaultGroup", &E::defaultGroup);
    c.field("root", &E::root);
    c.field("colorLayer", &E::colorLayer);
    c.field("master", &E::master);
    c.field("hudLayer", &E::hudLayer);
    c.field("transitionBitmapLayer", &E::transitionBitmapLayer);
    c.field("transitionLayer", &E::transitionLayer);
    c.field("debugLayer", &E::debugLayer);
    c.field("g", &E::g)
        .field("groups", &E::groups)
        .field("reverseGroups", &E::reverseGroups)
        .field("allActors", &E::allActors)
        .field("nextID", &E::nextID)
        .field("actorsPerLayer", &E::actorsPerLayer)
        .field("hudActors", &E::hudActors)
        .field("actorsOfType", &E::actorsOfType)
        .field("recycledActorsOfType", &E::recycledActorsOfType)
        .field("actorsToCreateInNextScene", &E::actorsToCreateInNextScene)
        .field("layers", &E::layers)
        .field("layersByName", &E::layersByName)
        .field("interactiveLayers", &E::interactiveLayers)
        .field("backgroundLayers", &E::backgroundLayers)
        .field("dynamicTiles", &E::dynamicTiles)
        .field("animatedTiles", &E::animatedTiles)
        .field("topLayer", &E::topLayer)
        .field("bottomLayer", &E::bottomLayer)
        .field("middleLayer", &E::middleLayer)
        .field("layersToDraw", &E::layersToDraw)
        .field("tileUpdated", &E::tileUpdated)
        .field("loadedAtlases", &E::loadedAtlases)
        .field("atlasesToLoad", &E::atlasesToLoad)
        .field("atlasesToUnload", &E::atlasesToUnload)
        .field("actorsToCreate", &E::actorsToCreate)
        .field("gameAttributes", &E::gameAttributes)
        .field("behaviors", &E::behaviors)
        .field("lastTime", &E::lastTime)
        .field("acc", &E::acc)
        .field("mx", &E::mx)
        .field("my", &E::my)
        .field("collisionPairs", &E::collisionPairs)
        .field("disableCollisionList", &E::disableCollisionList)
        .field("keyPollOccurred", &E::keyPollOccurred)
        .field("whenKeyPressedListeners", &E::whenKeyPressedListeners)
        .field("hasKeyPressedListeners", &E::hasKeyPressedListeners)
        .field("whenAnyKeyPressedListeners", &E::whenAnyKeyPressedListeners)
        .field("whenAnyKeyReleasedListeners", &E::whenAnyKeyReleasedListeners)
        .field("whenAnyGamepadPressedListeners", &E::whenAnyGamepadPressedListeners)
        .field("whenAnyGamepadReleasedListeners", &E::whenAnyGamepadReleasedListeners)
        .field("whenTypeGroupCreatedListeners", &E::whenTypeGroupCreatedListeners)
        .field("whenTypeGroupDiesListeners", &E::whenTypeGroupDiesListeners)
        .field("typeGroupPositionListeners", &E::typeGroupPositionListeners)
        .field("collisionListeners", &E::collisionListeners)
        .field("soundListeners", &E::soundListeners)
        .field("whenUpdatedListeners", &E::whenUpdatedListeners)
        .field("whenDrawingListeners", &E::whenDrawingListeners)
        .field("whenMousePressedListeners", &E::whenMousePressedListeners)
        .field("whenMouseReleasedListeners", &E::whenMouseReleasedListeners)
        .field("whenMouseMovedListeners", &E::whenMouseMovedListeners)
        .field("whenMouseDraggedListeners", &E::whenMouseDraggedListeners)
        .field("whenPausedListeners", &E::whenPausedListeners)
        .field("whenSwipedListeners", &E::whenSwipedListeners)
        .field("whenMTStartListeners", &E::whenMTStartListeners)
        .field("whenMTDragListeners", &E::whenMTDragListeners)
        .field("whenMTEndListeners", &E::whenMTEndListeners)
        .field("whenFocusChangedListeners", &E::whenFocusChangedListeners)
        .field("nativeListeners", &E::nativeListeners)
        .field("shader", &E::shader);
    c.field("shaderLayer", &E::shaderLayer);
    c.field("shaders", &E::shaders).field("isFullScreen", &E::isFullScreen).field("stats", &E::stats);
}

// Values in braces stand in for arguments a script leaves out. toggleFullscreen called without an
// argument gets false, so it switches between the two states instead of forcing the way out.
void describeMethods(rt::ClassBuilder<Engine>& c) {
    using E = Engine;
    c.method("onKeyDown", &E::onKeyDown)
        .method("isInFullScreen", &E::isInFullScreen)
        .method("toggleFullscreen", &E::toggleFullscreen, {false})
        .method("addShader", &E::addShader, {true})
        .method("clearShaders", &E::clearShaders)
        .method("toggleShadersForHUD", &E::toggleShadersForHUD)
        .method("resetShaders", &E::resetShaders)
        .method("begin", &E::begin)
        .method("loadScene", &E::loadScene)
        .method("initPhysics", &E::initPhysics)
        .method("loadActors", &E::loadActors)
        .method("loadDeferredActors", &E::loadDeferredActors)
        .method("initActorScripts", &E::initActorScripts)
        .method("loadCamera", &E::loadCamera)
        .method("loadRegions", &E::loadRegions)
        .method("loadTerrainRegions", &E::loadTerrainRegions)
        .method("loadJoints", &E::loadJoints)
        .method("loadTerrain", &E::loadTerrain)
        .method("initLayers", &E::initLayers)
        .method("setColorBackground", &E::setColorBackground)
        .method("optimizePool", &E::optimizePool)
        .method("cleanup", &E::cleanup)
        .method("switchScene", &E::switchScene)
        .method("enterScene", &E::enterScene)
        .method("isTransitioning", &E::isTransitioning)
        .method("isTransitioningOut", &E::isTransitioningOut)
        .method("createActorInNextScene", &E::createActorInNextScene)
        .method("createActor", &E::createActor)
        .method("removeActor", &E::removeActor)
        .method("removeActorFromLayer", &E::removeActorFromLayer)
        .method("moveActorToLayer", &E::moveActorToLayer)
        .method("recycleActor", &E::recycleActor)
        .method("getRecycledActorOfType", &E::getRecycledActorOfType)
        .method("getRecycledActorOfTypeOnLayer", &E::getRecycledActorOfTypeOnLayer)
        .method("createActorOfType", &E::createActorOfType)
        .method("getTopLayer", &E::getTopLayer)
        .method("getBottomLayer", &E::getBottomLayer)
        .method("getMiddleLayer", &E::getMiddleLayer)
        .method("update", &E::update)
        .method("onUpdate", &E::onUpdate)
        .method("postUpdate", &E::postUpdate)
        .method("onFocus", &E::onFocus)
        .method("onFocusLost", &E::onFocusLost)
        .method("focusChanged", &E::focusChanged)
        .method("handleCollision", &E::handleCollision)
        .method("soundFinished", &E::soundFinished)
        .method("addTask", &E::addTask)
        .method("removeTask", &E::removeTask)
        .method("shakeScreen", &E::shakeScreen)
        .method("stopShakingScreen", &E::stopShakingScreen)
        .method("cameraFollow", &E::cameraFollow, {true, true})
        .method("moveCamera", &E::moveCamera)
        .method("setZoom", &E::setZoom)
        .method("pause", &E::pause)
        .method("unpause", &E::unpause)
        .method("isPaused", &E::isPaused)
        .method("draw", &E::draw)
        .method("getValue", &E::getValue)
        .method("setValue", &E::setValue)
        .method("say", &E::say)
        .method("shout", &E::shout)
        .method("getActor", &E::getActor)
        .method("getActorsOfType", &E::getActorsOfType)
        .method("getRecycledActorsOfType", &E::getRecycledActorsOfType)
        .method("addHUDActor", &E::addHUDActor)
        .method("removeHUDActor", &E::removeHUDActor);
    // Scripts name a layer by (kind, text); the engine's own code passes IDs.
    c.method("getLayer", &E::getLayerByRef)
        .method("moveToLayer", &E::moveToLayerByRef)
        .method("sendToBack", &E::sendToBack)
        .method("sendBackward", &E::sendBackward)
        .method("bringToFront", &E::bringToFront)
        .method("bringForward", &E::bringForward)
        .method("getNumberOfActorsWithinLayer", &E::getNumberOfActorsWithinLayerByRef)
        .method("getNumberOfLayers", &E::getNumberOfLayers)
        .method("getOrderOfLayer", &E::getOrderOfLayerByRef)
        .method("moveLayerToOrder", &E::moveLayerToOrderByRef)
        .method("getNextLayerID", &E::getNextLayerID)
        .method("insertLayer", &E::insertLayer)
        .method("removeLayer", &E::removeLayer)
        .method("refreshLayers", &E::refreshLayers)
        .method("getPhysicalWidth", &E::getPhysicalWidth)
        .method("getPhysicalHeight", &E::getPhysicalHeight)
        .method("enableGlobalSleeping", &E::enableGlobalSleeping)
        .method("disableGlobalSleeping", &E::disableGlobalSleeping)
        .method("getGroup", &E::getGroup)
        .method("getGroupByName", &E::getGroupByName)
        .method("nextJointID", &E::nextJointID)
        .method("addJoint", &E::addJoint)
        .method("getJoint", &E::getJoint)
        .method("destroyJoint", &E::destroyJoint)
        .method("createStickJoint", &E::createStickJoint, {-1, false, 0, 0})
        .method("createCustomStickJoint", &E::createCustomStickJoint)
        .method("createHingeJoint", &E::createHingeJoint, {rt::Dynamic(), rt::Dynamic(), -1, false, false, false, 0, 0, 0, 0})
        .method("createSlidingJoint", &E::createSlidingJoint, {rt::Dynamic(), rt::Dynamic(), -1, false, false, false, 0, 0, 0, 0})
        .method("createRegion", &E::createRegion)
        .method("createBoxRegion", &E::createBoxRegion)
        .method("createCircularRegion", &E::createCircularRegion)
        .method("addRegion", &E::addRegion)
        .method("removeRegion", &E::removeRegion)
        .method("getRegion", &E::getRegion)
        .method("getRegions", &E::getRegions)
        .method("nextRegionID", &E::nextRegionID)
        .method("isInRegion", &E::isInRegion)
        .method("createTerrainRegion", &E::createTerrainRegion, {false, models::GameModel::TERRAIN_ID})
        .method("createBoxTerrainRegion", &E::createBoxTerrainRegion, {models::GameModel::TERRAIN_ID})
        .method("createCircularTerrainRegion", &E::createCircularTerrainRegion, {models::GameModel::TERRAIN_ID})
        .method("addTerrainRegion", &E::addTerrainRegion)
        .method("removeTerrainRegion", &E::removeTerrainRegion)
        .method("getTerrainRegion", &E::getTerrainRegion)
        .method("getTerrainRegions", &E::getTerrainRegions)
        .method("nextTerrainRegionID", &E::nextTerrainRegionID)
        .method("setGameAttribute", &E::setGameAttribute)
        .method("getGameAttribute", &E::getGameAttribute)
        .method("setOffscreenTolerance", &E::setOffscreenTolerance)
        // A missing y is NaN, which the engine reads as y = x.
        .method("setScrollFactor", &E::setScrollFactor, {std::numeric_limits<double>::quiet_NaN()});
}

// Scripts reach the variables themselves, not copies, so a value such as STEP_SIZE can change
// between two steps. Code that divides or loops by one of them must allow for that, as
// postUpdate() does with its test for a positive step.
void describeStatics(rt::ClassBuilder<Engine>& c) {
    using E = Engine;
    c.staticField("DOODAD", &E::DOODAD)
        .staticField("INTERNAL_SHIFT", &E::INTERNAL_SHIFT)
        .staticField("INTERNAL_CTRL", &E::INTERNAL_CTRL)
        .staticField("NO_PHYSICS", &E::NO_PHYSICS)
        .staticField("DEBUG_DRAW", &E::DEBUG_DRAW)
        .staticField("IMG_BASE", &E::IMG_BASE)
        .staticField("SCALE", &E::SCALE)
        .staticField("checkedWideScreen", &E::checkedWideScreen)
        .staticField("isStandardIOS", &E::isStandardIOS)
        .staticField("isExtendedIOS", &E::isExtendedIOS)
        .staticField("isIPhone6", &E::isIPhone6)
        .staticField("isIPhone6Plus", &E::isIPhone6Plus)
        .staticField("isTabletIOS", &E::isTabletIOS)
        .staticField("engine", &E::engine)
        .staticField("landscape", &E::landscape)
        .staticField("cameraX", &E::cameraX)
        .staticField("cameraY", &E::cameraY)
        .staticField("screenScaleX", &E::screenScaleX)
        .staticField("screenScaleY", &E::screenScaleY)
        .staticField("originalScaleX", &E::originalScaleX)
        .staticField("originalScaleY", &E::originalScaleY)
        .staticField("screenOffsetX", &E::screenOffsetX)
        .staticField("screenOffsetY", &E::screenOffsetY)
        .staticField("screenWidth", &E::screenWidth)
        .staticField("screenHeight", &E::screenHeight)
        .staticField("sceneWidth", &E::sceneWidth)
        .staticField("sceneHeight", &E::sceneHeight)
        .staticField("screenWidthHalf", &E::screenWidthHalf)
        .staticField("screenHeightHalf", &E::screenHeightHalf)
        .staticField("paused", &E::paused)
        .staticField("started", &E::started)
        .staticField("events", &E::events)
        .staticField("ITERATIONS", &E::ITERATIONS)
        .staticField("physicsScale", &E::physicsScale)
        .staticField("paddingLeft", &E::paddingLeft)
        .staticField("paddingRight", &E::paddingRight)
        .staticField("paddingTop", &E::paddingTop)
        .staticField("paddingBottom", &E::paddingBottom)
        .staticField("ngID", &E::ngID)
        .staticField("ngKey", &E::ngKey)
        .staticField("movieClip", &E::movieClip)
        .staticField("stage", &E::stage)
        .staticField("STEP_SIZE", &E::STEP_SIZE)
        .staticField("MS_PER_SEC", &E::MS_PER_SEC)
        .staticField("elapsedTime", &E::elapsedTime)
        .staticField("timeScale", &E::timeScale)
        .staticField("debug", &E::debug)
        .staticField("debugDraw", &E::debugDraw)
        .staticField("debugDrawer", &E::debugDrawer);
    c.staticMethod("initBehaviors", &E::initBehaviors)
        .staticMethod("toPhysicalUnits", &E::toPhysicalUnits)
        .staticMethod("toPixelUnits", &E::toPixelUnits)
        .staticMethod("vToPhysicalUnits", &E::vToPhysicalUnits)
        .staticMethod("vToPixelUnits", &E::vToPixelUnits)
        .staticMethod("invokeListeners", &E::invokeListeners)
        .staticMethod("invokeListeners2", &E::invokeListeners2)
        .staticMethod("invokeListeners3", &E::invokeListeners3)
        .staticMethod("invokeListeners4", &E::invokeListeners4)
        .staticMethod("invokeListeners5", &E::invokeListeners5)
        .staticMethod("invokeListeners6", &E::invokeListeners6);
}

}  // namespace

void Engine::describe(rt::ClassBuilder<Engine>& c) {
    c.name("com.brevant.Engine");
    // Making an engine by name runs the full start, including the first scene, and replaces the
    // running engine. A first argument that is no Sprite gives a null root.
    c.factory([](const rt::Args& a) {
        return Engine::create(rt::detail::argAt(a, 0).objectAs<platform::display::Sprite>());
    });
    // Makes a bare engine without calling construct(), so the running engine and the stage
    // listeners are left as they are.
    c.emptyFactory([] { return std::make_shared<Engine>(); });
    describeFields(c);
    describeMethods(c);
    describeStatics(c);
}

}  // namespace com::brevant
