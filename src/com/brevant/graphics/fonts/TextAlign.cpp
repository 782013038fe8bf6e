/*
 * Gives the alignment codes their values and exposes them to scripts as static fields; 1, the
 * alignment a label starts with, is left.
 */
#include "com/brevant/graphics/fonts/TextAlign.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::fonts {

const int TextAlign::LEFT = 1;
const int TextAlign::RIGHT = 2;
const int TextAlign::CENTER = 3;

void TextAlign::describe(rt::ClassBuilder<TextAlign>& c) {
    c.name("com.brevant.graphics.fonts.TextAlign")
        .staticField("LEFT", &TextAlign::LEFT)
        .staticField("RIGHT", &TextAlign::RIGHT)
        .staticField("CENTER", &TextAlign::CENTER);
}

}  // namespace com::brevant::graphics::fonts
