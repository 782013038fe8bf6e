/*
 * Builds one scene of the game from its two data files and offers the scene's fields and readers
 * to the runtime by name. load reads the XML description first, since the sizes and the depth it
 * holds decide how the binary tile-layer file is read, and then joins the tile layers found there
 * to the description's layer elements. The region and terrain readers share shapeList and currX,
 * currY, currW and currH as working state, so they run one element at a time. Bad input is
 * reported as rt::TextError; some optional or unusable parts are skipped instead. unload releases
 * the tables, and load builds them again.
 */
#include "com/brevant/models/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "com/brevant/io/ActorTypeReader.h"
#include "com/brevant/io/BackgroundReader.h"
#include "com/brevant/io/BigEndianReader.h"
#include "com/brevant/io/DataText.h"
#include "com/brevant/io/SpriteReader.h"
#include "com/brevant/io/XmlElement.h"
#include "com/brevant/models/Atlas.h"
#include "com/brevant/models/Background.h"
#include "com/brevant/models/GameDataAccess.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/collision/Grid.h"
#include "com/brevant/models/scene/ActorInstance.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/RegionDef.h"
#include "com/brevant/models/scene/TerrainDef.h"
#include "com/brevant/models/scene/Tile.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "com/brevant/models/scene/Tileset.h"
#include "com/brevant/models/scene/Wireframe.h"
#include "com/brevant/models/scene/layers/BackgroundLayer.h"
#include "com/brevant/utils/PolyDecompBayazit.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/joints/PhDistanceJointDef.h"
#include "physics/dynamics/joints/PhLineJointDef.h"
#include "physics/dynamics/joints/PhRevoluteJointDef.h"
#include "platform/geom/GeomValues.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/IntMap.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"

namespace com::brevant::models {

using io::DataText;
using physics::collision::shapes::PhCircleShape;
using physics::collision::shapes::PhPolygonShape;

namespace {

// Whole tiles that fit in size: 650 over 32 gives 20.3, so 20 cells. The division is done in
// double so that a zero tile size yields infinity or NaN, which becomes 0, where an integer
// division would be undefined. A negative quotient also gives 0. The upper clamp matters for the
// one int division that leaves the int range, -2147483648 by -1.
int cellCount(int size, int tile) {
    double q = std::floor(static_cast<double>(size) / tile);
    if (!std::isfinite(q) || q <= 0) return 0;
    return q > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(q);
}

}  // namespace

// Construction reads no file. ID must be right before load runs, because both file paths are
// derived from it.
Scene::Scene(int ID_, std::string name_) : ID(ID_), name(std::move(name_)) {}

int Scene::numCols() const { return cellCount(sceneWidth, tileWidth); }
int Scene::numRows() const { return cellCount(sceneHeight, tileHeight); }

// The steps depend on each other: depth and the scene sizes come from the description and are
// needed to read the tile-layer file, and readAllLayers then looks up the tile layers by id. Data
// is stored in the members as it is read, so a load that throws leaves the scene partly filled.
void Scene::load(GameDataAccess& data) {
    const std::string file = descriptionPath(ID);
    int depth = 0;
    rt::Xml root;
    try {
        auto text = data.readText(file);
        if (!text) throw rt::TextError(file + ": the scene description could not be read");
        // Only the root element is kept, and it is used again after the tile-layer file has been
        // read, for the layers and atlases nodes.
        root = rt::Xml::parse(*text, file).firstElement();
        if (!root) throw rt::TextError(file + ": the scene description has no root element");
        readDescription(data, root, depth);
        // Each layer element gets one tile layer; refused here before any is made.
        long long layerElements = 0;
        for (const auto& e : root.node("layers").elements()) layerElements += e.name() == "layer";
        // The count starts again for each load, so tile layers made by an earlier load do not use
        // up the bound of this one.
        tileLayersMade_ = 0;
        refuseTileLayers(layerElements);
    } catch (const rt::TextError&) {
        DataText::rethrowInFile(file);
    }
    // This stands outside both try blocks because readTileLayerFile ties its errors to the
    // tile-layer file; inside them they would be reported against the description.
    auto rawLayers = readTileLayerFile(data, depth);
    try {
        layers = readAllLayers(root.node("layers").elements(), *rawLayers);
        // A description with no atlases element counts as retaining its atlases. The list is
        // filled only when retainAtlases is present and false; otherwise it is emptied, so ids
        // from an earlier load do not linger.
        retainsAtlases = !root.hasNode("atlases") || rt::parseBool(root.node("atlases").att("retainAtlases"));
        atlases = retainsAtlases ? std::vector<int>{} : readAtlases(root.node("atlases"));
    } catch (const rt::TextError&) {
        DataText::rethrowInFile(file);
    }
}

// Fills the members that come from the description alone and hands depth back to load, which
// passes it on as the number of records in the tile-layer file. Layers and atlases are left to
// load, since layers need that second file.
void Scene::readDescription(GameDataAccess& data, const rt::Xml& root, int& depth) {
    depth = DataText::intAtt(root, "depth");
    sceneWidth = DataText::intAtt(root, "width");
    sceneHeight = DataText::intAtt(root, "height");
    tileWidth = DataText::intAtt(root, "tilew");
    tileHeight = DataText::intAtt(root, "tileh");
    gravityX = DataText::floatAtt(root, "gravx");
    gravityY = DataText::floatAtt(root, "gravy");
    // The sizes are checked before anything is derived from them: two negative ones, such as -640
    // and -32, would divide to a plausible 20 cells.
    refuseNegativeSizes(root);
    // A new list for each load; reading the tile runs appends to it later.
    animatedTiles = std::make_shared<std::vector<std::shared_ptr<scene::Tile>>>();
    actors = std::make_shared<std::map<int, std::shared_ptr<scene::ActorInstance>>>(
        readActors(data, root.node("actors").elements()));
    behaviorValues = std::make_shared<io::BehaviorValues>(io::ActorTypeReader::readBehaviors(root.node("snippets")));
    std::string event;
    try {
        event = root.att("eventsnippetid");
    } catch (const rt::TextError&) {
        event.clear();
    }
    if (!event.empty()) {
        eventID = rt::parseInt(event);
        // The event snippet becomes one more behavior with no property values, keyed by the
        // attribute's text: "12" sets eventID to 12 and stores an entry under "12", replacing a
        // snippet already read under that key. A negative id is kept in eventID but adds no
        // behavior, which is why behaviorValues must be read before this step.
        if (eventID >= 0) (*behaviorValues)[event] = std::make_shared<io::BehaviorInstance>(eventID, rt::StringMap::make());
    }
    joints = std::make_shared<std::map<int, JointRef>>(readJoints(root.node("joints").elements()));
    regions = std::make_shared<std::map<int, std::shared_ptr<scene::RegionDef>>>(
        readRegions(data, root.node("regions").elements()));
    terrainRegions = std::make_shared<std::map<int, std::shared_ptr<scene::TerrainDef>>>(
        readTerrainRegions(data, root.node("terrainRegions").elements()));
    wireframes = std::make_shared<std::vector<std::shared_ptr<scene::Wireframe>>>(
        readWireframes(data, root.node("terrain").elements()));
}

std::shared_ptr<Scene::TileLayerTable> Scene::readTileLayerFile(GameDataAccess& data, int depth) {
    const std::string file = tileLayerPath(ID);
    auto bytes = data.readBytes(file);
    // A scene may have no tile-layer file. The empty table makes readAllLayers create a blank tile
    // layer for each layer element, whatever depth says.
    if (!bytes) return std::make_shared<TileLayerTable>(16, true);
    io::BigEndianReader reader(*bytes, file);
    try {
        return readRawLayers(data, reader, depth);
    } catch (const rt::TextError&) {
        DataText::rethrowInFile(file);
    }
}

// Every tile layer of a scene has the scene's own size.
void Scene::refuseTileLayers(long long count) const {
    // The product is taken in long long because two int counts can overflow an int. Dividing the
    // bound by it, rather than multiplying by count, keeps a huge count from overflowing too. A
    // scene of 100 x 50 cells needs 5000 per layer, so up to MAX_TILE_CELLS / 5000 layers, rounded
    // down, pass. A scene without cells passes here with any count.
    const long long perLayer = static_cast<long long>(numCols()) * numRows();
    if (perLayer == 0 || count <= MAX_TILE_CELLS / perLayer) return;
    throw rt::TextError(std::to_string(count) + " tile layers of " + std::to_string(numCols()) + " x " +
                        std::to_string(numRows()) + " cells would hold more than the " +
                        std::to_string(MAX_TILE_CELLS) + " cells one scene may have");
}

// Every tile layer of the scene is made here, so the scene-wide bound also
// covers tile-layer records that no layer element uses.
std::shared_ptr<scene::TileLayer> Scene::newTileLayer(int layerID, int zOrder) {
    // The layer about to be made is included in the check, and the counter moves only after it
    // passes. load resets the counter; readers called by name keep adding to it. With three layer
    // elements and two records of which one matches, four layers are counted: two from the file
    // and two blank ones.
    refuseTileLayers(tileLayersMade_ + 1);
    ++tileLayersMade_;
    return scene::TileLayer::create(layerID, zOrder, this, numCols(), numRows());
}

void Scene::refuseNegativeSizes(const rt::Xml& root) const {
    // Negative sizes would make negative tile counts; zero ones fail later, when a grid is made.
    const std::pair<const char*, int> sizes[] = {
        {"width", sceneWidth}, {"height", sceneHeight}, {"tilew", tileWidth}, {"tileh", tileHeight}};
    for (const auto& [attribute, value] : sizes)
        if (value < 0)
            throw rt::TextError(root.name() + " has a negative " + attribute + " (" + std::to_string(value) +
                                "); sizes cannot be negative");
}

// Releases the scene's references to its tables; objects that others still hold live on. The
// tables are null afterwards, not empty, so code that uses them must test for null or load again.
// The sizes, eventID, atlases and the shape working state keep their last values.
void Scene::unload() {
    colorBackground = nullptr;
    actors = nullptr;
    behaviorValues = nullptr;
    layers = nullptr;
    wireframes = nullptr;
    joints = nullptr;
    regions = nullptr;
    terrainRegions = nullptr;
    animatedTiles = nullptr;
}

// ---- actors

std::map<int, std::shared_ptr<scene::ActorInstance>> Scene::readActors(GameDataAccess& data,
                                                                        const std::vector<rt::Xml>& elements) {
    std::map<int, std::shared_ptr<scene::ActorInstance>> out;
    for (const auto& e : elements) {
        auto instance = readActorInstance(data, e);
        // An instance whose resource is unknown is left out. When two elements carry the same aid,
        // the later one replaces the earlier.
        if (instance) out[DataText::intAtt(e, "aid")] = instance;
    }
    return out;
}

// Every attribute is read before the resource is looked up, so a malformed element throws even
// when its actor would be skipped. Null means that the game data has no resource under the
// element's id.
std::shared_ptr<scene::ActorInstance> Scene::readActorInstance(GameDataAccess& data, const rt::Xml& xml) {
    int elementID = DataText::intAtt(xml, "aid");
    int x = DataText::intAtt(xml, "x");
    int y = DataText::intAtt(xml, "y");
    double scaleX = 1, scaleY = 1;
    // The scale attributes are optional. If sx cannot be read both factors stay 1; if only sy
    // fails, scaleX keeps the value already read.
    try {
        scaleX = DataText::floatAtt(xml, "sx");
        scaleY = DataText::floatAtt(xml, "sy");
    } catch (const rt::TextError&) {
    }
    int layerID = DataText::intAtt(xml, "z");
    int angle = DataText::intAtt(xml, "a");
    int groupID = DataText::intAtt(xml, "group");
    int actorID = DataText::intAtt(xml, "id");
    bool isCustomized = DataText::boolAtt(xml, "c");
    std::shared_ptr<io::BehaviorValues> values;
    // values stays null for an instance that is not customized, which keeps it distinct from a
    // customized one with no snippets.
    if (isCustomized) values = std::make_shared<io::BehaviorValues>(io::ActorTypeReader::readBehaviors(xml.node("snippets")));
    // A zero in either direction resets both factors, so sx 0 with sy 3 becomes 1 and 1 and not 1
    // and 3.
    if (scaleX == 0 || scaleY == 0) scaleX = scaleY = 1;
    auto resource = data.getResource(actorID);
    if (!resource) return nullptr;
    auto instance = std::make_shared<scene::ActorInstance>(elementID, x, y, scaleX, scaleY, layerID, angle, groupID,
                                                           actorID, values, isCustomized, resource);
    // The group of the actor type wins over the element's group attribute. The attribute's value
    // remains only when the instance has no actor type.
    if (instance->actorType) instance->groupID = instance->actorType->groupID;
    return instance;
}

// ---- layers

std::shared_ptr<Scene::LayerTable> Scene::readAllLayers(const std::vector<rt::Xml>& elements,
                                                        TileLayerTable& rawLayers) {
    // The table receives the layer and background elements under their ids. rawLayers supplies
    // tile layers already read from the file; a layer element without one gets a blank layer.
    auto table = std::make_shared<LayerTable>(16, true);
    for (const auto& e : elements) {
        std::string kind = e.name();
        // These two kinds describe the backdrop, not a layer: they go to colorBackground, never
        // into the table. They are handled before the id and the other layer attributes are read,
        // so they need not have those. With several such elements the last one stays.
        if (kind == "color-bg" || kind == "grad-bg") {
            auto resource = io::BackgroundReader().read(0, 0, kind, "", e);
            colorBackground = std::dynamic_pointer_cast<Background>(resource);
            if (!colorBackground) throw rt::TextError("Invalid Cast");
            continue;
        }
        int id = DataText::intAtt(e, "id");
        std::string layerName = e.att("name");
        int order = DataText::intAtt(e, "order");
        double scrollX = DataText::floatAtt(e, "scrollFactorX");
        double scrollY = DataText::floatAtt(e, "scrollFactorY");
        // The description gives opacity in percent: 50 becomes 0.5.
        double opacity = DataText::floatAtt(e, "opacity") / 100;
        std::string blend = e.att("blendMode");
        if (kind == "layer") {
            auto tiles = rawLayers.get(id);
            // A blank tile layer counts toward the scene's cell bound like one from the file, and
            // takes the element's order as its z order. A layer from the file keeps the z order of
            // its own record, while the scene::Layer around it gets the element's order.
            if (!tiles) tiles = newTileLayer(id, order);
            // The tile-layer record holds an id and a z order but no name, so the name comes from
            // the description.
            tiles->name = layerName;
            table->set(id, scene::Layer::create(id, layerName, order, scrollX, scrollY, opacity, blend, tiles));
        } else if (kind == "background") {
            // Elements of any further kind add nothing to the table, though the common attributes
            // above are still read from them.
            int rid = DataText::intAtt(e, "rid");
            bool custom = DataText::boolAtt(e, "customScrollFactor");
            table->set(id, scene::layers::BackgroundLayer::create(id, layerName, order, scrollX, scrollY, opacity,
                                                                  blend, rid, custom));
        }
    }
    return table;
}

// Returns the listed atlas ids in their order, repeats included. Ids the game description lacks
// are traced and skipped, so one stale id does not fail the load.
std::vector<int> Scene::readAtlases(const rt::Xml& xml) {
    std::vector<int> out;
    std::string members = xml.att("members");
    if (members.empty()) return out;
    auto model = GameModel::get();
    for (const auto& piece : DataText::split(members, ',')) {
        // Empty pieces are passed over before parsing, so "3,,5" or a trailing comma gives just
        // the ids between them.
        if (piece.empty()) continue;
        int id = rt::parseInt(piece);
        std::shared_ptr<Atlas> atlas;
        // The count test comes first because at() throws on a missing key; an entry that holds
        // null ends up in the same traced case below.
        if (model->atlases.count(id)) atlas = model->atlases.at(id);
        if (!atlas) {
            rt::traceHere("Scene " + std::to_string(ID) + " names atlas " + std::to_string(id) +
                          ", which the game description does not have");
            continue;
        }
        // Atlases marked allScenes are left out, so the list names only those particular to some
        // scenes.
        if (!atlas->allScenes) out.push_back(id);
    }
    return out;
}

// ---- tile-layer file

std::shared_ptr<Scene::TileLayerTable> Scene::readRawLayers(GameDataAccess& data, io::BigEndianReader& bytes,
                                                            int count) {
    auto table = std::make_shared<TileLayerTable>(16, true);
    // readRawLayer appends to this list without testing it, so it must exist before the first
    // record. It is null after unload, when this reader can still be called by name.
    if (!animatedTiles) animatedTiles = std::make_shared<std::vector<std::shared_ptr<scene::Tile>>>();
    if (count <= 0) return table;
    // Each length takes 4 bytes; a count beyond the file is a truncated file, not a reason to allocate.
    if (static_cast<std::size_t>(count) > bytes.bytesAvailable() / 4)
        throw rt::TextError(bytes.fileName() + ": the description promises " + std::to_string(count) +
                            " tile layers, more than the file can hold");
    // The total is checked before any record is read, so an oversized scene is refused without
    // allocating its first layers.
    refuseTileLayers(count);
    std::vector<int> lengths;
    lengths.reserve(static_cast<std::size_t>(count));
    // All lengths stand together at the front of the file, followed by the records in the same
    // order. With a count of 2, the first record starts at byte 8.
    for (int i = 0; i < count; ++i) lengths.push_back(bytes.readInt());
    for (int i = 0; i < count; ++i) {
        // A length below the 8-byte header gives a record of no runs; its header is still read.
        auto layer = readRawLayer(data, bytes, lengths[static_cast<std::size_t>(i)]);
        table->set(layer->layerID, layer);
    }
    return table;
}

// A record is an id, a z order and then runs of equal tiles that fill the layer row by row. The
// length includes the 8 header bytes. The list animatedTiles must already exist.
std::shared_ptr<scene::TileLayer> Scene::readRawLayer(GameDataAccess& data, io::BigEndianReader& bytes, int length) {
    const int cols = numCols(), rows = numRows();
    int layerID = bytes.readInt();
    int zOrder = bytes.readInt();
    // The grid checks the sizes before the layer allocates its cells; neither is made past the scene's bound.
    refuseTileLayers(tileLayersMade_ + 1);
    auto grid = std::make_shared<collision::Grid>(sceneWidth, sceneHeight, tileWidth, tileHeight);
    auto layer = newTileLayer(layerID, zOrder);
    layer->grid = grid;
    // Each run is four shorts, 8 bytes. A length of 40 less the 8-byte header gives 4 runs; a
    // result of zero or below skips the loop and leaves the layer without tiles.
    int runCount = (length - 8) / 8;
    int row = 0, col = 0;
    for (int r = 0; r < runCount; ++r) {
        int v = bytes.readShort();
        int tilesetID = bytes.readShort();
        int tileID = bytes.readShort();
        int count = bytes.readShort();
        // The run's four values have already been consumed, so skipping it keeps the reader
        // aligned. The cell cursor does not move.
        if (count <= 0) continue;
        // Negative values are mapped onto flags from zero up: -1 gives 0 and -5 gives 4. Zero and
        // positive values are used unchanged.
        int flags = v < 0 ? -(v + 1) : v;
        std::shared_ptr<scene::Tile> tile;
        // tile stays null for a tileset id of -1, a negative tile id, or an id that is not a
        // tileset in the game data. Such a run still covers count cells below, which is how gaps
        // between tiles are stored.
        if (tilesetID != -1 && tileID >= 0) {
            auto tileset = std::dynamic_pointer_cast<scene::Tileset>(data.getResource(tilesetID));
            if (tileset) tile = tileset->tileAt(tileID);
        }
        // Cells past the last row are not written; the cursor need not move on through them.
        for (int c = 0; c < count && row < rows; ++c) {
            // Written even when tile is null, so the cell is explicitly empty and the cursor
            // passes over the gap.
            layer->setTileAt(row, col, tile, false);
            if (tile) {
                layer->setAutotileAt(row, col, flags);
                // A tile with a collision id from zero up marks its cell in the grid. The grid
                // takes column then row, the reverse of the layer's setters; swapping them would
                // transpose the collision cells.
                if (tile->collisionID >= 0) layer->grid->setTile(col, row, true);
            }
            // Runs continue across row ends. With 10 columns, a run of 5 from row 0, column 8
            // fills columns 8 and 9 of row 0, then 0 to 2 of row 1.
            if (++col == cols) {
                col = 0;
                ++row;
            }
        }
        // A run's animated tile is listed even when its cells fell past the last row.
        if (tile && tile->isAnimated() &&
            std::find(animatedTiles->begin(), animatedTiles->end(), tile) == animatedTiles->end())
            animatedTiles->push_back(tile);
    }
    return layer;
}

// ---- regions, terrain regions, wireframes

namespace {

// Takes half extents. A size the shape refuses is traced and returned as null, so one bad box
// costs its shape, not the whole load; callers must test the result before storing it.
std::shared_ptr<PhPolygonShape> box(double halfWidth, double halfHeight) {
    try {
        return PhPolygonShape::asBox(halfWidth, halfHeight);
    } catch (const rt::TextError& e) {
        rt::traceHere(std::string("Skipped a box shape: ") + e.what());
        return nullptr;
    }
}

}  // namespace

std::map<int, std::shared_ptr<scene::RegionDef>> Scene::readRegions(GameDataAccess& data,
                                                                     const std::vector<rt::Xml>& elements) {
    std::map<int, std::shared_ptr<scene::RegionDef>> out;
    for (const auto& e : elements) {
        auto region = readRegion(data, e);
        // A later region with the same id replaces the earlier one.
        out[region->ID] = region;
    }
    return out;
}

std::shared_ptr<scene::RegionDef> Scene::readRegion(GameDataAccess& data, const rt::Xml& xml) {
    const double scale = data.physicsScale();
    // Without physics a region carries no shapes, only a rectangle of its size, and no shape is
    // built for it.
    const bool simple = data.noPhysics();
    std::string type = xml.att("type");
    int id = DataText::intAtt(xml, "id");
    std::string regionName = xml.att("name");
    // Positions are divided by the physics scale: at a scale of 10, x 320 becomes 32.
    double x = DataText::floatAtt(xml, "x") / scale;
    double y = DataText::floatAtt(xml, "y") / scale;
    // The list is a member because the polygon callbacks append to it. It must be emptied for each
    // element, or this region would also take the shapes of the one read before it.
    shapeList.clear();
    // The rectangle starts at 0, 0 and keeps the undivided width and height, whereas x and y have
    // already been divided by the scale.
    auto simpleRegion = [&](double w, double h) {
        return std::make_shared<scene::RegionDef>(std::vector<ShapeRef>{}, id, regionName, x, y, 0,
                                                  platform::geom::Rectangle(0, 0, w, h));
    };
    // Null shapes are dropped here, so a refused box gives a region without shapes.
    auto add = [this](const ShapeRef& shape) {
        if (shape) shapeList.push_back(shape);
    };
    if (type == "box") {
        double w = DataText::floatAtt(xml, "w"), h = DataText::floatAtt(xml, "h");
        if (simple) return simpleRegion(w, h);
        // Scaled, then halved, since box takes half extents: a width of 64 at a scale of 10 gives
        // 3.2.
        add(box(w / scale * 0.5, h / scale * 0.5));
    } else if (type == "poly") {
        double w = DataText::floatAtt(xml, "w"), h = DataText::floatAtt(xml, "h");
        if (simple) return simpleRegion(w, h);
        if (xml.has("pts")) {
            // These members carry the region's place and size to addPolygonShape, which the
            // decomposition calls for each piece, so they must be set before decomposeInto. The
            // size is passed undivided, unlike the position.
            currX = x;
            currY = y;
            currW = w;
            currH = h;
            decomposeInto(xml.att("pts"));
        } else {
            add(box(w * 0.5, h * 0.5));
        }
    } else {
        // Any type other than box and poly is read as a circle. Without physics its bounds are the
        // square around it: a radius of 20 gives 40 x 40.
        double rad = DataText::floatAtt(xml, "rad");
        if (simple) return simpleRegion(2 * rad, 2 * rad);
        add(std::make_shared<PhCircleShape>(rad / scale));
    }
    return std::make_shared<scene::RegionDef>(shapeList, id, regionName, x, y);
}

// The text is a point count followed by x and y pairs: "3,0,0,10,0,0,10" is a triangle. The
// resulting convex pieces are appended to shapeList, which the caller must have cleared, and are
// placed by currX, currY, currW and currH.
void Scene::decomposeInto(const std::string& ptsText) {
    auto pieces = DataText::split(ptsText, ',');
    double n = rt::parseFloat(pieces[0]);
    std::vector<platform::geom::Point> outline;
    // Stops at the promised count or at the last complete pair, whichever comes first.
    // "5,0,0,10,0" promises five points but yields two, and no index passes the end of the pieces.
    for (std::size_t i = 0; static_cast<double>(i) < n && 2 * i + 2 < pieces.size(); ++i)
        outline.emplace_back(rt::parseFloat(pieces[2 * i + 1]), rt::parseFloat(pieces[2 * i + 2]));
    // Cutting an outline into pieces grows with the cube of its points at worst;
    // a drawn region never comes near this, a damaged file could stall the load.
    if (outline.size() > MAX_OUTLINE_POINTS) {
        rt::traceHere("Skipped a polygon of " + std::to_string(outline.size()) + " points; at most " +
                      std::to_string(MAX_OUTLINE_POINTS) + " are decomposed");
        return;
    }
    auto decomposer = std::make_shared<utils::PolyDecompBayazit>(std::move(outline));
    // One outline may add several shapes, because each piece comes back through the callback
    // separately.
    decomposer->decompose([this](const utils::PolyDecompBayazit::Piece& piece) { addPolygonShape(piece->points); });
}

// Callable by name through describe. The piece is placed with whatever currX, currY, currW and
// currH hold at that moment, so set them first; the shape is appended to shapeList.
void Scene::addPolygonRegion(const std::vector<platform::geom::Point>& piece) { addPolygonShape(piece); }

void Scene::addPolygonTerrain(const std::vector<platform::geom::Point>& piece) { addPolygonShape(piece); }

void Scene::addPolygonShape(const std::vector<platform::geom::Point>& piece) {
    // createShape takes its points as text in the count-first layout, so the piece is turned back
    // into that form. A triangle makes 7 entries: "3" and three pairs.
    std::vector<std::string> params{rt::floatToText(static_cast<double>(piece.size()))};
    for (const auto& p : piece) {
        params.push_back(rt::floatToText(p.x));
        params.push_back(rt::floatToText(p.y));
    }
    auto shape = io::SpriteReader::createShape("polyregion", params, currX, currY, currW, currH);
    if (!shape) return;  // already traced
    // A shape of another kind stops the load, so a polygon outline puts only polygon shapes into
    // the list.
    if (!std::dynamic_pointer_cast<PhPolygonShape>(shape)) throw rt::TextError("Invalid Cast");
    shapeList.push_back(shape);
}

std::map<int, std::shared_ptr<scene::TerrainDef>> Scene::readTerrainRegions(GameDataAccess& data,
                                                                             const std::vector<rt::Xml>& elements) {
    std::map<int, std::shared_ptr<scene::TerrainDef>> out;
    for (const auto& e : elements) {
        auto terrain = readTerrainRegion(data, e);
        // As with regions, the last element with a given id stays.
        out[terrain->ID] = terrain;
    }
    return out;
}

// Works like readRegion but adds a group and a fill color, and builds its shapes without asking
// noPhysics.
std::shared_ptr<scene::TerrainDef> Scene::readTerrainRegion(GameDataAccess& data, const rt::Xml& xml) {
    const double scale = data.physicsScale();
    std::string type = xml.att("type");
    int id = DataText::intAtt(xml, "id");
    std::string terrainName = xml.att("name");
    int group = DataText::intAtt(xml, "group");
    double x = DataText::floatAtt(xml, "x") / scale;
    double y = DataText::floatAtt(xml, "y") / scale;
    int r = DataText::intAtt(xml, "r"), g = DataText::intAtt(xml, "g"), b = DataText::intAtt(xml, "b");
    // Packs the channels as 0xRRGGBB: 255, 128, 0 gives 0xFF8000. The shifts are done unsigned so
    // that an out-of-range channel value cannot overflow a signed int.
    int fillColor = static_cast<int>((static_cast<unsigned>(r) << 16) | (static_cast<unsigned>(g) << 8) |
                                     static_cast<unsigned>(b));
    shapeList.clear();
    if (type == "box") {
        double w = DataText::floatAtt(xml, "w") / scale, h = DataText::floatAtt(xml, "h") / scale;
        if (auto shape = box(w * 0.5, h * 0.5)) shapeList.push_back(shape);
    } else if (type == "poly") {
        double w = DataText::floatAtt(xml, "w"), h = DataText::floatAtt(xml, "h");
        // The outline is read without testing for it, so a polygon with no pts attribute is an
        // error here, where readRegion falls back to a box.
        std::string pts = xml.att("pts");
        currX = x;
        currY = y;
        currW = w;
        currH = h;
        decomposeInto(pts);
    } else {
        // As for regions, any other type is a circle, with its radius divided by the physics
        // scale.
        shapeList.push_back(std::make_shared<PhCircleShape>(DataText::floatAtt(xml, "rad") / scale));
    }
    return std::make_shared<scene::TerrainDef>(shapeList, id, terrainName, x, y, group, fillColor);
}

std::vector<std::shared_ptr<scene::Wireframe>> Scene::readWireframes(GameDataAccess& data,
                                                                     const std::vector<rt::Xml>& elements) {
    std::vector<std::shared_ptr<scene::Wireframe>> out;
    for (const auto& e : elements) {
        double x = DataText::floatAtt(e, "x");
        double y = DataText::floatAtt(e, "y");
        auto pieces = DataText::split(e.att("pts"), ',');
        // Checked after the attributes are read, so a malformed element throws even without
        // physics; otherwise the result is then an empty list.
        if (data.noPhysics()) continue;
        auto outline = io::SpriteReader::createWireframe(pieces);
        if (!outline) continue;
        // Only the position is scaled here; width, height and edges are passed on just as
        // createWireframe returned them.
        out.push_back(std::make_shared<scene::Wireframe>(x / data.physicsScale(), y / data.physicsScale(),
                                                         outline->width, outline->height, outline->edges));
    }
    return out;
}

// ---- joints

std::map<int, Scene::JointRef> Scene::readJoints(const std::vector<rt::Xml>& elements) {
    std::map<int, JointRef> out;
    for (const auto& e : elements) {
        auto joint = readJoint(e);
        // Joints of an unsupported kind come back null and are left out; a repeated id keeps the
        // last joint.
        if (joint) out[joint->ID] = joint;
    }
    return out;
}

// The element's name selects the joint definition, while its attributes fill it. The result is
// held as the common base type, so a caller that needs the limits or the motor must cast it.
Scene::JointRef Scene::readJoint(const rt::Xml& xml) {
    using namespace physics::dynamics::joints;
    std::string kind = xml.name();
    int id = DataText::intAtt(xml, "id");
    int a1 = DataText::intAtt(xml, "a1");
    int a2 = DataText::intAtt(xml, "a2");
    bool collide = DataText::boolAtt(xml, "collide");
    // Fills the part shared by all three kinds. The actors are recorded by id only, so joints can
    // be read without looking up the actors they connect.
    auto common = [&](PhJointDef& def) {
        def.ID = id;
        def.actor1 = a1;
        def.actor2 = a2;
        def.collideConnected = collide;
    };
    if (kind == "STICK_JOINT") {
        auto def = std::make_shared<PhDistanceJointDef>();
        common(*def);
        def->dampingRatio = DataText::floatAtt(xml, "damping");
        def->frequencyHz = DataText::floatAtt(xml, "freq");
        return def;
    }
    if (kind == "HINGE_JOINT") {
        auto def = std::make_shared<PhRevoluteJointDef>();
        common(*def);
        def->enableLimit = DataText::boolAtt(xml, "limit");
        def->enableMotor = DataText::boolAtt(xml, "motor");
        // Limits and motor values are read even when limit or motor is off, and are stored exactly
        // as the description gives them.
        def->lowerAngle = DataText::floatAtt(xml, "lower");
        def->upperAngle = DataText::floatAtt(xml, "upper");
        def->maxMotorTorque = DataText::floatAtt(xml, "torque");
        def->motorSpeed = DataText::floatAtt(xml, "speed");
        return def;
    }
    if (kind == "SLIDING_JOINT") {
        auto def = std::make_shared<PhLineJointDef>();
        common(*def);
        def->enableLimit = DataText::boolAtt(xml, "limit");
        def->enableMotor = DataText::boolAtt(xml, "motor");
        def->lowerTranslation = DataText::floatAtt(xml, "lower");
        def->upperTranslation = DataText::floatAtt(xml, "upper");
        def->maxMotorForce = DataText::floatAtt(xml, "force");
        def->motorSpeed = DataText::floatAtt(xml, "speed");
        // x and y give the axis the joint slides along, not a position.
        def->localAxisA.x = DataText::floatAtt(xml, "x");
        def->localAxisA.y = DataText::floatAtt(xml, "y");
        return def;
    }
    // An unknown kind is traced and skipped, so the rest of the scene still loads.
    rt::traceHere("Error: unsuppported joint type: " + kind);
    return nullptr;
}

}  // namespace com::brevant::models

// ---- by name

namespace com::brevant::models {

namespace {

// Gives a null table as an empty Dynamic, so a script can tell an unloaded scene from one with an
// empty table. Adding or removing keys in the returned map does not change the scene; assign the
// map back to do that.
template <class Map>
rt::Dynamic sceneIntMapOf(const std::shared_ptr<Map>& map) {
    if (!map) return {};
    auto out = rt::IntMap::make();
    for (const auto& [key, value] : *map) out->set(key, rt::toDynamic(value));
    return out;
}

template <class Vector>
rt::Dynamic listOf(const std::shared_ptr<Vector>& list) {
    if (!list) return {};
    return rt::toDynamic(*list);
}

// Writing a table by name replaces the scene's own: entries of another kind are dropped.
template <class V>
std::shared_ptr<std::map<int, std::shared_ptr<V>>> sceneIntMapFrom(const rt::Dynamic& v) {
    auto in = v.intMap();
    // A value that is not an int map, null included, sets the whole table to null instead of
    // leaving the old one in place.
    if (!in) return nullptr;
    auto out = std::make_shared<std::map<int, std::shared_ptr<V>>>();
    for (const auto& [key, value] : in->entries())
        if (auto item = value.template objectAs<V>()) (*out)[key] = item;
    return out;
}

template <class V>
std::shared_ptr<std::vector<std::shared_ptr<V>>> sceneListFrom(const rt::Dynamic& v) {
    auto in = v.array();
    // The same rule as for maps: a value that is not a list sets the member to null.
    if (!in) return nullptr;
    auto out = std::make_shared<std::vector<std::shared_ptr<V>>>();
    for (const rt::Dynamic& value : in->items())
        if (auto item = value.template objectAs<V>()) out->push_back(item);
    return out;
}

// The readers' arguments by name: elements, lists of elements, and the bytes of a
// tile-layer file as a list of byte values (the byte block itself is no runtime value).
rt::Xml elementArg(const rt::Args& a, std::size_t i) { return io::XmlElement::unwrap(rt::detail::argAt(a, i)); }

std::vector<rt::Xml> elementsArg(const rt::Args& a, std::size_t i) {
    return io::XmlElement::elementsOf(rt::detail::argAt(a, i));
}

// Keeps the low 8 bits of each number, so 255 and -1 both give 255 and 256 gives 0. An argument
// that is not a list gives no bytes.
std::vector<std::uint8_t> bytesArg(const rt::Args& a, std::size_t i) {
    std::vector<std::uint8_t> out;
    if (auto list = rt::detail::argAt(a, i).array())
        for (const rt::Dynamic& b : list->items()) out.push_back(static_cast<std::uint8_t>(b.toInt()));
    return out;
}

}  // namespace

// A fresh map on each call, or null while the scene is unloaded.
rt::Ref<rt::StringMap> Scene::behaviorValuesMap() const {
    if (!behaviorValues) return nullptr;
    auto out = rt::StringMap::make();
    for (const auto& [key, instance] : *behaviorValues) out->set(key, rt::Dynamic(instance));
    return out;
}

void Scene::describe(rt::ClassBuilder<Scene>& c) {
    // Maps and lists read by name are fresh copies; writing one replaces the scene's own.
    c.name("com.brevant.models.Scene")
        .factory([](const rt::Args& a) {
            return std::make_shared<Scene>(rt::detail::argAt(a, 0).toInt(),
                                           rt::fromDynamic<std::string>(rt::detail::argAt(a, 1)));
        })
        .field("ID", &Scene::ID)
        .field("name", &Scene::name)
        .field("sceneWidth", &Scene::sceneWidth)
        .field("sceneHeight", &Scene::sceneHeight)
        .field("tileWidth", &Scene::tileWidth)
        .field("tileHeight", &Scene::tileHeight)
        .field("gravityX", &Scene::gravityX)
        .field("gravityY", &Scene::gravityY)
        .field("eventID", &Scene::eventID)
        .property(
            "colorBackground",
            [](Scene& s) { return rt::Dynamic(std::dynamic_pointer_cast<rt::Object>(s.colorBackground)); },
            [](Scene& s, const rt::Dynamic& v) { s.colorBackground = v.objectAs<Background>(); })
        .property(
            "layers", [](Scene& s) { return rt::Dynamic(std::static_pointer_cast<rt::Object>(s.layers)); },
            [](Scene& s, const rt::Dynamic& v) { s.layers = v.objectAs<LayerTable>(); })
        .property(
            "actors", [](Scene& s) { return sceneIntMapOf(s.actors); },
            [](Scene& s, const rt::Dynamic& v) { s.actors = sceneIntMapFrom<scene::ActorInstance>(v); })
        .property("behaviorValues", [](Scene& s) { return rt::Dynamic(s.behaviorValuesMap()); },
                  [](Scene& s, const rt::Dynamic& v) {
                      auto in = v.stringMap();
                      // Anything but a string map clears the behaviors to null, matching what the
                      // getter returns for an unloaded scene.
                      if (!in) {
                          s.behaviorValues = nullptr;
                          return;
                      }
                      auto out = std::make_shared<io::BehaviorValues>();
                      for (const auto& [key, value] : in->entries())
                          if (auto inst = value.objectAs<io::BehaviorInstance>()) (*out)[key] = inst;
                      s.behaviorValues = out;
                  })
        .field("atlases", &Scene::atlases)
        .field("retainsAtlases", &Scene::retainsAtlases)
        .property(
            "wireframes", [](Scene& s) { return listOf(s.wireframes); },
            [](Scene& s, const rt::Dynamic& v) { s.wireframes = sceneListFrom<scene::Wireframe>(v); })
        .property(
            "joints", [](Scene& s) { return sceneIntMapOf(s.joints); },
            [](Scene& s, const rt::Dynamic& v) { s.joints = sceneIntMapFrom<physics::dynamics::joints::PhJointDef>(v); })
        .property(
            "regions", [](Scene& s) { return sceneIntMapOf(s.regions); },
            [](Scene& s, const rt::Dynamic& v) { s.regions = sceneIntMapFrom<scene::RegionDef>(v); })
        .property(
            "terrainRegions", [](Scene& s) { return sceneIntMapOf(s.terrainRegions); },
            [](Scene& s, const rt::Dynamic& v) { s.terrainRegions = sceneIntMapFrom<scene::TerrainDef>(v); })
        .property(
            "animatedTiles", [](Scene& s) { return listOf(s.animatedTiles); },
            [](Scene& s, const rt::Dynamic& v) { s.animatedTiles = sceneListFrom<scene::Tile>(v); })
        .field("shapeList", &Scene::shapeList)
        .field("currX", &Scene::currX)
        .field("currY", &Scene::currY)
        .field("currW", &Scene::currW)
        .field("currH", &Scene::currH)
        .staticProperty("MAX_VERTICES", [] { return rt::Dynamic(MAX_VERTICES); })
        .rawMethod("load",
                   [](Scene& s, const rt::Args&) {
                       // Scripts pass no data access; this and the readers below that need one
                       // take it from the shared holder.
                       s.load(GameDataAccess::holder());
                       return rt::Dynamic();
                   })
        .method("unload", &Scene::unload)
        .rawMethod("readRegions",
                   [](Scene& s, const rt::Args& a) {
                       // sceneIntMapOf expects a shared table, so the returned map is wrapped
                       // first. The scene's own regions stay unchanged; only the working members
                       // such as shapeList are altered.
                       return sceneIntMapOf(std::make_shared<std::map<int, std::shared_ptr<scene::RegionDef>>>(
                           s.readRegions(GameDataAccess::holder(), elementsArg(a, 0))));
                   })
        .rawMethod("readRegion",
                   [](Scene& s, const rt::Args& a) {
                       return rt::toDynamic(s.readRegion(GameDataAccess::holder(), elementArg(a, 0)));
                   })
        .method("addPolygonRegion", &Scene::addPolygonRegion)
        .method("addPolygonTerrain", &Scene::addPolygonTerrain)
        .rawMethod("readTerrainRegions",
                   [](Scene& s, const rt::Args& a) {
                       return sceneIntMapOf(std::make_shared<std::map<int, std::shared_ptr<scene::TerrainDef>>>(
                           s.readTerrainRegions(GameDataAccess::holder(), elementsArg(a, 0))));
                   })
        .rawMethod("readTerrainRegion",
                   [](Scene& s, const rt::Args& a) {
                       return rt::toDynamic(s.readTerrainRegion(GameDataAccess::holder(), elementArg(a, 0)));
                   })
        .rawMethod("readJoints",
                   [](Scene& s, const rt::Args& a) {
                       return sceneIntMapOf(std::make_shared<std::map<int, JointRef>>(s.readJoints(elementsArg(a, 0))));
                   })
        .rawMethod("readJoint", [](Scene& s, const rt::Args& a) { return rt::toDynamic(s.readJoint(elementArg(a, 0))); })
        .rawMethod("readAllLayers",
                   [](Scene& s, const rt::Args& a) {
                       auto raw = rt::detail::argAt(a, 1).objectAs<TileLayerTable>();
                       // Stands in when the second argument is missing or is not a tile-layer
                       // table. Every layer element then gets a blank tile layer.
                       TileLayerTable none;
                       return rt::toDynamic(s.readAllLayers(elementsArg(a, 0), raw ? *raw : none));
                   })
        .rawMethod("readRawLayers",
                   [](Scene& s, const rt::Args& a) {
                       auto bytes = bytesArg(a, 0);
                       // The path only labels errors; the content comes from the argument, and the
                       // file is not opened.
                       io::BigEndianReader reader(bytes, tileLayerPath(s.ID));
                       // The second argument is the number of records, as depth is in load.
                       return rt::toDynamic(s.readRawLayers(GameDataAccess::holder(), reader, rt::detail::argAt(a, 1).toInt()));
                   })
        .rawMethod("readRawLayer",
                   [](Scene& s, const rt::Args& a) {
                       auto bytes = bytesArg(a, 0);
                       io::BigEndianReader reader(bytes, tileLayerPath(s.ID));
                       // Here the second argument is the record's length in bytes, header
                       // included, and the bytes must begin at the record itself, without the
                       // table of lengths.
                       return rt::toDynamic(s.readRawLayer(GameDataAccess::holder(), reader, rt::detail::argAt(a, 1).toInt()));
                   })
        .rawMethod("readAtlases", [](Scene& s, const rt::Args& a) { return rt::toDynamic(s.readAtlases(elementArg(a, 0))); })
        .rawMethod("readWireframes",
                   [](Scene& s, const rt::Args& a) {
                       return rt::toDynamic(s.readWireframes(GameDataAccess::holder(), elementsArg(a, 0)));
                   })
        .rawMethod("readActors",
                   [](Scene& s, const rt::Args& a) {
                       return sceneIntMapOf(std::make_shared<std::map<int, std::shared_ptr<scene::ActorInstance>>>(
                           s.readActors(GameDataAccess::holder(), elementsArg(a, 0))));
                   })
        .rawMethod("readActorInstance",
                   [](Scene& s, const rt::Args& a) {
                       // The result is null when the element names an unknown resource, and the
                       // instance is not added to the scene's actors.
                       return rt::toDynamic(s.readActorInstance(GameDataAccess::holder(), elementArg(a, 0)));
                   })
        .method("getID", &Scene::getID)
        .method("toString", &Scene::toString);
}

}  // namespace com::brevant::models
