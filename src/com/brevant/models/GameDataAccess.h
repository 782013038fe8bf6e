#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace com::brevant::models {

class Resource;

// What the game-data readers need of the loader and the engine: the game's
// files through the asset access, the resources by id, and the physics mode.
// The loader implements it; tests use a folder-backed implementation.
class GameDataAccess {
public:
    virtual ~GameDataAccess() = default;

    // The text or bytes of a game file; nothing when the asset access has none.
    virtual std::optional<std::string> readText(const std::string& path) = 0;
    virtual std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path) = 0;
    // The resource stored under an id, or null.
    virtual std::shared_ptr<Resource> getResource(int id) = 0;
    // True when the engine runs without a physics world (simple collision mode).
    virtual bool noPhysics() const { return true; }
    // Pixels per physics unit.
    virtual double physicsScale() const { return 10.0; }

    // The game-data holder reached by name ("com.brevant.Data"), for callers
    // that come by name and carry no access of their own; a text error when
    // there is none.
    static GameDataAccess& holder();
};

}  // namespace com::brevant::models
