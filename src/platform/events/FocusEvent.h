/*
 * Describes a focus change as an event, adding the other object involved, the shift state and a
 * key code to what Event holds.
 */
#pragma once

#include "platform/events/Event.h"

namespace platform::events {

// relatedObject is a plain pointer the event does not own: a clone points at the same object, and
// neither keeps it alive.
class FocusEvent : public Event {
public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";
    static constexpr const char* KEY_FOCUS_CHANGE = "keyFocusChange";
    static constexpr const char* MOUSE_FOCUS_CHANGE = "mouseFocusChange";

    // The object gaining focus for focusOut, the one losing it for focusIn.
    EventDispatcher* relatedObject = nullptr;
    bool shiftKey = false;
    int keyCode = 0;

    explicit FocusEvent(std::string type_, bool bubbles_ = true, bool cancelable_ = false,
                        EventDispatcher* relatedObject_ = nullptr, bool shiftKey_ = false, int keyCode_ = 0);

    std::shared_ptr<Event> clone() const override;
};

}  // namespace platform::events
