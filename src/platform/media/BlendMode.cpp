/*
 * Converts blend modes to and from their names and combines two straight-alpha pixels under a
 * mode. Both name lookups scan one table. blendPixel settles ALPHA, ERASE and a clear source
 * first, then blends each colour channel as a 0..1 value and rounds it back to a byte.
 */
#include "platform/media/BlendMode.h"

#include <algorithm>
#include <cmath>

namespace platform::media {

namespace {

struct NamedMode {
    const char* name;
    BlendMode mode;
};

constexpr NamedMode kNames[] = {
    {"normal", BlendMode::NORMAL},     {"layer", BlendMode::LAYER},       {"multiply", BlendMode::MULTIPLY},
    {"screen", BlendMode::SCREEN},     {"lighten", BlendMode::LIGHTEN},   {"darken", BlendMode::DARKEN},
    {"difference", BlendMode::DIFFERENCE}, {"add", BlendMode::ADD},       {"subtract", BlendMode::SUBTRACT},
    {"invert", BlendMode::INVERT},     {"alpha", BlendMode::ALPHA},       {"erase", BlendMode::ERASE},
    {"overlay", BlendMode::OVERLAY},   {"hardlight", BlendMode::HARDLIGHT},
};

// The two halves meet at s = 0.5, where both give d.
double hardLight(double s, double d) { return s <= 0.5 ? 2 * s * d : 1 - 2 * (1 - s) * (1 - d); }

// The blend function on straight colour channels in 0..1.
double mix(BlendMode mode, double s, double d) {
    switch (mode) {
        case BlendMode::MULTIPLY: return s * d;
        case BlendMode::SCREEN: return s + d - s * d;
        case BlendMode::LIGHTEN: return std::max(s, d);
        case BlendMode::DARKEN: return std::min(s, d);
        case BlendMode::DIFFERENCE: return std::fabs(s - d);
        case BlendMode::ADD: return std::min(1.0, s + d);
        case BlendMode::SUBTRACT: return std::max(0.0, d - s);
        case BlendMode::INVERT: return 1 - d;
        case BlendMode::OVERLAY: return hardLight(d, s);
        case BlendMode::HARDLIGHT: return hardLight(s, d);
        // NORMAL and LAYER end here; blendPixel returns before this for ALPHA and ERASE.
        default: return s;
    }
}

uint32_t toByte(double v) {
    long r = std::lround(v * 255);
    return static_cast<uint32_t>(std::clamp(r, 0L, 255L));
}

uint32_t channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// ALPHA and ERASE keep the destination colour and only change its alpha.
uint32_t withAlpha(uint32_t dst, double alpha) { return (toByte(alpha) << 24) | (dst & 0xFFFFFF); }

}  // namespace

std::optional<BlendMode> blendModeFromName(std::string_view name) {
    for (const auto& n : kNames) {
        if (name == n.name) return n.mode;
    }
    return std::nullopt;
}

const char* blendModeName(BlendMode mode) {
    for (const auto& n : kNames) {
        if (n.mode == mode) return n.name;
    }
    // Every enumerator is in the table, so only a value cast from outside the enum gets here.
    return "normal";
}

uint32_t blendPixel(BlendMode mode, uint32_t src, uint32_t dst) {
    double as = channel(src, 24) / 255.0;
    double ad = channel(dst, 24) / 255.0;
    if (mode == BlendMode::ALPHA) return withAlpha(dst, ad * as);
    if (mode == BlendMode::ERASE) return withAlpha(dst, ad * (1 - as));
    // Also keeps ao above 0 for the division below.
    if (as == 0) return dst;
    double ao = as + ad * (1 - as);
    uint32_t out = toByte(ao) << 24;
    for (int shift = 16; shift >= 0; shift -= 8) {
        double cs = channel(src, shift) / 255.0;
        double cd = channel(dst, shift) / 255.0;
        // Source alone, destination alone, then the overlap, where the mode applies. MULTIPLY of
        // 0x80FF0000 over 0xFFFFFFFF: green is 0 + 127/255 + 0, red adds 128/255 for the overlap,
        // giving 0xFFFF7F7F.
        double co = as * (1 - ad) * cs + ad * (1 - as) * cd + as * ad * mix(mode, cs, cd);
        // co is weighted by coverage; dividing by ao makes it straight again.
        out |= toByte(co / ao) << shift;
    }
    return out;
}

}  // namespace platform::media
