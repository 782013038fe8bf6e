#pragma once

namespace platform::input {

// The device's accelerometer. Desktops have none: isSupported is false and
// a reading is all zeros.
class Accelerometer {
public:
    struct Reading {
        double x = 0;
        double y = 0;
        double z = 0;
    };

    static bool isSupported() { return false; }
    static Reading current() { return {}; }
};

}  // namespace platform::input
