/*
 * Builds touch events from a touch point id, a primary flag and local coordinates, and copies
 * them.
 */
#include "platform/events/TouchEvent.h"

#include <utility>

namespace platform::events {

TouchEvent::TouchEvent(std::string type_, bool bubbles_, bool cancelable_, int touchPointID_,
                       bool isPrimaryTouchPoint_, double localX_, double localY_)
    : Event(std::move(type_), bubbles_, cancelable_),
      touchPointID(touchPointID_),
      isPrimaryTouchPoint(isPrimaryTouchPoint_),
      localX(localX_),
      localY(localY_) {}

std::shared_ptr<Event> TouchEvent::clone() const {
    // Copies the fields the constructor does not take as well, such as pressure and the stage
    // position.
    auto copy = std::make_shared<TouchEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

}  // namespace platform::events
