/*
 * Sets the display figures that hold until other code assigns new ones.
 */
#include "platform/system/Capabilities.h"

namespace platform::system {

double Capabilities::screenResolutionX = 1280;
double Capabilities::screenResolutionY = 720;
double Capabilities::screenDPI = 96;

}  // namespace platform::system
