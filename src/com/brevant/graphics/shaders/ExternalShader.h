#pragma once

#include <string>

#include "com/brevant/graphics/shaders/BasicShader.h"

namespace com::brevant::graphics::shaders {

// An effect whose program is a file of the game's data folder: a fragment
// program, or a description with "fragment" and "vertex" texts when its name
// ends in ".glslx". A name that leaves the folder, or a missing or empty file,
// is reported and the effect stays off.
class ExternalShader : public BasicShader {
public:
    static constexpr const char* FOLDER = "assets/data/";

    static void describe(rt::ClassBuilder<ExternalShader>& c);

    explicit ExternalShader(const std::string& fileName);
};

}  // namespace com::brevant::graphics::shaders
