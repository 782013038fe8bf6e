/*
 * Builds focus events and copies them through the base class interface.
 */
#include "platform/events/FocusEvent.h"

#include <utility>

namespace platform::events {

FocusEvent::FocusEvent(std::string type_, bool bubbles_, bool cancelable_, EventDispatcher* relatedObject_,
                       bool shiftKey_, int keyCode_)
    : Event(std::move(type_), bubbles_, cancelable_),
      relatedObject(relatedObject_),
      shiftKey(shiftKey_),
      keyCode(keyCode_) {}

std::shared_ptr<Event> FocusEvent::clone() const {
    auto copy = std::make_shared<FocusEvent>(*this);
    // The copy has taken over the base part too, so its dispatch state is reset before anyone else
    // sees it.
    copy->resetDispatchState();
    return copy;
}

}  // namespace platform::events
