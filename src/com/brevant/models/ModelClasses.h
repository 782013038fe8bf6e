#pragma once

namespace com::brevant::models {

// Registers the game-data model classes with the runtime, so they can be made
// and read by their dotted names. Called once from the process entry's registration list.
void registerModelClasses();

}  // namespace com::brevant::models
