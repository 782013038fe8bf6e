#pragma once

namespace scripts {

// Registers the game's classes by name: the process entry calls it after the
// engine's classes and before the static initialisers run.
void registerGameClasses();

}  // namespace scripts
