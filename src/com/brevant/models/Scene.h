#pragma once

#include "runtime/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "com/brevant/io/BehaviorInstance.h"
#include "platform/geom/Point.h"
#include "runtime/IntHashTable.h"
#include "runtime/StringMap.h"
#include "runtime/Xml.h"

namespace physics::collision::shapes {
class PhShape;
}
namespace physics::dynamics::joints {
class PhJointDef;
}
namespace com::brevant::io {
class BigEndianReader;
}

namespace com::brevant::models {

class Background;
class GameDataAccess;
namespace scene {
class ActorInstance;
class RegionDef;
class TerrainDef;
class Tile;
class TileLayer;
class Wireframe;
namespace layers {
class RegularLayer;
}
}  // namespace scene

// One scene's definition: size, gravity, layers, actor placements, scene
// behaviours, regions, terrain, joints and atlases, filled by load() from the
// scene description "assets/data/scene-<id>.xml" and its tile-layer file
// "assets/data/scene-<id>.scn".
class Scene : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Scene>& c);
    // A definition may be kept by value (a tool's, a test's) as well as by the game model.
    static constexpr bool livesInPlace = true;

    using LayerTable = rt::IntHashTable<std::shared_ptr<scene::layers::RegularLayer>>;
    using TileLayerTable = rt::IntHashTable<std::shared_ptr<scene::TileLayer>>;
    using ShapeRef = std::shared_ptr<physics::collision::shapes::PhShape>;
    using JointRef = std::shared_ptr<physics::dynamics::joints::PhJointDef>;

    static constexpr int MAX_VERTICES = 200;
    // Polygon regions and terrain with more points than this are skipped with a trace.
    static constexpr std::size_t MAX_OUTLINE_POINTS = 1000;
    // All tile layers of one scene together hold at most this many cells
    // (each layer alone is capped too), so a short description cannot ask
    // for gigabytes by repeating large layers.
    static constexpr long long MAX_TILE_CELLS = 1LL << 24;

    Scene(int ID, std::string name);

    static std::string descriptionPath(int id) { return "assets/data/scene-" + std::to_string(id) + ".xml"; }
    static std::string tileLayerPath(int id) { return "assets/data/scene-" + std::to_string(id) + ".scn"; }

    // Reads both files; an error names the file and what is wrong, and propagates.
    void load(GameDataAccess& data);
    void unload();
    int getID() const { return ID; }
    std::string toString() const override { return "Scene"; }
    // The scene's behaviour values as the runtime's text-keyed map; null once unloaded.
    rt::Ref<rt::StringMap> behaviorValuesMap() const;

    std::map<int, std::shared_ptr<scene::RegionDef>> readRegions(GameDataAccess& data, const std::vector<rt::Xml>& elements);
    std::shared_ptr<scene::RegionDef> readRegion(GameDataAccess& data, const rt::Xml& xml);
    void addPolygonRegion(const std::vector<platform::geom::Point>& piece);
    void addPolygonTerrain(const std::vector<platform::geom::Point>& piece);
    std::map<int, std::shared_ptr<scene::TerrainDef>> readTerrainRegions(GameDataAccess& data,
                                                                         const std::vector<rt::Xml>& elements);
    std::shared_ptr<scene::TerrainDef> readTerrainRegion(GameDataAccess& data, const rt::Xml& xml);
    std::map<int, JointRef> readJoints(const std::vector<rt::Xml>& elements);
    JointRef readJoint(const rt::Xml& xml);
    std::shared_ptr<LayerTable> readAllLayers(const std::vector<rt::Xml>& elements, TileLayerTable& rawLayers);
    // Reads count layer records from the start of the tile-layer file.
    std::shared_ptr<TileLayerTable> readRawLayers(GameDataAccess& data, io::BigEndianReader& bytes, int count);
    std::shared_ptr<scene::TileLayer> readRawLayer(GameDataAccess& data, io::BigEndianReader& bytes, int length);
    std::vector<int> readAtlases(const rt::Xml& xml);
    std::vector<std::shared_ptr<scene::Wireframe>> readWireframes(GameDataAccess& data,
                                                                  const std::vector<rt::Xml>& elements);
    std::map<int, std::shared_ptr<scene::ActorInstance>> readActors(GameDataAccess& data,
                                                                    const std::vector<rt::Xml>& elements);
    std::shared_ptr<scene::ActorInstance> readActorInstance(GameDataAccess& data, const rt::Xml& xml);

    // Tile columns and rows of the scene: floor(size / tile size), 0 when that is not a count.
    int numCols() const;
    int numRows() const;

    int ID = 0;
    std::string name;
    int sceneWidth = 0;
    int sceneHeight = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    double gravityX = 0;
    double gravityY = 0;
    int eventID = 0;
    std::shared_ptr<Background> colorBackground;
    std::shared_ptr<LayerTable> layers;
    std::shared_ptr<std::map<int, std::shared_ptr<scene::ActorInstance>>> actors;
    std::shared_ptr<io::BehaviorValues> behaviorValues;
    std::vector<int> atlases;
    bool retainsAtlases = false;
    std::shared_ptr<std::vector<std::shared_ptr<scene::Wireframe>>> wireframes;
    std::shared_ptr<std::map<int, JointRef>> joints;
    std::shared_ptr<std::map<int, std::shared_ptr<scene::RegionDef>>> regions;
    std::shared_ptr<std::map<int, std::shared_ptr<scene::TerrainDef>>> terrainRegions;
    std::shared_ptr<std::vector<std::shared_ptr<scene::Tile>>> animatedTiles;
    std::vector<ShapeRef> shapeList;
    double currX = 0;
    double currY = 0;
    double currW = 0;
    double currH = 0;

private:
    void readDescription(GameDataAccess& data, const rt::Xml& root, int& depth);
    void refuseNegativeSizes(const rt::Xml& root) const;
    std::shared_ptr<TileLayerTable> readTileLayerFile(GameDataAccess& data, int depth);
    void refuseTileLayers(long long count) const;
    std::shared_ptr<scene::TileLayer> newTileLayer(int layerID, int zOrder);
    void addPolygonShape(const std::vector<platform::geom::Point>& piece);
    void decomposeInto(const std::string& ptsText);

    // Tile layers made by this load so far.
    long long tileLayersMade_ = 0;
};

}  // namespace com::brevant::models
