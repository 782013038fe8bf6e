#pragma once

#include <string>

namespace platform::input {

// Touch input as the framework describes it. Desktop windows report no
// touch points, so touch events never arrive and the input mode is only kept.
class Multitouch {
public:
    static constexpr const char* NONE = "none";
    static constexpr const char* TOUCH_POINT = "touchPoint";
    static constexpr const char* GESTURE = "gesture";

    static bool supportsTouchEvents() { return false; }
    static void setInputMode(const std::string& mode);
};

}  // namespace platform::input
