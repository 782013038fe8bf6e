#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace platform::media {
class BitmapData;
}

namespace scripts {

// The skater's recolourable pictures as the player's chosen look has them.
// The creator never writes into the game's data folder: a recoloured picture
// goes into a "looks" folder beside the stores, with a record of the six part
// colours it carries, and is read from there first. So a new copy of the data
// (a rebuild, an update) or a read-only install cannot part the pictures from
// the colours they carry, and every recolouring starts from a picture's own
// record rather than from a store that may have gone ahead of it.
class LookPictures {
public:
    using Image = std::shared_ptr<platform::media::BitmapData>;
    using Colors = std::array<int, 6>;

    // Parts in creator order: SKIN, HAIR, SHIRT, PANTS, SHOES, DECK.
    static constexpr int PARTS = 6;
    // The look store's key of each part's colour.
    static constexpr const char* COLOR_KEYS[PARTS] = {"skin", "hat", "shirt", "pants", "shoes", "deck"};
    static const Colors DEFAULTS;
    // Each part's palette; position 0 is the colour the data's own pictures carry.
    static const int PALETTE_SIZES[PARTS];
    static int paletteColor(int part, int position);

    // The folder of recoloured pictures, under the storage folder.
    static std::string folder();
    // The recoloured copy when there is one, else the data's own picture.
    static Image read(const std::string& path);
    // The same picture decoded `bandRows` rows at a time into onRows (see
    // FileSave::getImageRows); false when read would give its 1x1 image.
    static bool readRows(const std::string& path, int bandRows,
                         const std::function<void(const Image& rows, int top)>& onRows);
    // The part colours the picture read for `path` carries.
    static Colors colorsOf(const std::string& path);
    // Replaces, for the parts in `partMask` (bit k = part k), each part's
    // current colour by its colour in `to`, exactly (fully opaque pixels only).
    static void recolour(const Image& image, const Colors& from, const Colors& to, unsigned partMask);
    // Stores the recoloured copy (".png" added unless the name ends in it) and
    // its colours, each file replaced whole; false after a trace naming the
    // file when it cannot be written, the old copy and record left as they were.
    static bool write(const std::string& path, const Image& image, const Colors& colors);
    // Back to the data's own pictures.
    static void clear();

    static constexpr unsigned ALL_PARTS = 0x3F;
    static constexpr unsigned PANTS_SHOES = 0x18;
    static constexpr unsigned DECK_ONLY = 0x20;
    static constexpr unsigned RIDER_ONLY = 0x1F;
};

}  // namespace scripts
