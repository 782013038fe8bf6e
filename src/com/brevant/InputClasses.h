#pragma once

namespace com::brevant {

// Registers input, key codes, the game-data loader and the asset library by
// name. Part of the engine layer's registration list.
void registerInputClasses();

}  // namespace com::brevant
