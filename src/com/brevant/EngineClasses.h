#pragma once

namespace com::brevant {

// Registers every class of the engine layer by name, then queues the layer's
// static initialisers in their fixed order. Call once, before anything runs.
void registerEngineClasses();

}  // namespace com::brevant
