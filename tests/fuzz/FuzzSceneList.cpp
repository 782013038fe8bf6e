/*
 * Writes a fixed game description and the input as scene list into the fuzz folder, then loads the
 * two together; a TextError is an accepted outcome.
 */
#include <cstdint>

#include "FuzzFiles.h"
#include "com/brevant/io/GameDataFolder.h"
#include "com/brevant/models/GameModel.h"
#include "runtime/TextError.h"

using com::brevant::io::GameDataFolder;

// The scene list (scenes.xml) behind a fixed game description.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The default scene is fixed at 4, while the input decides whether a scene 4 is listed at all.
    static const std::string game =
        "<game name=\"G\" width=\"640\" height=\"480\" awidth=\"640\" aheight=\"480\" scale=\"1\" defaultSceneID=\"4\">"
        "<projectScales/><desktopScales/><collisions/><atlases/><autotileFormats/><groups/><cgroups/><attributes/>"
        "</game>";
    putFuzzFile(GameDataFolder::GAME_FILE, reinterpret_cast<const std::uint8_t*>(game.data()), game.size());
    putFuzzFile(GameDataFolder::SCENES_FILE, data, size);
    try {
        GameDataFolder(fuzzFolder()).loadGameModel();
    } catch (const rt::TextError&) {
    }
    // Static, so it is cleared to keep one input's state from the next.
    com::brevant::models::GameModel::instance = nullptr;
    return 0;
}
