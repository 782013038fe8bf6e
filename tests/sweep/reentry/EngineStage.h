#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"

class HeadlessSample;

namespace sweep_reentry {

// The engine as the real program runs it headless on the engine's demo data,
// left in the demo's yard: balls and crates moving inside walls, one ball
// carrying a behaviour whose custom event runs whatever function its
// attribute `_Heard` holds, the second ball riding as the game's player
// (the same behaviour, then the game's riding behaviours), and a scene
// script to file listeners from.
// A case reaches everything by name; the stage only keeps what a script
// would keep in its variables.
class EngineStage {
public:
    EngineStage();
    ~EngineStage();
    EngineStage(const EngineStage&) = delete;
    EngineStage& operator=(const EngineStage&) = delete;

    // The engine the system names now (Engine.engine), null once let go.
    static rt::Ref<rt::Object> engine();
    // One frame as the window runs it, on whatever engine is current.
    static void frame();
    static void frames(int n);

    const rt::Ref<rt::Object>& script() const { return script_; }
    // The moving actors, in the order of the scene's data: ball, ball, crate, crate.
    const std::vector<rt::Ref<rt::Object>>& actors() const { return actors_; }
    // The behaviour on the first ball whose event calls `_Heard`.
    const rt::Ref<rt::Object>& hearing() const { return hearing_; }
    // The same behaviour on the second ball, which rides as the game's player
    // with the game's riding behaviours after it.
    const rt::Ref<rt::Object>& playerHearing() const { return playerHearing_; }
    static const char* hearingName() { return "Hearing"; }

    // What a script lets go of: its variables, then (release) the program.
    void dropHolds();
    void release();

private:
    std::unique_ptr<HeadlessSample> game_;
    rt::Ref<rt::Object> script_;
    rt::Ref<rt::Object> hearing_;
    rt::Ref<rt::Object> playerHearing_;
    std::vector<rt::Ref<rt::Object>> actors_;
};

// What a frame prints when the runtime's error gets past it, as it would end the game.
const char* frameEscape();

// The engine's classes by name.
const char* engineClass();
const char* scriptClass();

} // namespace sweep_reentry
