#pragma once

#include <string>

#include "com/brevant/graphics/shaders/BasicShader.h"

namespace com::brevant::graphics::shaders {

// An effect whose fragment program the caller gives as text.
class InlineShader : public BasicShader {
public:
    static void describe(rt::ClassBuilder<InlineShader>& c);

    explicit InlineShader(const std::string& program);
};

}  // namespace com::brevant::graphics::shaders
