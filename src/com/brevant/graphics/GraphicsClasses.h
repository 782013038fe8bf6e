#pragma once

namespace com::brevant::graphics {

// Registers the drawing canvas, the fonts and the scene transitions by name.
void registerGraphicsClasses();

}  // namespace com::brevant::graphics
