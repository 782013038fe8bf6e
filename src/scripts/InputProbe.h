#pragma once

namespace scripts {

// A diagnostic for runs without a window, switched on by the program argument
// "-inputprobe": it maps gamepad button 3 of device 0 to "Key C" and the right
// hat of device 0 to "right", and traces each step in which one of those
// controls is reported pressed or released, with the frame it happened in.
// Off, it does nothing at all.
class InputProbe {
public:
    static constexpr const char* ARGUMENT = "-inputprobe";

    // Attaches to the engine's stage when the argument was given; once per run.
    static void attachIfAsked();
};

}  // namespace scripts
