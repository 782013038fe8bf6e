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
    // The gap tracker's three outcome strips ("ui/gap.png"), with room for
    // the gap's digit where the tracker places it on each.
    static Image gapOutcomes();
    // The ten digit cells shown after them ("ui/gapnum.png"): cell j is gap
    // j of the map, numbered from 1 as the map select numbers its gaps.
    static Image gapDigits();
};

}  // namespace sampledata
