/*
 * Translates between blend-mode names and the framework's modes through one constant table. Both
 * the lookup and the script-side map read that table, so an entry added there reaches both.
 */
#include "com/brevant/graphics/BlendModes.h"

#include <array>
#include <utility>

#include "runtime/ClassBuilder.h"

namespace com::brevant::graphics {

using platform::media::BlendMode;

namespace {

// The size must match the number of entries: a larger one would leave null names at the end, which
// get would then compare with a string.
constexpr std::array<std::pair<const char*, BlendMode>, 13> NAMES{{
    {"add", BlendMode::ADD},
    {"alpha", BlendMode::ALPHA},
    {"darken", BlendMode::DARKEN},
    {"difference", BlendMode::DIFFERENCE},
    {"erase", BlendMode::ERASE},
    {"hardlight", BlendMode::HARDLIGHT},
    {"invert", BlendMode::INVERT},
    {"lighten", BlendMode::LIGHTEN},
    {"multiply", BlendMode::MULTIPLY},
    {"normal", BlendMode::NORMAL},
    {"overlay", BlendMode::OVERLAY},
    {"screen", BlendMode::SCREEN},
    {"subtract", BlendMode::SUBTRACT},
}};

}  // namespace

std::optional<BlendMode> BlendModes::get(const std::string& name) {
    for (const auto& [n, mode] : NAMES)
        if (name == n) return mode;
    return std::nullopt;
}

// Builds a new map on each call, so a script that changes its copy does not affect lookups.
rt::Ref<rt::StringMap> BlendModes::stringBlendMap() {
    auto map = rt::StringMap::make();
    for (const auto& [n, mode] : NAMES) map->set(n, platform::media::blendModeName(mode));
    return map;
}

void BlendModes::describe(rt::ClassBuilder<BlendModes>& c) {
    c.name("com.brevant.graphics.BlendModes")
        .rawStaticMethod("get",
                         [](const rt::Args& a) -> rt::Dynamic {
                             // A missing or non-string argument gives null, the same answer as an
                             // unknown name.
                             if (a.empty() || !a[0].isString()) return rt::Dynamic();
                             auto mode = get(a[0].stringValue());
                             return mode ? rt::Dynamic(platform::media::blendModeName(*mode)) : rt::Dynamic();
                         })
        .staticProperty("stringBlendMap", [] { return rt::Dynamic(stringBlendMap()); });
}

}  // namespace com::brevant::graphics
