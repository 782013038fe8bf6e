#pragma once

#include <vector>

#include "platform/events/Event.h"

namespace platform::events {

// Gamepad input of one device: axis values in [-1, 1], hat positions -1, 0 or
// +1 in x and y (y is -1 for up), ball motion in x and y, button ids in id.
class JoystickEvent : public Event {
public:
    static constexpr const char* AXIS_MOVE = "axisMove";
    static constexpr const char* BALL_MOVE = "ballMove";
    static constexpr const char* HAT_MOVE = "hatMove";
    static constexpr const char* BUTTON_DOWN = "buttonDown";
    static constexpr const char* BUTTON_UP = "buttonUp";
    static constexpr const char* DEVICE_ADDED = "deviceAdded";
    static constexpr const char* DEVICE_REMOVED = "deviceRemoved";

    int device = 0;
    int id = 0;
    std::vector<double> axis;
    double x = 0;
    double y = 0;
    double z = 0;

    explicit JoystickEvent(std::string type_, bool bubbles_ = false, bool cancelable_ = false, int device_ = 0,
                           int id_ = 0, double x_ = 0, double y_ = 0, double z_ = 0);

    std::shared_ptr<Event> clone() const override;
};

}  // namespace platform::events
