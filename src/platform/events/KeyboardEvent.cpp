/*
 * Builds keyboard events from key codes and modifier flags, and copies them with their dispatch
 * state reset.
 */
#include "platform/events/KeyboardEvent.h"

#include <utility>

namespace platform::events {

// The three codes are neighbouring ints, as the flags are neighbouring bools, so swapped arguments
// compile without a warning; keep to the order charCode, keyCode, keyLocation.
KeyboardEvent::KeyboardEvent(std::string type_, bool bubbles_, bool cancelable_, int charCode_, int keyCode_,
                             int keyLocation_, bool ctrlKey_, bool altKey_, bool shiftKey_)
    : Event(std::move(type_), bubbles_, cancelable_),
      charCode(charCode_),
      keyCode(keyCode_),
      keyLocation(keyLocation_),
      ctrlKey(ctrlKey_),
      altKey(altKey_),
      shiftKey(shiftKey_) {}

std::shared_ptr<Event> KeyboardEvent::clone() const {
    auto copy = std::make_shared<KeyboardEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

}  // namespace platform::events
