#pragma once

#include <cstdint>

namespace platform::system {

// The millisecond frame clock. In a window it is real time since the clock
// was reset; headless it is a virtual clock that moves only when a frame
// ends, by exactly 1000 / frame rate ms, so runs are repeatable.
class FrameClock {
public:
    static int getTimer();
    // The same time with its fraction, for code that must not round.
    static double milliseconds();

    static void useRealClock();
    static void useVirtualClock(int framesPerSecond);
    static bool isVirtual();
    // Moves the virtual clock on by one frame; does nothing on the real clock.
    static void advanceFrame();
    static int64_t frameCount();
};

// Shorthand for FrameClock::getTimer(), the name the framework's code uses.
int getTimer();

}  // namespace platform::system
