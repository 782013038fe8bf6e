/*
 * Keeps one input mode for the whole process, "touchPoint" until setInputMode replaces it.
 */
#include "platform/input/Multitouch.h"

namespace platform::input {

namespace {

std::string& mode() {
    static std::string m = Multitouch::TOUCH_POINT;
    return m;
}

}  // namespace

void Multitouch::setInputMode(const std::string& value) { mode() = value; }

}  // namespace platform::input
