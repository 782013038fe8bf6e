#pragma once

namespace platform::gl {

// Keeps the GL drivers loaded so far (the dri modules) loaded until the
// process ends. Closing the last display unloads the driver, and with it the
// only references to a few hundred bytes it never frees; loaded, they stay
// reachable, and a second display does not load it again.
void pinLoadedDrivers();

}  // namespace platform::gl
