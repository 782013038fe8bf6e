/*
 * Loads a scene from memory whose description is fixed and whose tile-layer bytes are the input; a
 * TextError is an accepted outcome.
 */
#include <cstdint>
#include <string>

#include "com/brevant/models/Scene.h"
#include "engine/io/MemoryGameData.h"
#include "runtime/TextError.h"

using namespace com::brevant::models;

// A tile-layer file behind a fixed description of three layers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Shared end of the three layer elements; it closes the tag, so each use opens its own with
    // id, name and order.
    static const std::string layer =
        "scrollFactorX=\"1\" scrollFactorY=\"1\" opacity=\"100\" blendMode=\"NORMAL\"/>";
    MemoryGameData game;
    // 640 by 320 in tiles of 32 makes 20 columns and 10 rows.
    game.putText(Scene::descriptionPath(1),
                 "<scene depth=\"3\" width=\"640\" height=\"320\" tilew=\"32\" tileh=\"32\" gravx=\"0\" gravy=\"0\">"
                 "<actors/><snippets/><joints/><regions/><terrainRegions/><terrain/><layers>"
                 "<layer id=\"1\" name=\"a\" order=\"0\" " + layer + "<layer id=\"2\" name=\"b\" order=\"1\" " + layer +
                 "<layer id=\"3\" name=\"c\" order=\"2\" " + layer + "</layers></scene>");
    game.files[Scene::tileLayerPath(1)].assign(data, data + size);
    Scene scene(1, "Fuzz");
    try {
        scene.load(game);
    } catch (const rt::TextError&) {
    }
    return 0;
}
