#pragma once

#include "com/brevant/io/AbstractReader.h"

namespace com::brevant::models::scene {
class Tile;
class Tileset;
}  // namespace com::brevant::models::scene

namespace com::brevant::io {

// Reads tilesets with their tiles.
class TilesetReader : public AbstractReader {
public:
    static void describe(rt::ClassBuilder<TilesetReader>& c);

    // Tile ids are 16-bit in the tile-layer files; larger ones could never be placed.
    static constexpr int MAX_TILE_ID = 65535;

    bool accepts(const std::string& type) const override { return type == "tileset"; }
    std::shared_ptr<models::Resource> read(int ID, int atlasID, const std::string& type, const std::string& name,
                                           const rt::Xml& xml) override;
    std::shared_ptr<models::scene::Tile> readTile(const rt::Xml& xml,
                                                  const std::shared_ptr<models::scene::Tileset>& tileset);
};

}  // namespace com::brevant::io
