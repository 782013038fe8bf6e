/*
 * Event for a key going down or up, with its codes and the modifier keys held at the time.
 */
#pragma once

#include "platform/events/Event.h"

namespace platform::events {

class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    int charCode = 0;
    int keyCode = 0;
    int keyLocation = 0;
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;

    // Bubbles by default, and the codes are stored as given, with no check that they agree with
    // each other or with the type.
    explicit KeyboardEvent(std::string type_, bool bubbles_ = true, bool cancelable_ = false, int charCode_ = 0,
                           int keyCode_ = 0, int keyLocation_ = 0, bool ctrlKey_ = false, bool altKey_ = false,
                           bool shiftKey_ = false);

    std::shared_ptr<Event> clone() const override;
};

}  // namespace platform::events
