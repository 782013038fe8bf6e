/*
 * Publishes the four glyph metrics to the script runtime under their C++ names, bound straight to
 * the members with no setter in between.
 */
#include "com/brevant/graphics/fonts/FontSymbol.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::fonts {

void FontSymbol::describe(rt::ClassBuilder<FontSymbol>& c) {
    c.name("com.brevant.graphics.fonts.FontSymbol")
        .field("xoffset", &FontSymbol::xoffset)
        .field("yoffset", &FontSymbol::yoffset)
        .field("xadvance", &FontSymbol::xadvance)
        .field("tileID", &FontSymbol::tileID);
}

}  // namespace com::brevant::graphics::fonts
