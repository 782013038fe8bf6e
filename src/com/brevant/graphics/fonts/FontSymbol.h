#pragma once

#include "runtime/Object.h"

namespace com::brevant::graphics::fonts {

// Metrics of one glyph, in unscaled pixels.
class FontSymbol : public rt::Object {
public:
    static void describe(rt::ClassBuilder<FontSymbol>& c);

    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
    int tileID = 0;
};

}  // namespace com::brevant::graphics::fonts
