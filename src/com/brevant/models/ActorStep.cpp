// The actor's fixed step, its life cycle, its listeners and its values.
#include <cmath>
#include <exception>

#include "com/brevant/Engine.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "com/brevant/Input.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/graphics/SheetAnimation.h"
#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/actor/Collision.h"
#include "com/brevant/models/collision/Mask.h"
#include "com/brevant/utils/CallOutHold.h"
#include "physics/dynamics/PhBody.h"
#include "platform/tween/Tweener.h"
#include "runtime/ObjectMap.h"
#include "runtime/TextError.h"

namespace com::brevant::models {

void Actor::runListenerList(const rt::Ref<rt::Array>& list, rt::Args args, int line, const char* method) {
    Engine::runListeners(list, std::move(args), line, method);
}

// Runs one step in a fixed order: mouse state, collisions for mode 0, movement, collisions for
// mode 1, when-updated listeners, then screen and scene changes. Listeners and collision handling
// can end in destroy(), which drops the body and the lists, so destroyed is tested again after
// each stage before the next one touches them.
void Actor::innerUpdate(double elapsedTime, bool hudCheck) {
    if (paused || isCamera || dying || dead || destroyed) return;
    // With hudCheck set, HUD and always-simulated actors sit the pass out; makeAlwaysSimulate
    // links the latter into the engine's HUD list.
    if (hudCheck && (isHUD || alwaysSimulate)) return;
    const utils::CallOutHold hold(*this);
    if (mouseOverListeners && !mouseOverListeners->empty()) updateMouseState();
    int typeKey = type ? type->ID : -1;
    // Types and groups share one listener map, so group keys are shifted by GROUP_OFFSET to stay
    // apart from type IDs. The -1 of an actor without a type is never looked up, because each type
    // lookup tests type first.
    int groupKey = rt::addInt(GROUP_OFFSET, groupID);
    auto engineLists = engine ? engine->collisionListeners : nullptr;
    // Decided once, before anything moves. If the answer is no, a collision listener added later
    // in the step waits for the next one.
    bool wantCollisions = collisionListenerCount > 0 ||
                          (engineLists && ((type && engineLists->exists(typeKey)) || engineLists->exists(groupKey)));
    if (physicsMode == 0 && wantCollisions) handleCollisions();
    if (destroyed) return;
    internalUpdate(elapsedTime, true);
    if (destroyed) return;
    if (physicsMode == 1 && wantCollisions) handleCollisionsSimple();
    if (destroyed) return;
    // Mode 2 actors get neither collision handling nor when-updated listeners, though they still
    // move and can report screen changes.
    if (physicsMode < 2) runListenerList(whenUpdatedListeners, {elapsedTime}, 4067, "invokeListeners2");
    if (destroyed) return;
    // Read only now, after the listeners above have run, so position listeners they added to the
    // engine's map count in this same step.
    auto positions = engine ? engine->typeGroupPositionListeners : nullptr;
    if (positionListenerCount > 0 ||
        (positions && ((type && positions->exists(typeKey)) || positions->exists(groupKey))))
        checkScreenState();
    if (label && view && rt::hasMethod(label, "setAlpha")) rt::callMethod(label, "setAlpha", {view->alpha});
}

// Modes above 0 move themselves from their speeds, while mode 0 takes its place from the physics
// body through followBody. Both paths then meet in the change check, the animation and the tweens.
void Actor::internalUpdate(double elapsedTime, bool animate) {
    if (paused) return;
    if (physicsMode > 0) {
        if (physicsMode == 1 && !ignoreGravity && !isHUD && engine) {
            // Speed changes before the move, so this step already travels at the new speed. With
            // gravityY 50 and elapsedTime 20, ySpeed grows by 50 * 20 * 0.001 = 1, and a ySpeed of
            // 1 then moves the actor 1 * 20 * 0.01 = 0.2.
            xSpeed += engine->gravityX * elapsedTime * 0.001;
            ySpeed += engine->gravityY * elapsedTime * 0.001;
        }
        if (xSpeed != 0 || ySpeed != 0) {
            resetReal(realX, realY);
            moveActorBy(xSpeed * elapsedTime * 0.01, ySpeed * elapsedTime * 0.01, rt::Dynamic(groupsToCollideWith));
        }
        if (rSpeed != 0) realAngle += rSpeed * elapsedTime * 0.001;
        // Applied after the spin, so whatever angle or rSpeed was set since the last step is
        // undone here. A body-driven actor does not pass through this branch.
        if (fixedRotation) {
            realAngle = 0;
            rSpeed = 0;
        }
    } else {
        followBody();
    }
    // The last values date from the previous call, so position, angle or scale written directly
    // between steps is noticed as well as this step's own movement. The flag is only raised here,
    // never lowered.
    if (realX != lastX || realY != lastY || realAngle != lastAngle || realScaleX != lastScale.x ||
        realScaleY != lastScale.y)
        updateMatrix = true;
    lastX = realX;
    lastY = realY;
    lastAngle = realAngle;
    lastScale = platform::geom::Point(realScaleX, realScaleY);
    if (animate && currAnimation) currAnimation->update(elapsedTime);
    updateTweenProperties();
}

// Turns the current position into four edge flags by comparing it with the states stored last
// time. An actor coming from outside the scene straight onto the screen reports enteredScreen and
// enteredScene together. Listeners run on every call, so with no change they receive four false
// values.
void Actor::checkScreenState() {
    const utils::CallOutHold hold(*this);
    bool onScreen = isOnScreen();
    // Being on screen counts as being in the scene, so an actor visible just past the scene's edge
    // does not report that it left.
    bool inScene = onScreen || isInScene();
    bool enteredScreen = onScreen && !lastScreenState;
    bool exitedScreen = lastScreenState && !onScreen;
    bool enteredScene = inScene && !lastSceneState;
    bool exitedScene = lastSceneState && !inScene;
    runListenerList(positionListeners, {enteredScreen, exitedScreen, enteredScene, exitedScene}, 4148,
                    "invokeListeners5");
    if (engine && engine->typeGroupPositionListeners) {
        // Both lists are fetched before either runs, so a group listener that changes the map
        // cannot alter which type list follows. These listeners serve many actors and therefore
        // get the actor as their first argument.
        auto groupList = engine->typeGroupPositionListeners->get(rt::addInt(GROUP_OFFSET, groupID)).array();
        auto typeList = engine->typeGroupPositionListeners->get(typeID).array();
        rt::Dynamic self{rt::Ref<rt::Object>(shared_from_this())};
        runListenerList(groupList, {self, enteredScreen, exitedScreen, enteredScene, exitedScene}, 4175,
                        "invokeListeners6");
        runListenerList(typeList, {self, enteredScreen, exitedScreen, enteredScene, exitedScene}, 4175,
                        "invokeListeners6");
    }
    // Stored after the listeners, which still see the previous states while they run.
    lastScreenState = onScreen;
    lastSceneState = inScene;
}

// The visible area starts at the negated camera offset divided by SCALE and is widened by the
// paddings. With cameraX -200, SCALE 2, screenWidth 640 and no padding, x counts from 100 up to
// but not including 740. An inactive body is never on screen.
bool Actor::isOnScreen() {
    if (physical() && !body->isActive()) return false;
    double x = getX(true), y = getY(true);
    double left = -Engine::cameraX / Engine::SCALE, top = -Engine::cameraY / Engine::SCALE;
    return left - Engine::paddingLeft <= x && x < left + Engine::screenWidth + Engine::paddingRight &&
           top - Engine::paddingTop <= y && y < top + Engine::screenHeight + Engine::paddingBottom;
}

// Camera and padding play no part here. The far edges are excluded: in a scene 640 wide, x = 0 is
// inside and x = 640 is outside.
bool Actor::isInScene() {
    if (physical() && !body->isActive()) return false;
    double x = getX(true), y = getY(true);
    return 0 <= x && x < Engine::sceneWidth && 0 <= y && y < Engine::sceneHeight;
}

// Behaviours are initialised before the when-created listeners run, so those listeners find them
// set up. Mode 2 actors skip both.
void Actor::initScripts() {
    if (physicsMode == 2) {
        handlesCollisions = false;
        return;
    }
    // Set ahead of the scripts, so an init that turns collisions off has the last word.
    handlesCollisions = true;
    const utils::CallOutHold hold(*this);
    // Held for the walk: an init may write the field that holds the manager.
    if (auto manager = behaviors) manager->initScripts();
    // The when-created run is the actor's own loop, so its traces name the actor.
    Engine::runListeners(whenCreatedListeners, {}, 923, "initScripts", "Actor");
}

// Marks the actor as dying and tells its own listeners, then its type's, then its group's.
// Teardown is left to destroy().
void Actor::die() {
    const utils::CallOutHold hold(*this);
    dying = true;
    rt::Ref<rt::Array> typeList, groupList;
    // The type and group lists are picked before any listener runs, so a when-killed listener that
    // changes either one does not change who is told.
    if (engine && engine->whenTypeGroupDiesListeners) {
        if (auto t = getType()) typeList = engine->whenTypeGroupDiesListeners->get(rt::Dynamic(rt::Ref<rt::Object>(t))).array();
        rt::Dynamic g = getGroup();
        if (!g.isNull()) groupList = engine->whenTypeGroupDiesListeners->get(g).array();
    }
    runListenerList(whenKilledListeners, {}, 4040, "invokeListeners");
    rt::Dynamic self{rt::Ref<rt::Object>(shared_from_this())};
    runListenerList(typeList, {self}, 4067, "invokeListeners2");
    runListenerList(groupList, {self}, 4067, "invokeListeners2");
    // Comes last, because it takes this actor's functions out of the very lists that have just
    // run.
    removeAllListeners();
}

void Actor::destroy() {
    if (destroyed) return;
    // Set before any teardown, so a destroy() called again from within it returns at once.
    destroyed = true;
    if (animationMap)
        for (const auto& [name, anim] : animationMap->entries())
            if (auto a = graphics::AbstractAnimation::from(anim)) a->display()->visible = false;
    if (view) view->removeChildren();
    cancelTweens();
    lastCollided.reset();
    shapeMap = nullptr;
    originMap.clear();
    defaultAnim.clear();
    animationMap = nullptr;
    currAnimation = nullptr;
    hasOrigin = false;
    // A script's error from the world's functions: the actor is torn down whole first.
    std::exception_ptr failed;
    try {
        releaseBody();
    } catch (const rt::TextError&) {
        failed = std::current_exception();
    }
    sprite = nullptr;
    // Only the actor's references are dropped; the arrays are not emptied, so another holder keeps
    // its entries.
    for (auto* list : {&whenCreatedListeners, &whenUpdatedListeners, &whenDrawingListeners, &whenKilledListeners,
                       &mouseOverListeners, &positionListeners, &collisionListeners})
        *list = nullptr;
    allListeners = nullptr;
    allListenerReferences = nullptr;
    // From here on setActorValue does nothing and getActorValue answers null.
    registry = nullptr;
    // Records link actors to one another; dropping them here breaks those cycles.
    if (simpleCollisions) simpleCollisions->clear();
    simpleCollisions = nullptr;
    collidedList.clear();
    colMask = nullptr;
    contactCount = collisionsCount = positionListenerCount = collisionListenerCount = 0;
    bodyDef = nullptr;
    if (behaviors) behaviors->destroy();
    if (failed) std::rethrow_exception(failed);
}

bool Actor::isAlive() const {
    if (dead || dying) return false;
    // A recycled actor is not alive even when neither dying nor dead is set.
    return !recycled;
}

// The actor, tweenAngle and tweenLoc are separate tween targets, so each must be paused by itself.
// The paused flag stops innerUpdate, and a mode 0 body is paused too because the physics world
// moves it.
void Actor::pause() {
    if (!isPausable()) return;
    platform::tween::Tweener::pause(this);
    platform::tween::Tweener::pause(tweenAngle.get());
    platform::tween::Tweener::pause(&tweenLoc);
    paused = true;
    if (physicsMode == 0 && body) body->setPaused(true);
}

void Actor::unpause() {
    platform::tween::Tweener::resume(this);
    platform::tween::Tweener::resume(tweenAngle.get());
    platform::tween::Tweener::resume(&tweenLoc);
    paused = false;
    if (physicsMode == 0 && body) body->setPaused(false);
}

void Actor::makeAlwaysSimulate(bool alterBody) {
    // Makes repeated calls harmless: the actor is handed to the engine's HUD list once per switch.
    if (alwaysSimulate) return;
    if (alterBody && physicsMode == 0 && body) body->setAlwaysActive(true);
    alwaysSimulate = true;
    // An ended actor is in no scene to be linked into.
    if (engine && !destroyed) engine->addHUDActor(selfRef<Actor>());
}

void Actor::makeSometimesSimulate(bool alterBody) {
    if (!alwaysSimulate) return;
    if (alterBody && physicsMode == 0 && body) body->setAlwaysActive(false);
    alwaysSimulate = false;
    if (engine) engine->removeHUDActor(selfRef<Actor>());
}

// --- listeners ---

void Actor::registerListener(const rt::Ref<rt::Array>& listeners, const rt::Function& func) {
    // Records which functions this actor put into which list, so removeAllListeners can take them
    // out. The two arrays run in parallel: allListeners[i] holds the functions for the list at
    // allListenerReferences[i]. The function is not added to the listener list itself here.
    if (!listeners || !allListenerReferences || !allListeners) return;
    rt::Dynamic key(listeners);
    int index = allListenerReferences->indexOf(key);
    if (index < 0) {
        allListenerReferences->push(key);
        index = allListenerReferences->length() - 1;
        allListeners->set(index, rt::Array::make());
    }
    auto funcs = allListeners->get(index).array();
    if (!funcs) {
        funcs = rt::Array::make();
        allListeners->set(index, funcs);
    }
    funcs->push(rt::Dynamic(func));
}

void Actor::removeAllListeners() {
    if (!allListenerReferences || !allListeners) return;
    for (int i = 0; i < allListenerReferences->length(); ++i) {
        // These lists may belong to the engine and outlive the actor, so its functions are removed
        // one by one instead of clearing the list.
        auto list = allListenerReferences->get(i).array();
        auto funcs = allListeners->get(i).array();
        if (!list || !funcs) continue;
        for (const rt::Dynamic& f : *funcs)
            for (int k = list->length() - 1; k >= 0; --k)
                if (list->get(k) == f) list->removeAt(k);
    }
    // The function arrays may stay behind, since registerListener puts a fresh array at an index
    // whenever it adds a list.
    allListenerReferences->clear();
}

// Empties the lists in place and forgets the records. Functions placed in shared lists stay there,
// so removeAllListeners has to run first if they are to go.
void Actor::resetListeners() {
    if (allListeners) allListeners->clear();
    if (allListenerReferences) allListenerReferences->clear();
    for (auto* list : {&whenUpdatedListeners, &whenDrawingListeners, &whenKilledListeners, &mouseOverListeners,
                       &positionListeners, &collisionListeners})
        if (*list) (*list)->clear();
    positionListenerCount = 0;
    collisionListenerCount = 0;
}

// --- behaviours ---

void Actor::addBehavior(const rt::Dynamic& b) {
    if (auto behavior = b.objectAs<behavior::Behavior>(); behavior && behaviors) behaviors->add(behavior);
}

bool Actor::hasBehavior(const std::string& n) { return behaviors && behaviors->hasBehavior(n); }

void Actor::enableBehavior(const std::string& n) {
    // Enabling may run the behaviour's init, which may write the field.
    if (auto manager = behaviors) manager->enableBehavior(n);
}

void Actor::disableBehavior(const std::string& n) {
    if (behaviors) behaviors->disableBehavior(n);
}

bool Actor::isBehaviorEnabled(const std::string& n) { return behaviors && behaviors->isBehaviorEnabled(n); }

void Actor::enableAllBehaviors() {
    if (!behaviors || !behaviors->behaviors) return;
    // Sets each flag directly, without the manager's enableBehavior and whatever init that may
    // run.
    for (const rt::Dynamic& b : *behaviors->behaviors)
        if (auto behavior = b.objectAs<behavior::Behavior>()) behavior->enabled = true;
}

rt::Dynamic Actor::getValue(const std::string& behaviorName, const std::string& attributeName) {
    if (!behaviors || !behaviors->behaviors) return rt::Dynamic();
    return behaviors->getAttribute(behaviorName, attributeName);
}

// The three below reach a script's code, which may write the field that holds the
// manager: each call holds the manager it walks.
void Actor::setValue(const std::string& behaviorName, const std::string& attributeName, const rt::Dynamic& value) {
    auto manager = behaviors;
    if (!manager || !manager->behaviors) return;
    manager->setAttribute(behaviorName, attributeName, value);
}

rt::Dynamic Actor::shout(const std::string& msg, const rt::Dynamic& args) {
    auto manager = behaviors;
    if (!manager || !manager->behaviors) return rt::Dynamic();
    return manager->call(msg, args);
}

rt::Dynamic Actor::say(const std::string& behaviorName, const std::string& msg, const rt::Dynamic& args) {
    auto manager = behaviors;
    if (!manager || !manager->behaviors) return rt::Dynamic();
    return manager->call2(behaviorName, msg, args);
}

// --- actor values ---

void Actor::setActorValue(const std::string& n, const rt::Dynamic& value) {
    if (registry) registry->set(n, value);
}

rt::Dynamic Actor::getActorValue(const std::string& n) { return registry ? registry->get(n) : rt::Dynamic(); }

// Has three answers: null without a registry, otherwise true or false. A name stored with a null
// value reads as false.
rt::Dynamic Actor::hasActorValue(const std::string& n) {
    if (!registry) return rt::Dynamic();
    return !registry->get(n).isNull();
}

}  // namespace com::brevant::models
