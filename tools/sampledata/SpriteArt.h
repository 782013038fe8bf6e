#pragma once

#include <string>
#include <vector>

#include "DataWriter.h"
#include "Image.h"

namespace sampledata {

struct AnimationSpec {
    int id;
    std::string name;
    int frames;
    int across;
    bool loop;
};

struct SpriteSpec {
    int id;
    int actorType;
    std::string name;
    int frameWidth;
    int frameHeight;
    std::vector<AnimationSpec> animations;
};

// The sprites of the game's actor types: HUD icons, the shadow, cursors.
class SpriteArt {
public:
    static const std::vector<SpriteSpec>& specs();
    // Draws every animation sheet as assets/graphics/1x/sprite-<id>-<anim>.png.
    static void write(DataWriter& out);

private:
    static Image frame(const SpriteSpec& sprite, const AnimationSpec& anim, int index);
};

}  // namespace sampledata
