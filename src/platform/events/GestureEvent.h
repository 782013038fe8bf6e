#pragma once

#include "platform/events/Event.h"
#include "platform/geom/Point.h"

namespace platform::events {

// What the touch-gesture recogniser reports; for a swipe, extra holds the
// swipe vector in stage pixels.
class GestureEvent : public Event {
public:
    static constexpr const char* SWIPE = "rox_gesture_swipe";

    geom::Point extra;

    explicit GestureEvent(std::string type_, geom::Point extra_ = {}, bool bubbles_ = false,
                          bool cancelable_ = false);

    std::shared_ptr<Event> clone() const override;
};

}  // namespace platform::events
