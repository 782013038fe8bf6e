/*
 * Builds an effect from a program file under the data folder, checking the name before it is
 * joined to the folder path.
 */
#include "com/brevant/graphics/shaders/ExternalShader.h"

#include "platform/system/FileSystem.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace com::brevant::graphics::shaders {

ExternalShader::ExternalShader(const std::string& fileName) {
    if (!platform::system::FileSystem::isSafeRelativePath(fileName)) {
        rt::traceHere("Shader file \"" + fileName + "\" is not inside the game's data folder; the effect stays off");
        // No program text: a pass that leaves the picture alone.
        model = std::make_shared<PostProcess>("", true);
        // model is already set here, so the inherited calls still have a pass to work on.
        return;
    }
    // The flag false marks the first argument as a path, where the built-in effects pass program
    // text with true.
    model = std::make_shared<PostProcess>(FOLDER + fileName, false);
}

void ExternalShader::describe(rt::ClassBuilder<ExternalShader>& c) {
    c.name("com.brevant.graphics.shaders.ExternalShader").base<BasicShader>().factory([](const rt::Args& a) {
        return std::make_shared<ExternalShader>(a.empty() ? "" : a[0].toText());
    });
}

}  // namespace com::brevant::graphics::shaders
