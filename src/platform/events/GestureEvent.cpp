/*
 * Builds gesture events with their extra point and copies them for another dispatch.
 */
#include "platform/events/GestureEvent.h"

#include <utility>

namespace platform::events {

GestureEvent::GestureEvent(std::string type_, geom::Point extra_, bool bubbles_, bool cancelable_)
    : Event(std::move(type_), bubbles_, cancelable_), extra(extra_) {}

std::shared_ptr<Event> GestureEvent::clone() const {
    // Copying from *this keeps the derived type, so extra survives in the clone.
    auto copy = std::make_shared<GestureEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

}  // namespace platform::events
