/*
 * Manages the state a dispatch leaves on an event, clearing it so that the object or its clone can
 * be sent afresh.
 */
#include "platform/events/Event.h"

#include <utility>

namespace platform::events {

Event::Event(std::string type_, bool bubbles_, bool cancelable_)
    : type(std::move(type_)), bubbles(bubbles_), cancelable(cancelable_) {}

std::shared_ptr<Event> Event::clone() const {
    // Copies the Event part only; a subclass keeps its own fields by overriding this.
    auto copy = std::make_shared<Event>(*this);
    copy->resetDispatchState();
    return copy;
}

void Event::preventDefault() {
    if (cancelable) defaultPrevented_ = true;
}

void Event::resetDispatchState() {
    stopped_ = stoppedImmediate_ = defaultPrevented_ = false;
    target = currentTarget = nullptr;
    eventPhase = EventPhase::NONE;
}

}  // namespace platform::events
