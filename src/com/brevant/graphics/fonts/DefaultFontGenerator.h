#pragma once

#include <string>

#include "runtime/Object.h"

namespace com::brevant::graphics::fonts {

// Builds the built-in font "default" from an embedded glyph table.
class DefaultFontGenerator : public rt::Object {
public:
    static void describe(rt::ClassBuilder<DefaultFontGenerator>& c);

    // Per glyph: the letter, its width and height as one digit each, then
    // width x height cells, "1" for ink, row by row from the top.
    static const std::string fontData;

    static void generateAndStoreDefaultFont();
};

}  // namespace com::brevant::graphics::fonts
