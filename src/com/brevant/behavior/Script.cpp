/*
 * Gives scripts their common services: field name translation, property listeners, loose value
 * helpers, calls to the scene's behaviours, timed tasks, random numbers and a tween. The static
 * helpers that need the game find it through theEngine or heldEngine, and without an engine they
 * do nothing or give null or false. The held variants serve calls that may run other scripts,
 * since those may let go of the engine or the manager. Each script keeps its own listener lists,
 * filled by addPropertyChangeListener and walked by propertyChanged. The statics are shared by all
 * scripts until resetStatics puts them back.
 */
#include "com/brevant/behavior/Script.h"

#include <cmath>
#include <random>

#include "com/brevant/Engine.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/behavior/TimedTask.h"
#include "com/brevant/utils/CallOutHold.h"
#include "com/brevant/utils/StaticStarts.h"
#include "platform/geom/GeomValues.h"
#include "platform/tween/Tweener.h"
#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace com::brevant::behavior {

namespace {

// A shape with this groupID has no group of its own and takes the one found through its body; see
// internalGetGroup.
constexpr int INHERIT_ID = -1000;

// The runtime's uniform generator of [0, 1).
std::mt19937& generator() {
    // Made on first use and shared by the random helpers below. The seed comes from random_device
    // and cannot be set here, so a sequence cannot be replayed.
    static std::mt19937 g{std::random_device{}()};
    return g;
}

// A task binds only to an actor: the actor class, or any owner that answers isAlive.
rt::Ref<rt::Object> asActor(const rt::Dynamic& value) {
    // Null, numbers and other plain values give null, and the task is then made without an actor.
    if (!value.isObject()) return nullptr;
    rt::Ref<rt::Object> o = value.object();
    if (rt::instanceOf(o, rt::findClass("com.brevant.models.Actor"))) return o;
    return rt::hasMethod(o, "isAlive") ? o : nullptr;
}

// Null without an engine.
rt::Dynamic groupOf(int id) {
    Engine* e = Script::theEngine();
    return e ? e->getGroup(id, nullptr) : rt::Dynamic();
}

}  // namespace

// While set, it takes precedence over Engine::engine in theEngine and heldEngine.
rt::Ref<Engine> Script::engine;
int Script::FRONT = 0;
int Script::MIDDLE = 1;
int Script::BACK = 2;
int Script::CHANNELS = 32;
rt::Dynamic Script::lastCreatedActor;
rt::Dynamic Script::lastCreatedJoint;
rt::Dynamic Script::lastCreatedRegion;
rt::Dynamic Script::lastCreatedTerrainRegion;
double Script::mpx = 0;
double Script::mpy = 0;
double Script::mrx = 0;
double Script::mry = 0;
// The standard Base64 alphabet, where a character's position is its six-bit value: A is 0, a is
// 26, 0 is 52 and / is 63. Its order must not change.
std::string Script::BASE_64_ENCODINGS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
std::string Script::BASE_64_PADDING = "=";
rt::Ref<physics::common::math::PhVec2Object> Script::dummyVec = std::make_shared<physics::common::math::PhVec2Object>();
rt::Ref<rt::Array> Script::drawData = rt::Array::make();
platform::geom::Matrix Script::ma;
platform::geom::Rectangle Script::dummyRect{0, 0, 1, 1};
platform::geom::Point Script::dummyPoint{0, 0};

// The maps start empty and belong to this script alone. Scripts can set these fields to null by
// name, so the methods below test a map before using it and make a new one where they need to
// write.
Script::Script()
    : propertyChangeListeners(rt::StringMap::make()), equalityPairs(rt::ObjectMap::make()),
      nameMap(rt::StringMap::make()) {}

namespace {

// The changeable statics of plain value; the scratch objects are made afresh by the reset.
const utils::StaticStarts scriptStarts(Script::engine, Script::FRONT, Script::MIDDLE, Script::BACK, Script::CHANNELS,
                                       Script::lastCreatedActor, Script::lastCreatedJoint, Script::lastCreatedRegion,
                                       Script::lastCreatedTerrainRegion, Script::mpx, Script::mpy, Script::mrx,
                                       Script::mry, Script::BASE_64_ENCODINGS, Script::BASE_64_PADDING, Script::ma,
                                       Script::dummyRect, Script::dummyPoint);

}  // namespace

void Script::resetStatics() {
    // scriptStarts is defined after the statics in this file and so is built when they already
    // hold their initial values. A new static of plain value has to be added to its list, or a
    // reset will leave it as it is.
    scriptStarts.restore();
    // New objects instead of cleared ones, so a reference kept from before the reset no longer
    // shares its contents with later users.
    dummyVec = std::make_shared<physics::common::math::PhVec2Object>();
    drawData = rt::Array::make();
    SHORT_MESSAGE_PAGE = DEFAULT_SHORT_MESSAGE_PAGE;
}

// The pointer is not counted: it is good only while the static behind it stays in place. Around a
// call that may run scripts, use heldEngine.
Engine* Script::theEngine() { return engine ? engine.get() : Engine::engine.get(); }

// A counted reference, so the engine outlives the call even if a script clears the static that
// held it.
rt::Ref<Engine> Script::heldEngine() { return engine ? engine : Engine::engine; }

// --- members ---

std::string Script::toInternalName(const std::string& name) {
    // A name without an entry comes back unchanged, as does every name when there is no map, so
    // callers may pass a field's own name as well as its display name.
    if (!nameMap) return name;
    rt::Dynamic field = nameMap->get(name);
    return field.isNull() ? name : rt::fromDynamic<std::string>(field);
}

// Does nothing here. BehaviorManager::deliver calls it for a message that the script has no method
// for, or whose method raised a text error.
void Script::forwardMessage(const std::string&) {}

// Replaces the map instead of emptying it, so a propertyChanged walk that is under way finishes on
// the list it holds. checkProperties and equalityPairs keep their state.
void Script::clearListeners() { propertyChangeListeners = rt::StringMap::make(); }

void Script::init() {}

// Fills in display names from the class's attributes. An entry that is already there wins, so
// names set earlier are kept, and of two attributes with the same display name the first one
// counts.
void Script::fillNameMapFromClass() {
    const rt::Class* cls = getClass();
    if (!cls) return;
    if (!nameMap) nameMap = rt::StringMap::make();
    for (const rt::AttributeInfo& a : cls->attributes())
        if (!nameMap->exists(a.displayName)) nameMap->set(a.displayName, a.fieldName);
}

bool Script::behaviorEnabled() const { return wrapper && wrapper->enabled; }

// Finds the group an actor collided with. Without physics the collision itself carries a group for
// each side. With physics the shape's groupID decides, and a shape that inherits is followed to
// its body and that body's user data.
rt::Dynamic Script::internalGetGroup(const rt::Dynamic& actor, const rt::Dynamic& shape,
                                     const rt::Dynamic& collision) {
    if (Engine::NO_PHYSICS) {
        // The match with actorA counts only when actor is a reference. Anything else, even an
        // actor found on neither side, is read as side B.
        bool isA = rt::getProperty(collision, "actorA") == actor && actor.isReference();
        return groupOf(rt::getProperty(collision, isA ? "groupA" : "groupB").toInt());
    }
    if (shape.isNull()) {
        rt::traceHere("internalGetGroup - Warning - null shape passed in");
        // With no shape to ask, the actor's own getGroup is used; an actor without that method
        // gives null.
        return actor.isObject() && rt::hasMethod(actor.object(), "getGroup")
                   ? rt::callMethod(actor.object(), "getGroup", {})
                   : rt::Dynamic();
    }
    int id = rt::getProperty(shape, "groupID").toInt();
    // A shape with groupID 3 gives group 3 at once, while one with -1000 goes on to its body.
    if (id != INHERIT_ID) return groupOf(id);
    rt::Dynamic body;
    // The method is looked up before the call, so a shape without getBody counts as not attached
    // instead of raising an error.
    if (shape.isObject() && rt::hasMethod(shape.object(), "getBody")) body = rt::callMethod(shape.object(), "getBody", {});
    if (body.isNull()) {
        rt::traceHere("internalGetGroup - Warning - shape inherits groupID from actor but is not attached to a body");
        return groupOf(INHERIT_ID);
    }
    rt::Dynamic data = body.isObject() && rt::hasMethod(body.object(), "getUserData")
                           ? rt::callMethod(body.object(), "getUserData", {})
                           : rt::Dynamic();
    // This id is used as it is; a second INHERIT_ID here is not followed any further.
    return groupOf(rt::getProperty(data, "groupID").toInt());
}

// Registers fn under one name, or under two when the listener watches a comparison of two
// properties. For two names, equalityPairs remembers both lists, so that a listener leaving one of
// them is taken out of the other as well. checkProperties has to be switched on here, since
// propertyChanged returns at once without it.
void Script::addPropertyChangeListener(const std::string& name, const rt::Dynamic& secondName,
                                       const rt::Function& fn) {
    if (!propertyChangeListeners) propertyChangeListeners = rt::StringMap::make();
    // Gives the list that the map itself holds, made on first use, so a push on it is seen by
    // propertyChanged.
    auto listFor = [this](const std::string& key) {
        auto list = propertyChangeListeners->get(key).array();
        if (!list) {
            list = rt::Array::make();
            propertyChangeListeners->set(key, list);
        }
        return list;
    };
    auto first = listFor(name);
    rt::Ref<rt::Array> second = secondName.isNull() ? nullptr : listFor(rt::fromDynamic<std::string>(secondName));
    first->push(fn);
    if (second) {
        second->push(fn);
        if (!equalityPairs) equalityPairs = rt::ObjectMap::make();
        equalityPairs->set(fn, rt::Array::make({first, second}));
    }
    recordListener(first, fn);
    if (second) recordListener(second, fn);
    checkProperties = true;
}

// Does nothing here. It is called once for each list that fn has joined, after the lists and the
// pair are in place.
void Script::recordListener(const rt::Ref<rt::Array>&, const rt::Function&) {}

// Calls each listener under this name with the new value and the list itself, through which a
// listener can take itself out. The length is read anew on each turn, so a listener added during
// the walk is called too. A text error is traced and the walk goes on with the next listener.
void Script::propertyChanged(const std::string& name, const rt::Dynamic& value) {
    if (!checkProperties || !propertyChangeListeners) return;
    const utils::CallOutHold hold(*this);
    auto list = propertyChangeListeners->get(name).array();
    if (!list) return;
    for (int i = 0; i < list->length(); ++i) {
        try {
            rt::Dynamic f = list->get(i);
            f.function()({value, list});
            // In a list A, B, C, suppose B at i = 1 removes itself and C moves to 1. The --i and
            // the loop's ++i then give 1 again, so C still gets its call.
            if (list->indexOf(f) >= 0) continue;
            // The listener took itself out: its successor now sits at i.
            --i;
            dropPairs(f.function(), list);
        } catch (const rt::TextError& e) {
            rt::traceHere(e.message());
        }
    }
}

// Finishes the removal of a listener that was registered under two names: gone from the list for
// x, it is taken out of the list for y too, and the pair is forgotten. The list passed in is
// skipped because fn has already left it. Without this, a change of y would still call the
// listener.
void Script::dropPairs(const rt::Function& fn, const rt::Ref<rt::Array>& list) {
    if (!equalityPairs || !equalityPairs->exists(fn)) return;
    if (auto lists = equalityPairs->get(fn).array()) {
        for (const rt::Dynamic& other : *lists)
            if (other.array() && other.array() != list) other.array()->remove(fn);
    }
    equalityPairs->remove(fn);
}

// Goes by name through the scene's manager, and does nothing without an engine, a manager or a
// wrapper.
void Script::disableThisBehavior() {
    BehaviorManager* m = sceneManager();
    if (m && wrapper) m->disableBehavior(wrapper->name);
}

// --- value helpers ---

bool Script::sameAs(const rt::Dynamic& one, const rt::Dynamic& two) {
    // Null equals only null. It is settled first, so the comparison below sees two real values.
    if (one.isNull() || two.isNull()) return one.isNull() && two.isNull();
    return one == two;
}

bool Script::sameAsAny(const rt::Dynamic& o, const rt::Dynamic& one, const rt::Dynamic& two) {
    return sameAs(o, one) || sameAs(o, two);
}

// Apart from a real boolean, only the exact text "true" counts: "True", "yes" and the number 1 all
// give false.
bool Script::asBoolean(const rt::Dynamic& value) {
    if (value.isNull()) return false;
    if (value.isBool()) return value.boolValue();
    return rt::toText(value) == "true";
}

double Script::asNumber(const rt::Dynamic& value) { return rt::toNumber(value); }

// A negative direction asks whether one comes before two; zero and above ask whether it comes
// after. Equal strings give false both ways. The order is by byte, so "Z" comes before "a".
bool Script::strCompare(const std::string& one, const std::string& two, int direction) {
    return direction < 0 ? one < two : one > two;
}

bool Script::strCompareBefore(const std::string& one, const std::string& two) { return one < two; }

bool Script::strCompareAfter(const std::string& one, const std::string& two) { return one > two; }

// False and 0 count as values. Only null and the empty string do not.
bool Script::hasValue(const rt::Dynamic& value) {
    if (isPrimitive(value)) return true;
    if (value.isString()) return !value.stringValue().empty();
    return !value.isNull();
}

bool Script::isPrimitive(const rt::Dynamic& value) { return value.isBool() || value.isNumber(); }

// Goes by the kind of the value passed, not by its content: any number gives 0.0, and null, lists
// and other objects give null.
rt::Dynamic Script::getDefaultValue(const rt::Dynamic& value) {
    if (value.isBool()) return false;
    if (value.isNumber()) return 0.0;
    if (value.isString()) return "";
    return rt::Dynamic();
}

// --- the scene's behaviours ---

BehaviorManager* Script::sceneManager() {
    Engine* e = theEngine();
    return e ? dynamic_cast<BehaviorManager*>(e->behaviors.get()) : nullptr;
}

rt::Ref<BehaviorManager> Script::heldSceneManager() {
    Engine* e = theEngine();
    return e ? e->behaviors : nullptr;
}

bool Script::sceneHasBehavior(const std::string& behaviorName) {
    BehaviorManager* m = sceneManager();
    return m && m->hasBehavior(behaviorName);
}

void Script::enableBehaviorForScene(const std::string& behaviorName) {
    // Held because enabling may run the behaviour's init, and that script may let go of the
    // manager. Disabling only clears a flag, so it makes do with the plain pointer.
    if (auto m = heldSceneManager()) m->enableBehavior(behaviorName);
}

void Script::disableBehaviorForScene(const std::string& behaviorName) {
    if (BehaviorManager* m = sceneManager()) m->disableBehavior(behaviorName);
}

bool Script::isBehaviorEnabledForScene(const std::string& behaviorName) {
    BehaviorManager* m = sceneManager();
    return m && m->isBehaviorEnabled(behaviorName);
}

rt::Dynamic Script::getValueForScene(const std::string& behaviorName, const std::string& attributeName) {
    Engine* e = theEngine();
    return e ? e->getValue(behaviorName, attributeName) : rt::Dynamic();
}

void Script::setValueForScene(const std::string& behaviorName, const std::string& attributeName,
                              const rt::Dynamic& value) {
    if (auto e = heldEngine()) e->setValue(behaviorName, attributeName, value);
}

rt::Dynamic Script::shoutToScene(const std::string& message, const rt::Dynamic& args) {
    // Held because the handlers of the message are script code and may let go of the engine.
    auto e = heldEngine();
    return e ? e->shout(message, args) : rt::Dynamic();
}

rt::Dynamic Script::sayToScene(const std::string& behaviorName, const std::string& message,
                               const rt::Dynamic& args) {
    auto e = heldEngine();
    return e ? e->say(behaviorName, message, args) : rt::Dynamic();
}

// --- game attributes ---

rt::Dynamic Script::getGameAttribute(const std::string& name) {
    // Null without an engine, which the caller cannot tell from an attribute that holds null.
    Engine* e = theEngine();
    return e ? e->getGameAttribute(name) : rt::Dynamic();
}

void Script::setGameAttribute(const std::string& name, const rt::Dynamic& value) {
    if (Engine* e = theEngine()) e->setGameAttribute(name, value);
}

// --- timed tasks ---

rt::Ref<TimedTask> Script::addTask(double delay, const rt::Function& toExecute, const rt::Dynamic& actor,
                                   bool repeats) {
    // Whatever asActor turns down is dropped without notice, and the task then runs with no actor
    // bound to it.
    rt::Ref<rt::Object> bound = asActor(actor);
    auto task = std::make_shared<TimedTask>(toExecute, rt::intPart(delay), repeats, bound);
    // Without an engine the task is still returned, so callers always get an object, but it is
    // queued nowhere.
    if (Engine* e = theEngine()) e->addTask(task);
    return task;
}

rt::Ref<TimedTask> Script::runLater(double delay, const rt::Function& toExecute, const rt::Dynamic& actor) {
    return addTask(delay, toExecute, actor, false);
}

rt::Ref<TimedTask> Script::runPeriodically(double interval, const rt::Function& toExecute,
                                           const rt::Dynamic& actor) {
    return addTask(interval, toExecute, actor, true);
}

int Script::getStepSize() { return Engine::STEP_SIZE; }

// --- random numbers ---

double Script::randomFloat() { return std::uniform_real_distribution<double>(0.0, 1.0)(generator()); }

// The ends may come in either order: 5 and 2 give 2 + 3 * r, which runs from 2 towards 5. Equal
// ends give that value.
double Script::randomFloatBetween(double a, double b) { return std::min(a, b) + std::fabs(b - a) * randomFloat(); }

// Both ends can come up and may be given in either order. They are made whole before the draw.
int Script::randomInt(double a, double b) {
    int lo = b >= a ? rt::intPart(a) : rt::intPart(b);
    int hi = b >= a ? rt::intPart(b) : rt::intPart(a);
    double r = randomFloat();
    // The + 1 is what lets the upper end come up. For 1 and 6 the factor is 6: r = 0.5 gives 1 + 3
    // = 4, and r just below 1 gives 1 + 5 = 6.
    return lo + static_cast<int>(std::floor((static_cast<double>(hi) - lo + 1) * r));
}

void Script::abortTween(const rt::Dynamic&) {}

void Script::tweenNumber(const std::string&, double toValue, double duration, const rt::Dynamic& easing) {
    platform::tween::TweenSpec spec;
    spec.target = this;
    spec.duration = duration;
    // Only a string picks an easing by name; anything else, null included, leaves ease null.
    spec.ease = easing.isString() ? platform::tween::Easing::byName(easing.stringValue()) : nullptr;
    // The two closures below hold the script weakly, so they do not keep it alive while the tween
    // runs. Once the script is gone, the getter gives 0 and the setter does nothing.
    std::weak_ptr<Script> weak = selfRef<Script>();
    spec.properties.push_back(platform::tween::TweenProperty{
        "alpha",
        [weak] {
            auto s = weak.lock();
            return s ? s->alpha : 0.0;
        },
        [weak](double v) {
            if (auto s = weak.lock()) s->alpha = v;
        },
        toValue});
    platform::tween::Tweener::tween(std::move(spec));
}

// --- by name ---

void Script::describe(rt::ClassBuilder<Script>& c) {
    // These names are what scripts and reflection use, so renaming one breaks callers that the C++
    // compiler cannot see. Values in braces stand in for trailing arguments left out: tweenNumber
    // called with two gets a duration of 1.0 and a null easing.
    c.name("com.brevant.behavior.Script")
        .field("wrapper", &Script::wrapper)
        .field("propertyChangeListeners", &Script::propertyChangeListeners)
        .field("equalityPairs", &Script::equalityPairs)
        .field("checkProperties", &Script::checkProperties)
        .field("nameMap", &Script::nameMap)
        .field("scriptInit", &Script::scriptInit)
        .method("toInternalName", &Script::toInternalName)
        .method("forwardMessage", &Script::forwardMessage)
        .method("clearListeners", &Script::clearListeners)
        .method("internalGetGroup", &Script::internalGetGroup)
        .method("init", &Script::init)
        .method("addMobileKeyboardListener", &Script::addMobileKeyboardListener)
        .method("addMobileAdListener", &Script::addMobileAdListener)
        .method("addGameCenterListener", &Script::addGameCenterListener)
        .method("addWhenCreatedListener", &Script::addWhenCreatedListener)
        .method("addWhenKilledListener", &Script::addWhenKilledListener)
        .method("addWhenUpdatedListener", &Script::addWhenUpdatedListener)
        .method("addWhenDrawingListener", &Script::addWhenDrawingListener)
        .method("addActorEntersRegionListener", &Script::addActorEntersRegionListener)
        .method("addActorExitsRegionListener", &Script::addActorExitsRegionListener)
        .method("addActorPositionListener", &Script::addActorPositionListener)
        .method("addActorTypeGroupPositionListener", &Script::addActorTypeGroupPositionListener)
        .method("addSwipeListener", &Script::addSwipeListener)
        .method("addMultiTouchStartListener", &Script::addMultiTouchStartListener)
        .method("addMultiTouchMoveListener", &Script::addMultiTouchMoveListener)
        .method("addMultiTouchEndListener", &Script::addMultiTouchEndListener)
        .method("addKeyStateListener", &Script::addKeyStateListener)
        .method("addAnyKeyPressedListener", &Script::addAnyKeyPressedListener)
        .method("addAnyKeyReleasedListener", &Script::addAnyKeyReleasedListener)
        .method("addAnyGamepadPressedListener", &Script::addAnyGamepadPressedListener)
        .method("addAnyGamepadReleasedListener", &Script::addAnyGamepadReleasedListener)
        .method("addMousePressedListener", &Script::addMousePressedListener)
        .method("addMouseReleasedListener", &Script::addMouseReleasedListener)
        .method("addMouseMovedListener", &Script::addMouseMovedListener)
        .method("addMouseDraggedListener", &Script::addMouseDraggedListener)
        .method("addMouseOverActorListener", &Script::addMouseOverActorListener)
        .method("addPropertyChangeListener", &Script::addPropertyChangeListener)
        .method("propertyChanged", &Script::propertyChanged)
        .method("addCollisionListener", &Script::addCollisionListener)
        .method("addSceneCollisionListener", &Script::addSceneCollisionListener)
        .method("addWhenTypeGroupCreatedListener", &Script::addWhenTypeGroupCreatedListener)
        .method("addWhenTypeGroupKilledListener", &Script::addWhenTypeGroupKilledListener)
        .method("addSoundListener", &Script::addSoundListener)
        .method("addFocusChangeListener", &Script::addFocusChangeListener)
        .method("addPauseListener", &Script::addPauseListener)
        .method("disableThisBehavior", &Script::disableThisBehavior)
        .method("tweenNumber", &Script::tweenNumber, {1.0, rt::Dynamic()})
        .staticField("engine", &Script::engine)
        .staticField("FRONT", &Script::FRONT)
        .staticField("MIDDLE", &Script::MIDDLE)
        .staticField("BACK", &Script::BACK)
        .staticField("CHANNELS", &Script::CHANNELS)
        .staticField("lastCreatedActor", &Script::lastCreatedActor)
        .staticField("lastCreatedJoint", &Script::lastCreatedJoint)
        .staticField("lastCreatedRegion", &Script::lastCreatedRegion)
        .staticField("lastCreatedTerrainRegion", &Script::lastCreatedTerrainRegion)
        .staticField("mpx", &Script::mpx)
        .staticField("mpy", &Script::mpy)
        .staticField("mrx", &Script::mrx)
        .staticField("mry", &Script::mry)
        .staticField("BASE_64_ENCODINGS", &Script::BASE_64_ENCODINGS)
        .staticField("BASE_64_PADDING", &Script::BASE_64_PADDING)
        .staticField("drawData", &Script::drawData)
        .staticField("dummyVec", &Script::dummyVec)
        .staticField("ma", &Script::ma)
        .staticField("dummyRect", &Script::dummyRect)
        .staticField("dummyPoint", &Script::dummyPoint)
        .staticMethod("sameAs", &Script::sameAs)
        .staticMethod("sameAsAny", &Script::sameAsAny)
        .staticMethod("asBoolean", &Script::asBoolean)
        .staticMethod("asNumber", &Script::asNumber)
        .staticMethod("strCompare", &Script::strCompare)
        .staticMethod("strCompareBefore", &Script::strCompareBefore)
        .staticMethod("strCompareAfter", &Script::strCompareAfter)
        .staticMethod("hasValue", &Script::hasValue)
        .staticMethod("isPrimitive", &Script::isPrimitive)
        .staticMethod("getDefaultValue", &Script::getDefaultValue)
        .staticMethod("sceneHasBehavior", &Script::sceneHasBehavior)
        .staticMethod("enableBehaviorForScene", &Script::enableBehaviorForScene)
        .staticMethod("disableBehaviorForScene", &Script::disableBehaviorForScene)
        .staticMethod("isBehaviorEnabledForScene", &Script::isBehaviorEnabledForScene)
        .staticMethod("getValueForScene", &Script::getValueForScene)
        .staticMethod("setValueForScene", &Script::setValueForScene)
        .staticMethod("shoutToScene", &Script::shoutToScene)
        .staticMethod("sayToScene", &Script::sayToScene)
        .staticMethod("getGameAttribute", &Script::getGameAttribute)
        .staticMethod("setGameAttribute", &Script::setGameAttribute)
        .staticMethod("runLater", &Script::runLater, {rt::Dynamic()})
        .staticMethod("runPeriodically", &Script::runPeriodically, {rt::Dynamic()})
        .staticMethod("getStepSize", &Script::getStepSize)
        .staticMethod("randomFloat", &Script::randomFloat)
        .staticMethod("randomFloatBetween", &Script::randomFloatBetween)
        .staticMethod("randomInt", &Script::randomInt)
        .staticMethod("abortTween", &Script::abortTween);
    // These take the same builder, so what they add belongs to this one class entry.
    describeScenes(c);
    describeActors(c);
    describeWorld(c);
    describeTiles(c);
    describeInput(c);
    describeSound(c);
    describeServices(c);
    describeImages(c);
}

}  // namespace com::brevant::behavior
