#pragma once

namespace com::brevant::behavior {

// Registers the behaviour runtime's classes by name and queues the reset of
// the scripting statics. Call once from the engine's registration list.
void registerBehaviorClasses();

}  // namespace com::brevant::behavior
