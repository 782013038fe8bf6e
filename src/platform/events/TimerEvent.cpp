/*
 * Builds timer events, which add no data of their own, and copies them.
 */
#include "platform/events/TimerEvent.h"

#include <utility>

namespace platform::events {

TimerEvent::TimerEvent(std::string type_, bool bubbles_, bool cancelable_)
    : Event(std::move(type_), bubbles_, cancelable_) {}

std::shared_ptr<Event> TimerEvent::clone() const {
    // Made as a TimerEvent so that the clone keeps its dynamic type.
    auto copy = std::make_shared<TimerEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

}  // namespace platform::events
