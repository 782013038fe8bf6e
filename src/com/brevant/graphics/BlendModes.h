#pragma once

#include <optional>
#include <string>

#include "platform/media/BlendMode.h"
#include "runtime/Object.h"
#include "runtime/StringMap.h"

namespace com::brevant::graphics {

// The lower-case blend-mode names of the game data. By name a blend mode is
// the framework's name for it ("hardlight"); there is no name for LAYER.
class BlendModes : public rt::Object {
public:
    // Exactly the thirteen names, case-sensitive; anything else is no blend mode.
    static std::optional<platform::media::BlendMode> get(const std::string& name);
    // The map by name: name to the framework's name of the mode.
    static rt::Ref<rt::StringMap> stringBlendMap();

    static void describe(rt::ClassBuilder<BlendModes>& c);
};

}  // namespace com::brevant::graphics
