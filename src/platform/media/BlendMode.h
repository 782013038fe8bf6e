#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::media {

// How a drawn pixel combines with what is beneath it. LAYER composites like
// NORMAL per pixel; it only asks the renderer to group a container's children
// so ERASE and ALPHA inside it act on that group.
enum class BlendMode : uint8_t {
    NORMAL,
    LAYER,
    MULTIPLY,
    SCREEN,
    LIGHTEN,
    DARKEN,
    DIFFERENCE,
    ADD,
    SUBTRACT,
    INVERT,
    ALPHA,
    ERASE,
    OVERLAY,
    HARDLIGHT,
};

// The framework's lower-case name ("normal", "hardlight", ...); exact match only.
std::optional<BlendMode> blendModeFromName(std::string_view name);
const char* blendModeName(BlendMode mode);

// Combines one straight-alpha source pixel (its alpha already scaled by any
// coverage or global alpha) with one straight-alpha destination pixel.
uint32_t blendPixel(BlendMode mode, uint32_t src, uint32_t dst);

}  // namespace platform::media
