/*
 * Writes a fixed scene list and the input as game description into the fuzz folder, then loads
 * both; a TextError is an accepted outcome.
 */
#include <cstdint>

#include "FuzzFiles.h"
#include "com/brevant/io/GameDataFolder.h"
#include "com/brevant/models/GameModel.h"
#include "runtime/TextError.h"

using com::brevant::io::GameDataFolder;

// The game description (game.xml) behind a fixed scene list.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string scenes = "<scenes><scene id=\"4\" name=\"A\"/><scene id=\"5\" name=\"B\"/></scenes>";
    putFuzzFile(GameDataFolder::SCENES_FILE, reinterpret_cast<const std::uint8_t*>(scenes.data()), scenes.size());
    putFuzzFile(GameDataFolder::GAME_FILE, data, size);
    try {
        // The input's length picks the flag: 10 bytes pass true, 11 pass false.
        GameDataFolder(fuzzFolder(), size % 2 == 0).loadGameModel();
    } catch (const rt::TextError&) {
    }
    // Static, so it would otherwise carry over into the next input.
    com::brevant::models::GameModel::instance = nullptr;
    return 0;
}
