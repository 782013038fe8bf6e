#pragma once

namespace com::brevant {

// Registers the data-file, colour, image-instance and animation classes by name.
void registerImageClasses();

}  // namespace com::brevant
