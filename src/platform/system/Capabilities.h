#pragma once

namespace platform::system {

// What the backend found out about the display at start-up.
class Capabilities {
public:
    static double screenResolutionX;
    static double screenResolutionY;
    static double screenDPI;
};

}  // namespace platform::system
