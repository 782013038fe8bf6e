#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/brevant/io/AbstractReader.h"
#include "com/brevant/models/GameDataAccess.h"

namespace com::brevant::models {
class GameModel;
}
namespace com::brevant::behavior {
class Behavior;
}

namespace com::brevant::io {

// The game data read straight from a folder laid out as beside the program
// ("assets/data/game.xml", ...): the readers' view of the files and resources
// when no asset library runs (tests, benchmarks, tools).
class GameDataFolder : public models::GameDataAccess {
public:
    static constexpr const char* GAME_FILE = "assets/data/game.xml";
    static constexpr const char* RESOURCES_FILE = "assets/data/resources.xml";
    static constexpr const char* SCENES_FILE = "assets/data/scenes.xml";
    static constexpr const char* BEHAVIORS_FILE = "assets/data/behaviors.xml";

    explicit GameDataFolder(std::string root, bool noPhysics = true);

    // Paths are relative to the folder; absolute paths and ".." are refused.
    std::optional<std::string> readText(const std::string& path) override;
    std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path) override;
    std::shared_ptr<models::Resource> getResource(int id) override;
    bool noPhysics() const override { return noPhysics_; }

    // Reads the game description and scene list and makes it GameModel::instance,
    // then the behaviours and the resources. Errors name the file.
    void loadAll();
    std::shared_ptr<models::GameModel> loadGameModel();
    void loadBehaviors();
    void loadResources();
    // The readers of the resource list, in the order they are asked.
    static std::vector<std::shared_ptr<AbstractReader>> makeReaders();
    // Reads one resource list root into resources, as the game-data loader does.
    static std::map<int, std::shared_ptr<models::Resource>> readResourceList(const rt::Xml& list);

    std::map<int, std::shared_ptr<models::Resource>> resources;
    std::map<int, rt::Ref<behavior::Behavior>> behaviors;

private:
    rt::Xml parseRoot(const std::string& path);
    std::string resolve(const std::string& path) const;

    std::string root_;
    bool noPhysics_ = true;
};

}  // namespace com::brevant::io
