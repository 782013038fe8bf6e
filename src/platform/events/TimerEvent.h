/*
 * Event for timer ticks and completion; only the type string tells the two apart.
 */
#pragma once

#include "platform/events/Event.h"

namespace platform::events {

class TimerEvent : public Event {
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";

    // Does not bubble unless asked to.
    explicit TimerEvent(std::string type_, bool bubbles_ = false, bool cancelable_ = false);

    std::shared_ptr<Event> clone() const override;
};

}  // namespace platform::events
