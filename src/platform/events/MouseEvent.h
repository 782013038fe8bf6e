/*
 * Event for pointer movement, buttons, clicks and the wheel. One class serves them all, and the
 * type string tells them apart. Positions are held twice, in local and in stage coordinates, and
 * the two pairs are independent fields.
 */
#pragma once

#include "platform/events/Event.h"

namespace platform::events {

class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* CLICK = "click";
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";
    static constexpr const char* RIGHT_CLICK = "rightClick";
    static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
    static constexpr const char* MIDDLE_CLICK = "middleClick";

    // Changing the local pair does not update the stage pair, or the other way round; code that
    // moves an event to another target has to set both itself.
    double localX = 0;
    double localY = 0;
    double stageX = 0;
    double stageY = 0;
    // Wheel steps, positive away from the user.
    int delta = 0;
    bool buttonDown = false;
    bool ctrlKey = false;
    bool altKey = false;
    bool shiftKey = false;

    // stageX and stageY have no parameters: they stay 0 until assigned after construction.
    explicit MouseEvent(std::string type_, bool bubbles_ = true, bool cancelable_ = false, double localX_ = 0,
                        double localY_ = 0, bool ctrlKey_ = false, bool altKey_ = false, bool shiftKey_ = false,
                        bool buttonDown_ = false, int delta_ = 0);

    std::shared_ptr<Event> clone() const override;
};

}  // namespace platform::events
