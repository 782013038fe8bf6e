/*
 * Builds I/O error events around a message text and copies them with fresh dispatch state.
 */
#include "platform/events/IOErrorEvent.h"

#include <utility>

namespace platform::events {

IOErrorEvent::IOErrorEvent(std::string type_, bool bubbles_, bool cancelable_, std::string text_)
    : Event(std::move(type_), bubbles_, cancelable_), text(std::move(text_)) {}

std::shared_ptr<Event> IOErrorEvent::clone() const {
    // The clone gets its own copy of text.
    auto copy = std::make_shared<IOErrorEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

}  // namespace platform::events
