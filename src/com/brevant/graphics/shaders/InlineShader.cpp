/*
 * Builds a pass straight from fragment program text, with no asset lookup; scripts create it
 * through the factory, where a call without arguments passes an empty program.
 */
#include "com/brevant/graphics/shaders/InlineShader.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics::shaders {

InlineShader::InlineShader(const std::string& program) { model = std::make_shared<PostProcess>(program, true); }

void InlineShader::describe(rt::ClassBuilder<InlineShader>& c) {
    c.name("com.brevant.graphics.shaders.InlineShader").base<BasicShader>().factory([](const rt::Args& a) {
        return std::make_shared<InlineShader>(a.empty() ? "" : a[0].toText());
    });
}

}  // namespace com::brevant::graphics::shaders
