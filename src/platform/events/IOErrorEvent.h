/*
 * Event that reports a failed input or output operation with a message.
 */
#pragma once

#include "platform/events/Event.h"

namespace platform::events {

class IOErrorEvent : public Event {
public:
    static constexpr const char* IO_ERROR = "ioError";

    std::string text;

    // Unless told otherwise the event does not bubble and text is empty.
    explicit IOErrorEvent(std::string type_, bool bubbles_ = false, bool cancelable_ = false, std::string text_ = "");

    std::shared_ptr<Event> clone() const override;
};

}  // namespace platform::events
