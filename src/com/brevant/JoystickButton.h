#pragma once

#include <string>
#include <vector>

#include "runtime/Object.h"

namespace com::brevant {

// One parsed gamepad control id ("0, +axis 1", "1, up hat", "0, 3"):
// a = [device, type, index, sign] (buttons have no sign).
class JoystickButton : public rt::Object {
public:
    static void describe(rt::ClassBuilder<JoystickButton>& c);

    static int DEVICE;
    static int TYPE;
    static int UP;
    static int DOWN;
    static int LEFT;
    static int RIGHT;
    static int AXIS;
    static int HAT;
    static int BUTTON;
    static int BALL;

    std::string id;
    std::vector<int> a;

    bool equals(const rt::Ref<JoystickButton>& other) const;
    static rt::Ref<JoystickButton> fromID(const std::string& id);
};

}  // namespace com::brevant
