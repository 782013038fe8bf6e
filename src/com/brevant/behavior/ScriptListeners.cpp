// Where each listener of a behaviour is filed. Actors and regions are reached by
// their members' names, so any object that offers those lists can take listeners.
#include "com/brevant/Engine.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/event/NativeListener.h"
#include "runtime/IntMap.h"
#include "runtime/ObjectMap.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace com::brevant::behavior {

namespace {

// Each value goes into a NativeListener as its meta type, which keeps the three groups apart in
// the one list they share.
constexpr int TYPE_ADS = 1;
constexpr int TYPE_GAMECENTER = 3;
constexpr int TYPE_KEYBOARD = 4;

// Takes the slot by reference so that a newly made array is stored in the caller's field as well
// as returned; later calls then get the same array.
rt::Ref<rt::Array> listIn(rt::Ref<rt::Array>& slot) {
    if (!slot) slot = rt::Array::make();
    return slot;
}

// The list an object holds under a field name, made when it has none yet.
rt::Ref<rt::Array> memberList(const rt::Ref<rt::Object>& owner, const char* name) {
    // The field is looked up by name at run time, so the name passed in must match the one the
    // owner's class offers.
    rt::Ref<rt::Array> list = rt::getField(owner, name).array();
    if (list) return list;
    list = rt::Array::make();
    // The new array is written back to the owner before it is returned; otherwise the caller's
    // push would land in a list that the owner never sees.
    rt::setField(owner, name, list);
    return list;
}

// Adds one to a counter field, from 2 to 3 for example. A null owner or an object without that
// field is left alone, so objects that offer only the list can still take listeners.
void countUp(const rt::Ref<rt::Object>& owner, const char* counter) {
    if (!owner || !rt::hasField(owner, counter)) return;
    rt::setField(owner, counter, rt::getField(owner, counter).toInt() + 1);
}

// One of the engine's plain lists, made when the scene has none yet; null without an engine.
rt::Ref<rt::Array> engineList(rt::Ref<rt::Array> Engine::*member) {
    // The pointer to member lets one helper serve many engine lists. Callers must test the result
    // before passing it to file, which doesn't check for null.
    Engine* e = Script::theEngine();
    return e ? listIn(e->*member) : nullptr;
}

// Finds or creates the list filed under a key, for int, string and object tables alike. The table
// itself must already exist, which is why callers create it first. The first listener under key 7
// creates the list and the second joins it.
template <class Table, class Key>
rt::Ref<rt::Array> listUnder(const rt::Ref<Table>& table, const Key& key) {
    rt::Ref<rt::Array> list = table->get(key).array();
    if (list) return list;
    list = rt::Array::make();
    table->set(key, list);
    return list;
}

}  // namespace

// With null from here, update and drawing listeners added without an actor object go to the
// engine's lists, and addSceneCollisionListener counts nothing.
rt::Ref<rt::Object> Script::ownActor() const { return nullptr; }

// Adds the function to its list and then hands the same list and function to recordListener, so
// that the record names the exact list that holds it. The list must not be null.
void Script::file(const rt::Ref<rt::Array>& list, const rt::Function& fn) {
    list->push(fn);
    recordListener(list, fn);
}

// Returns true only when the listener was filed. Callers that keep a counter rely on this to leave
// it unchanged after a failure.
bool Script::fileOn(const rt::Dynamic& owner, const char* listName, const char* ownerKind, const rt::Function& fn) {
    if (!owner.isObject()) {
        // The error names the wrapper's class when there is a wrapper, and this script's own class
        // otherwise.
        std::string cls = wrapper ? wrapper->classname : className();
        rt::traceHere("Error in " + cls + ": Cannot add listener function to null " + ownerKind + ".");
        return false;
    }
    file(memberList(owner.object(), listName), fn);
    return true;
}

// Pushes straight onto the engine's list instead of going through file, because the entry is a
// NativeListener object and not the bare function. As a result recordListener isn't called for it.
void Script::addNativeListener(int metaType, int type, const rt::Function& fn) {
    Engine* e = theEngine();
    if (!e) return;
    listIn(e->nativeListeners)->push(std::make_shared<event::NativeListener>(metaType, type, fn));
}

void Script::addMobileKeyboardListener(int type, const rt::Function& fn) { addNativeListener(TYPE_KEYBOARD, type, fn); }

void Script::addMobileAdListener(int type, const rt::Function& fn) { addNativeListener(TYPE_ADS, type, fn); }

void Script::addGameCenterListener(int type, const rt::Function& fn) { addNativeListener(TYPE_GAMECENTER, type, fn); }

void Script::addWhenCreatedListener(const rt::Dynamic& actor, const rt::Function& fn) {
    fileOn(actor, "whenCreatedListeners", "actor", fn);
}

void Script::addWhenKilledListener(const rt::Dynamic& actor, const rt::Function& fn) {
    fileOn(actor, "whenKilledListeners", "actor", fn);
}

void Script::addWhenUpdatedListener(const rt::Dynamic& actor, const rt::Function& fn) {
    // The owner is chosen in order: the actor passed in, then the script's own actor, then the
    // engine's list below. Null is therefore a valid argument here, whereas addWhenCreatedListener
    // reports it as an error.
    rt::Ref<rt::Object> owner = actor.isObject() ? actor.object() : ownActor();
    if (owner) {
        file(memberList(owner, "whenUpdatedListeners"), fn);
        return;
    }
    if (auto list = engineList(&Engine::whenUpdatedListeners)) file(list, fn);
}

void Script::addWhenDrawingListener(const rt::Dynamic& actor, const rt::Function& fn) {
    // Follows the same order of owners as addWhenUpdatedListener.
    rt::Ref<rt::Object> owner = actor.isObject() ? actor.object() : ownActor();
    if (owner) {
        file(memberList(owner, "whenDrawingListeners"), fn);
        return;
    }
    if (auto list = engineList(&Engine::whenDrawingListeners)) file(list, fn);
}

void Script::addActorEntersRegionListener(const rt::Dynamic& region, const rt::Function& fn) {
    fileOn(region, "whenActorEntersListeners", "region", fn);
}

void Script::addActorExitsRegionListener(const rt::Dynamic& region, const rt::Function& fn) {
    fileOn(region, "whenActorExitsListeners", "region", fn);
}

void Script::addActorPositionListener(const rt::Dynamic& actor, const rt::Function& fn) {
    // The counter rises only after a successful filing, which also proves that actor holds an
    // object for the second call.
    if (fileOn(actor, "positionListeners", "actor", fn)) countUp(actor.object(), "positionListenerCount");
}

void Script::addActorTypeGroupPositionListener(const rt::Dynamic& key, const rt::Function& fn) {
    Engine* e = theEngine();
    if (!e) return;
    if (!e->typeGroupPositionListeners) e->typeGroupPositionListeners = rt::IntMap::make();
    // The table is keyed by int, so the script's key is converted first.
    file(listUnder(e->typeGroupPositionListeners, rt::toInt(key)), fn);
}

void Script::addCollisionListener(const rt::Dynamic& actor, const rt::Function& fn) {
    if (fileOn(actor, "collisionListeners", "actor", fn)) countUp(actor.object(), "collisionListenerCount");
}

void Script::addSceneCollisionListener(const rt::Dynamic& key1, const rt::Dynamic& key2, const rt::Function& fn) {
    Engine* e = theEngine();
    if (!e) return;
    if (!e->collisionListeners) e->collisionListeners = rt::IntMap::make();
    int k1 = rt::toInt(key1);
    int k2 = rt::toInt(key2);
    // Both sides get a table, so a pair is found from either party.
    for (int k : {k1, k2})
        if (!e->collisionListeners->get(k).intMap()) e->collisionListeners->set(k, rt::IntMap::make());
    // With keys 3 and 8, tables exist under both 3 and 8, and the function goes into the list at
    // 3, then 8. The loop above guarantees that the inner table for k1 isn't null. Equal keys are
    // no special case, since the second pass finds the table that the first one made.
    file(listUnder(e->collisionListeners->get(k1).intMap(), k2), fn);
    // The count goes to the script's own actor, not to either key, and is skipped when there is no
    // such actor.
    countUp(ownActor(), "collisionListenerCount");
}

void Script::addWhenTypeGroupCreatedListener(const rt::Dynamic& key, const rt::Function& fn) {
    Engine* e = theEngine();
    if (!e) return;
    // This table is keyed by the script's value itself, without the int conversion used for
    // position and collision keys.
    if (!e->whenTypeGroupCreatedListeners) e->whenTypeGroupCreatedListeners = rt::ObjectMap::make();
    file(listUnder(e->whenTypeGroupCreatedListeners, key), fn);
}

void Script::addWhenTypeGroupKilledListener(const rt::Dynamic& key, const rt::Function& fn) {
    Engine* e = theEngine();
    if (!e) return;
    // The engine field says Dies where the method says Killed; both refer to the same listeners.
    if (!e->whenTypeGroupDiesListeners) e->whenTypeGroupDiesListeners = rt::ObjectMap::make();
    file(listUnder(e->whenTypeGroupDiesListeners, key), fn);
}

void Script::addMouseOverActorListener(const rt::Dynamic& actor, const rt::Function& fn) {
    fileOn(actor, "mouseOverListeners", "actor", fn);
}

void Script::addKeyStateListener(const std::string& control, const rt::Function& fn) {
    Engine* e = theEngine();
    if (!e) return;
    if (!e->whenKeyPressedListeners) e->whenKeyPressedListeners = rt::StringMap::make();
    // Raised on each call along with the table entry, so the flag can't stay false while a key
    // listener is filed through here.
    e->hasKeyPressedListeners = true;
    file(listUnder(e->whenKeyPressedListeners, control), fn);
}

void Script::addSoundListener(const rt::Dynamic& target, const rt::Function& fn) {
    Engine* e = theEngine();
    if (!e) return;
    if (!e->soundListeners) e->soundListeners = rt::ObjectMap::make();
    file(listUnder(e->soundListeners, target), fn);
}

void Script::addAnyKeyPressedListener(const rt::Function& fn) {
    // Without an engine the listener is dropped silently, with no trace message such as fileOn
    // writes. The adders below that use engineList behave the same way.
    if (auto list = engineList(&Engine::whenAnyKeyPressedListeners)) file(list, fn);
}

void Script::addAnyKeyReleasedListener(const rt::Function& fn) {
    if (auto list = engineList(&Engine::whenAnyKeyReleasedListeners)) file(list, fn);
}

void Script::addAnyGamepadPressedListener(const rt::Function& fn) {
    if (auto list = engineList(&Engine::whenAnyGamepadPressedListeners)) file(list, fn);
}

void Script::addAnyGamepadReleasedListener(const rt::Function& fn) {
    if (auto list = engineList(&Engine::whenAnyGamepadReleasedListeners)) file(list, fn);
}

void Script::addMousePressedListener(const rt::Function& fn) {
    if (auto list = engineList(&Engine::whenMousePressedListeners)) file(list, fn);
}

void Script::addMouseReleasedListener(const rt::Function& fn) {
    if (auto list = engineList(&Engine::whenMouseReleasedListeners)) file(list, fn);
}

void Script::addMouseMovedListener(const rt::Function& fn) {
    if (auto list = engineList(&Engine::whenMouseMovedListeners)) file(list, fn);
}

void Script::addMouseDraggedListener(const rt::Function& fn) {
    if (auto list = engineList(&Engine::whenMouseDraggedListeners)) file(list, fn);
}

void Script::addSwipeListener(const rt::Function& fn) {
    if (auto list = engineList(&Engine::whenSwipedListeners)) file(list, fn);
}

void Script::addPauseListener(const rt::Function& fn) {
    if (auto list = engineList(&Engine::whenPausedListeners)) file(list, fn);
}

void Script::addFocusChangeListener(const rt::Function& fn) {
    if (auto list = engineList(&Engine::whenFocusChangedListeners)) file(list, fn);
}

// Touch input does not exist on this platform.
void Script::addMultiTouchStartListener(const rt::Function&) {}
// Accepts the function but neither files nor records it, so a script that registers one still
// runs.
void Script::addMultiTouchMoveListener(const rt::Function&) {}
void Script::addMultiTouchEndListener(const rt::Function&) {}

}  // namespace com::brevant::behavior
