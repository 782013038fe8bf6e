#pragma once

#include "Image.h"
#include "SpriteArt.h"

namespace sampledata {

// The play display's icons: the board cluster (stance arrow, flip speed,
// shove-it and flip marks drawn to lie over one another), the bumper icon,
// the challenge panel that holds the counters, and the digits.
class HudArt {
public:
    // Whether the sprite is drawn here rather than by the plain sprite art.
    static bool draws(int spriteId);
    static Image frame(const SpriteSpec& sprite, const AnimationSpec& anim, int index);
};

}  // namespace sampledata
