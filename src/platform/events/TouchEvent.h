/*
 * Event for one touch point, identified by touchPointID, with its position, contact size and
 * pressure.
 */
#pragma once

#include "platform/events/Event.h"

namespace platform::events {

class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_END = "touchEnd";
    static constexpr const char* TOUCH_TAP = "touchTap";

    int touchPointID = 0;
    bool isPrimaryTouchPoint = false;
    double localX = 0;
    double localY = 0;
    double stageX = 0;
    double stageY = 0;
    double sizeX = 0;
    double sizeY = 0;
    double pressure = 0;

    // Stage position, size and pressure are not parameters; they stay 0 until assigned, so a 0
    // there can also mean that nothing was reported.
    explicit TouchEvent(std::string type_, bool bubbles_ = true, bool cancelable_ = false, int touchPointID_ = 0,
                        bool isPrimaryTouchPoint_ = false, double localX_ = 0, double localY_ = 0);

    std::shared_ptr<Event> clone() const override;
};

}  // namespace platform::events
