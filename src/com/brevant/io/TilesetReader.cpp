/*
 * Builds a Tileset from XML and fills its tile list by id. read makes the tileset empty, adds each
 * tile from readTile, which links the tile to its tileset, and sets up the tilesheet last, once
 * the tiles are in place. Autotile formats come from the shared GameModel, so they have to be
 * loaded before the tilesets that name them.
 */
#include "com/brevant/io/TilesetReader.h"

#include "com/brevant/io/DataText.h"
#include "com/brevant/io/XmlElement.h"
#include "runtime/ClassBuilder.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/scene/AutotileFormat.h"
#include "com/brevant/models/scene/Tile.h"
#include "com/brevant/models/scene/Tileset.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"

namespace com::brevant::io {

using models::scene::Tile;
using models::scene::Tileset;

std::shared_ptr<models::Resource> TilesetReader::read(int ID, int atlasID, const std::string&, const std::string& name,
                                                      const rt::Xml& xml) {
    int across = DataText::intAtt(xml, "across");
    int down = DataText::intAtt(xml, "down");
    int tw = DataText::intAtt(xml, "tw");
    int th = DataText::intAtt(xml, "th");
    auto tileset = std::make_shared<Tileset>(ID, atlasID, name, across, down, tw, th, std::vector<std::shared_ptr<Tile>>{});
    for (const auto& child : xml.elements()) {
        int k = DataText::intAtt(child, "id");
        // Checked before the list grows, because the id decides its size: one stray large id would
        // otherwise reserve room for all the ids below it.
        if (k < 0 || k > MAX_TILE_ID) {
            rt::traceHere("Tileset " + std::to_string(ID) + ": skipped tile " + std::to_string(k) +
                          ", outside 0-" + std::to_string(MAX_TILE_ID));
            continue;
        }
        auto tile = readTile(child, tileset);
        // The list is indexed by id, so gaps stay null: ids 0 and 5 give 6 entries with 1 to 4
        // empty. A repeated id replaces the earlier tile.
        if (static_cast<size_t>(k) >= tileset->tiles.size()) tileset->tiles.resize(static_cast<size_t>(k) + 1);
        tileset->tiles[static_cast<size_t>(k)] = tile;
    }
    tileset->setupTilesheet();
    return tileset;
}

std::shared_ptr<Tile> TilesetReader::readTile(const rt::Xml& xml, const std::shared_ptr<Tileset>& tileset) {
    int id = DataText::intAtt(xml, "id");
    int collision = DataText::intAtt(xml, "collision");
    std::string metadata = xml.att("data");
    int frames = DataText::intAtt(xml, "frames");
    auto durations = DataText::roundedDurations(xml.att("durations"));
    std::shared_ptr<models::scene::AutotileFormat> format;
    if (xml.has("autotile")) {
        auto& formats = models::GameModel::get()->autotileFormats;
        auto it = formats.find(DataText::intAtt(xml, "autotile"));
        // A format id that is not in the table leaves the format null, just like a missing
        // attribute.
        if (it != formats.end()) format = it->second;
    }
    // No value means that the attribute is absent, which is kept apart from a set that is present.
    std::optional<std::map<int, int>> mergeSet;
    if (xml.has("autotileMerge")) {
        mergeSet.emplace();
        for (const auto& piece : DataText::split(xml.att("autotileMerge"), ',')) {
            // Each id maps to itself, so the map serves as a set: 3,7,3 gives 3 and 7.
            int merged = rt::parseInt(piece);
            (*mergeSet)[merged] = merged;
        }
    }
    return std::make_shared<Tile>(id, collision, metadata, frames, std::move(durations), format, std::move(mergeSet),
                                  tileset);
}

void TilesetReader::describe(rt::ClassBuilder<TilesetReader>& c) {
    c.name("com.brevant.io.TilesetReader")
        .base<AbstractReader>()
        .method("accepts", &TilesetReader::accepts)
        .rawMethod("readTile", [](TilesetReader& r, const rt::Args& a) {
            auto tileset = rt::detail::argAt(a, 1).objectAs<models::scene::Tileset>();
            return rt::toDynamic(r.readTile(XmlElement::unwrap(rt::detail::argAt(a, 0)), tileset));
        });
}

}  // namespace com::brevant::io
