#pragma once

#include <vector>

#include "DataWriter.h"

namespace sampledata {

// Sound effects and music, synthesised and encoded as Ogg Vorbis.
class SoundArt {
public:
    // Every sound resource id the game fetches.
    static const std::vector<int>& soundIds();
    static void write(DataWriter& out);
};

}  // namespace sampledata
