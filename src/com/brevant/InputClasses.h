#pragma once

namespace com::brevant {

// Registers by name input, key codes, gamepad ids, the on-screen joystick,
// the service events, the game-data loader and the asset library. Part of
// the engine layer's registration list.
void registerInputClasses();

}  // namespace com::brevant
