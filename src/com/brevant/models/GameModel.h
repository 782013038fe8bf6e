#pragma once

#include "runtime/Object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/brevant/models/CollisionGroupDef.h"
#include "com/brevant/models/GroupDef.h"
#include "platform/geom/Point.h"
#include "runtime/StringMap.h"
#include "runtime/Xml.h"

namespace physics::collision::shapes {
class PhPolygonShape;
}

namespace com::brevant::models {

class Atlas;
class Scene;
namespace scene {
class AutotileFormat;
class Corners;
}

// The description of the game as a whole, read from the root element of the
// game document: screen, default scene, groups and the collision table, tile
// collision shapes, atlases, autotile formats and the initial game attributes.
class GameModel : public rt::Object {
public:
    static void describe(rt::ClassBuilder<GameModel>& c);

    static constexpr int INHERIT_ID = -1000;
    static constexpr int REGION_ID = -2;
    static constexpr int PLAYER_ID = 0;
    static constexpr int TERRAIN_ID = 1;
    static constexpr int DOODAD_ID = 2;
    static constexpr int ACTOR_ID = 3;
    // Larger group ids and list positions are refused: they would grow a table
    // without bound (the collision table is square in the largest group id).
    static constexpr int MAX_GROUP_ID = 4095;
    static constexpr int MAX_LIST_INDEX = 100000;
    // Tile collision shapes are drawn at a third of their size in the data.
    static constexpr double TILE_SHAPE_SCALE = 3.1;
    // The game-data holder, reached by name: it owns the game document.
    static constexpr const char* DATA_CLASS = "com.brevant.Data";

    // The single game description; the loader sets it once it has built one.
    static std::shared_ptr<GameModel> instance;
    // Symmetric N x N table: [a][b] is true when groups a and b collide.
    static std::vector<std::vector<bool>> collisionMap;

    // instance, built through the game-data holder on first use; a text error
    // when there is no game data to build it from.
    static std::shared_ptr<GameModel> get();

    // noPhysics: the engine runs in the simple collision mode.
    explicit GameModel(const rt::Xml& xml, bool noPhysics = true);

    // Reads the scene list document's root into one unloaded Scene per child.
    void loadScenes(const rt::Xml& sceneList);
    std::map<int, std::shared_ptr<Scene>> readScenes(const rt::Xml& doc);
    std::map<int, std::shared_ptr<physics::collision::shapes::PhPolygonShape>> readShapes(
        const std::vector<rt::Xml>& elements);
    std::map<int, std::shared_ptr<Atlas>> readAtlases(const std::vector<rt::Xml>& elements);
    std::map<int, std::shared_ptr<scene::AutotileFormat>> readAutotileFormats(const std::vector<rt::Xml>& elements);
    platform::geom::Point readPoint(const std::string& text);
    std::vector<GroupDef> readGroups(const std::vector<rt::Xml>& elements);
    std::vector<CollisionGroupDef> readCollisionGroups(const std::vector<rt::Xml>& elements);
    static rt::Ref<rt::StringMap> readGameAttributes(const std::vector<rt::Xml>& elements);

    bool collides(int groupA, int groupB) const;

    std::string name;
    int width = 0;
    int height = 0;
    int actualWidth = 0;
    int actualHeight = 0;
    int scale = 0;
    int defaultSceneID = 0;
    std::vector<GroupDef> groups;
    std::map<int, std::vector<int>> groupsCollidesWith;
    std::vector<CollisionGroupDef> collisionGroups;
    rt::Ref<rt::StringMap> gameAttributes;
    std::map<int, std::shared_ptr<physics::collision::shapes::PhPolygonShape>> shapes;
    std::map<int, std::shared_ptr<Atlas>> atlases;
    std::map<int, std::shared_ptr<Scene>> scenes;
    std::map<int, std::shared_ptr<scene::AutotileFormat>> autotileFormats;

private:
    void buildCollisionTable(bool noPhysics);
    static void assignFlags(std::vector<std::shared_ptr<scene::Corners>>& table, const std::string& flags,
                            const std::shared_ptr<scene::Corners>& corners);
};

}  // namespace com::brevant::models
