#pragma once

#include "runtime/Object.h"

namespace com::brevant::graphics::fonts {

// The alignment codes of a label's lines.
class TextAlign : public rt::Object {
public:
    static void describe(rt::ClassBuilder<TextAlign>& c);

    static const int LEFT;
    static const int RIGHT;
    static const int CENTER;
};

}  // namespace com::brevant::graphics::fonts
