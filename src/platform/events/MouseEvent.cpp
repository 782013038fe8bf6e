/*
 * Builds mouse events from local coordinates, modifier flags, button state and wheel steps, and
 * copies them.
 */
#include "platform/events/MouseEvent.h"

#include <utility>

namespace platform::events {

// delta is the last parameter but is initialised before buttonDown, because members are
// initialised in the order they are declared in the class.
MouseEvent::MouseEvent(std::string type_, bool bubbles_, bool cancelable_, double localX_, double localY_,
                       bool ctrlKey_, bool altKey_, bool shiftKey_, bool buttonDown_, int delta_)
    : Event(std::move(type_), bubbles_, cancelable_),
      localX(localX_),
      localY(localY_),
      delta(delta_),
      buttonDown(buttonDown_),
      ctrlKey(ctrlKey_),
      altKey(altKey_),
      shiftKey(shiftKey_) {}

std::shared_ptr<Event> MouseEvent::clone() const {
    auto copy = std::make_shared<MouseEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

}  // namespace platform::events
