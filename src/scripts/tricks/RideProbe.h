#pragma once

namespace scripts {

// A diagnostic for runs without a window, switched on by the program argument
// "-rideprobe": after every frame it traces what changed on the skater of the
// play scene: the trick taken, the board's frame texts while it flies, the
// catch, the landing or the bail with its cause, the grind's name and frame
// key, the scenery mask laid over him, his map cell, and which sound each of
// his channels (1 to 8) started or stopped; and a "Ride state" line with his
// ride states, the frame key he is drawn with, where his picture lies on the
// screen and whether his shadow shows. Off, it does nothing at all.
class RideProbe {
public:
    static constexpr const char* ARGUMENT = "-rideprobe";

    // Attaches to the engine's stage when the argument was given; once per run.
    static void attachIfAsked();
};

}  // namespace scripts
