/*
 * Keeps pending service events in one list per service, held in a table keyed by queue type. The
 * constructor creates the lists, the add functions append to them, NativeListener reads them
 * without removing anything, and clear empties them. Events therefore stay queued, and are
 * delivered again by every check, until clear is called. Registration also arranges for the
 * engine's shared instance to be created.
 */
#include "com/brevant/event/EventMaster.h"

#include "com/brevant/Engine.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"

namespace com::brevant::event {

// These values are the table's keys and also the metaType that a listener must carry to find its
// queue.
int EventMaster::TYPE_ADS = 1;
int EventMaster::TYPE_GAMECENTER = 3;
int EventMaster::TYPE_KEYBOARD = 4;

EventMaster::EventMaster() : eventTable(rt::IntMap::make()) {
    for (int queue : {TYPE_ADS, TYPE_GAMECENTER, TYPE_KEYBOARD}) eventTable->set(queue, rt::Array::make());
}

void EventMaster::add(int queue, const rt::Ref<BrevantEvent>& event) {
    // A script may have emptied the table by name: then nothing is queued.
    if (!eventTable) return;
    // A key that holds no array drops the event silently; no list is created here, since the
    // constructor is the place where they are made.
    if (auto list = eventTable->get(queue).array()) list->push(event);
}

void EventMaster::addAdEvent(const rt::Ref<BrevantEvent>& event) { add(TYPE_ADS, event); }

void EventMaster::addGameCenterEvent(const rt::Ref<BrevantEvent>& event) { add(TYPE_GAMECENTER, event); }

void EventMaster::addKeyboardEvent(const rt::Ref<BrevantEvent>& event) { add(TYPE_KEYBOARD, event); }

// Empties each list in place, so a checkEvents loop that is running when its callback calls this
// sees length 0 and stops.
void EventMaster::clear() {
    if (!eventTable) return;
    for (int queue : {TYPE_ADS, TYPE_GAMECENTER, TYPE_KEYBOARD})
        if (auto list = eventTable->get(queue).array()) list->clear();
}

void EventMaster::describe(rt::ClassBuilder<EventMaster>& c) {
    c.name("com.brevant.event.EventMaster")
        .field("eventTable", &EventMaster::eventTable)
        .method("addAdEvent", &EventMaster::addAdEvent)
        .method("addGameCenterEvent", &EventMaster::addGameCenterEvent)
        .method("addKeyboardEvent", &EventMaster::addKeyboardEvent)
        .method("clear", &EventMaster::clear)
        .staticField("TYPE_ADS", &TYPE_ADS)
        .staticField("TYPE_GAMECENTER", &TYPE_GAMECENTER)
        .staticField("TYPE_KEYBOARD", &TYPE_KEYBOARD);
    // The engine keeps the one queue set for the whole run, made at start-up.
    rt::addStaticInitializer([] {
        // An instance that is already set is kept, together with its queued events.
        if (!Engine::events) Engine::events = std::make_shared<EventMaster>();
    });
}

}  // namespace com::brevant::event
