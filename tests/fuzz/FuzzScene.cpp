#include <cstdint>
#include <string>

#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Scene.h"
#include "engine/io/MemoryGameData.h"
#include "runtime/TextError.h"

using namespace com::brevant::models;

// A scene description, with its actors, regions, terrain, joints and layers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryGameData game;
    game.simpleMode = size % 2 == 0;  // both ways regions and terrain are read
    game.putText(Scene::descriptionPath(1), std::string(reinterpret_cast<const char*>(data), size));
    Scene scene(1, "Fuzz");
    try {
        scene.load(game);
    } catch (const rt::TextError&) {
    }
    GameModel::instance = nullptr;
    return 0;
}
