#pragma once

namespace com::brevant::io {

// Registers the game-data readers with the runtime, so they are reachable by name.
void registerIoClasses();

}  // namespace com::brevant::io
