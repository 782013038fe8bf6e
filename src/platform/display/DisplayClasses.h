#pragma once

namespace platform::display {

// Makes the display classes known by name: the engine keeps display objects in
// its tables and scripts reach their fields and children by name.
void registerDisplayClasses();

}  // namespace platform::display
