/*
 * Lets scripts change backgrounds, read and edit tiles, and find the tile behind a collision. A
 * layer is named by a kind and a reference, which the engine resolves and the helpers at the top
 * narrow to a background or a tile layer. Editing a tile also keeps its collision in step: in the
 * layer's grid when physics is off, otherwise as a static actor recorded in the engine's
 * dynamicTiles. Setting and removing a tile must therefore agree on the key of that record. Tile
 * lookups take the row before the column.
 */
#include <cmath>

#include "com/brevant/Data.h"
#include "com/brevant/Engine.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/actor/Collision.h"
#include "com/brevant/models/actor/CollisionPoint.h"
#include "com/brevant/models/background/ColorBackground.h"
#include "com/brevant/models/background/GradientBackground.h"
#include "com/brevant/models/background/ImageBackground.h"
#include "com/brevant/models/collision/Grid.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/Tile.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "com/brevant/models/scene/Tileset.h"
#include "com/brevant/models/scene/layers/BackgroundLayer.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"

namespace com::brevant::behavior {

using models::scene::Layer;
using models::scene::Tile;
using models::scene::TileLayer;
using models::scene::Tileset;
using models::scene::layers::BackgroundLayer;
using models::scene::layers::RegularLayer;

namespace {

// Resolves a reference to its layer, or null without an engine or a matching layer. The two
// helpers below narrow the result by type, so asking for tiles on a layer of another type also
// gives null.
rt::Ref<RegularLayer> tileLayerAt(int kind, const std::string& ref) {
    Engine* e = Script::theEngine();
    return e ? e->getLayerByRef(kind, ref).objectAs<RegularLayer>() : nullptr;
}

rt::Ref<Layer> tileLayerOwner(int kind, const std::string& ref) {
    return std::dynamic_pointer_cast<Layer>(tileLayerAt(kind, ref));
}

rt::Ref<BackgroundLayer> backgroundAt(int kind, const std::string& ref) {
    return std::dynamic_pointer_cast<BackgroundLayer>(tileLayerAt(kind, ref));
}

// Drops the fraction toward zero, so 3.7 gives 3 and -0.5 gives 0. getTilePosition rounds down
// instead and would turn a small negative value into -1.
int cell(double v) { return rt::intPart(std::trunc(v)); }

// Null covers a missing layer, a layer without tiles and an empty cell alike, so the queries built
// on it need just one test.
rt::Ref<Tile> tileAt(double row, double col, int kind, const std::string& ref) {
    auto layer = tileLayerOwner(kind, ref);
    if (!layer || !layer->tiles) return nullptr;
    return layer->tiles->getTileAt(cell(row), cell(col));
}

rt::Ref<models::Scene> scene() {
    Engine* e = Script::theEngine();
    return e ? e->scene : nullptr;
}

// A reference of kind 0 whose text reads as a negative number means every layer.
bool meansEveryLayer(int kind, const std::string& ref) { return kind == 0 && rt::parseInt(ref) < 0; }

// Searches the interactive layers in their list order and returns the first tile that has a
// collision shape. A tile with collision ID -1 does not end the search, so a colliding tile in a
// later layer is still found.
rt::Ref<Tile> collidingTileAtCell(int row, int col) {
    Engine* e = Script::theEngine();
    if (!e || !e->interactiveLayers) return nullptr;
    for (const rt::Dynamic& v : *e->interactiveLayers) {
        auto layer = v.objectAs<Layer>();
        if (!layer || !layer->tiles) continue;
        auto t = layer->tiles->getTileAt(row, col);
        if (t && t->collisionID != -1) return t;
    }
    return nullptr;
}

// The key of a tile body in the engine's dynamicTiles: its cell's pixel position and its layer.
std::string dynamicTileKey(double x, double y, int layerID) {
    // createDynamicTile and removeTileAt both build their key here and must pass the same pixel
    // numbers. For 32 x 32 tiles, column 2 and row 1 give 64 and 32.
    return "ID-" + rt::toText(rt::Dynamic(x)) + "-" + rt::toText(rt::Dynamic(y)) + "-" + std::to_string(layerID);
}

// A tile's collision shape for a cell of the scene's size: shapes are stored for a 32 x 32 cell.
rt::Ref<physics::collision::shapes::PhPolygonShape> tileShapeFor(const Tile& tile, int tileWidth, int tileHeight) {
    const auto& model = models::GameModel::instance;
    if (!model) return nullptr;
    auto it = model->shapes.find(tile.collisionID);
    if (it == model->shapes.end() || !it->second) return nullptr;
    const auto& source = *it->second;
    std::vector<physics::common::math::PhVec2> vertices;
    // Multiplying by 0.03125 divides by 32. A stored corner at (32, 16) becomes (64, 24) for tiles
    // 64 wide and 48 high. The corners go into a new list, so the model's shared shape is not
    // altered.
    for (int i = 0; i < source.getVertexCount(); ++i)
        vertices.emplace_back(source.getVertices()[i].x * tileWidth * 0.03125,
                              source.getVertices()[i].y * tileHeight * 0.03125);
    return physics::collision::shapes::PhPolygonShape::asArray(vertices, static_cast<double>(vertices.size()));
}

void addBackgroundLayer(const rt::Ref<BackgroundLayer>& layer, int order) {
    Engine* e = Script::theEngine();
    if (e) e->insertLayer(layer, order);
}

}  // namespace

// --- backgrounds ---

void Script::setColorBackground(int color, int second) {
    using models::background::ColorBackground;
    Engine* e = theEngine();
    if (!e) return;
    // The old drawing is cleared before the colour is looked at, so passing TRANSPARENT removes
    // the background and stops there.
    if (e->colorLayer) e->colorLayer->graphics()->clear();
    if (color == ColorBackground::TRANSPARENT) return;
    rt::Ref<rt::Object> bg;
    // A transparent second colour means a flat fill. It is also the registered default, so a
    // script that gives a single colour gets no gradient.
    if (second == ColorBackground::TRANSPARENT) bg = std::make_shared<ColorBackground>(color);
    else bg = std::make_shared<models::background::GradientBackground>(color, second);
    e->setColorBackground(rt::Dynamic(bg));
}

// Looks the resource up by name before asking for a layer ID, so an unknown name leaves a trace
// and uses up no ID. The layer is loaded before it is inserted into the engine.
void Script::addBackground(const std::string& backgroundName, const std::string& layerName, int order) {
    Engine* e = theEngine();
    auto data = Data::instance;
    if (!e || !data || !data->resourceMap) return;
    auto resource = data->resourceMap->get(backgroundName).objectAs<models::Resource>();
    if (!resource) {
        rt::traceHere("addBackground: no background named " + backgroundName);
        return;
    }
    auto layer = BackgroundLayer::create(e->getNextLayerID(), layerName, order, 0, 0, 1, "normal", resource->ID, false);
    layer->load();
    addBackgroundLayer(layer, order);
}

void Script::addBackgroundFromImage(const rt::Dynamic& image, bool tiled, const std::string& layerName, int order) {
    Engine* e = theEngine();
    auto bitmap = image.objectAs<platform::media::BitmapData>();
    if (!e || !bitmap) return;
    // The picture comes straight from the bitmap, so -1 stands where addBackground passes the ID
    // of a resource.
    auto layer = BackgroundLayer::create(e->getNextLayerID(), layerName, order, 0, 0, 1, "normal", -1, false);
    layer->loadFromImg(bitmap, tiled);
    addBackgroundLayer(layer, order);
}

// Swaps the picture of an existing background layer for an image background with the given name.
// If the name or the layer is not found, the current picture stays.
void Script::changeBackground(int kind, const std::string& ref, const std::string& backgroundName) {
    auto data = Data::instance;
    if (!data) return;
    auto images = data->getResourcesOfType(rt::findClass("com.brevant.models.background.ImageBackground"));
    rt::Ref<models::Resource> chosen;
    // The loop runs to the end, so if several images share the name the last one is used.
    for (const rt::Dynamic& v : *images)
        if (auto r = v.objectAs<models::Resource>(); r && r->name == backgroundName) chosen = r;
    if (!chosen) return;
    if (auto layer = backgroundAt(kind, ref)) layer->reload(chosen->ID);
}

void Script::changeBackgroundImage(int kind, const std::string& ref, const rt::Dynamic& image) {
    auto bitmap = image.objectAs<platform::media::BitmapData>();
    if (!bitmap) return;
    if (auto layer = backgroundAt(kind, ref)) layer->setImage(bitmap);
}

void Script::removeBackground(int kind, const std::string& ref) {
    auto layer = backgroundAt(kind, ref);
    Engine* e = theEngine();
    if (layer && e) e->removeLayer(layer);
}

// Backgrounds take the factor through their setter, while tile layers have the two fields written
// directly. Any other layer is left alone.
void Script::setScrollFactorForLayer(int kind, const std::string& ref, double x, double y) {
    auto layer = tileLayerAt(kind, ref);
    if (auto bg = std::dynamic_pointer_cast<BackgroundLayer>(layer)) {
        bg->setScrollFactor(x, y);
    } else if (auto tiles = std::dynamic_pointer_cast<Layer>(layer)) {
        tiles->scrollFactorX = x;
        tiles->scrollFactorY = y;
    }
}

void Script::setScrollSpeedForBackground(int kind, const std::string& ref, double x, double y) {
    Engine* e = theEngine();
    // Only the exact text "-1" addresses all backgrounds here. This is narrower than
    // meansEveryLayer, which accepts other negative numbers too.
    if (kind == 0 && ref == "-1") {
        if (!e || !e->backgroundLayers) return;
        for (const rt::Dynamic& v : *e->backgroundLayers)
            if (auto bg = v.objectAs<BackgroundLayer>()) bg->setScrollSpeed(x, y);
        return;
    }
    if (auto bg = backgroundAt(kind, ref)) bg->setScrollSpeed(x, y);
}

// --- tiles ---

int Script::getTileWidth() {
    auto s = scene();
    return s ? s->tileWidth : 0;
}

int Script::getTileHeight() {
    auto s = scene();
    return s ? s->tileHeight : 0;
}

// Returns the tile grid inside the layer, not the layer that owns it.
rt::Dynamic Script::getTileLayerAt(int kind, const std::string& ref) {
    auto layer = tileLayerOwner(kind, ref);
    return layer && layer->tiles ? rt::Dynamic(rt::Ref<rt::Object>(layer->tiles)) : rt::Dynamic();
}

rt::Dynamic Script::getTileAt(double row, double col, int kind, const std::string& ref) {
    auto t = tileAt(row, col, kind, ref);
    return t ? rt::Dynamic(rt::Ref<rt::Object>(t)) : rt::Dynamic();
}

bool Script::tileExistsAt(double row, double col, int kind, const std::string& ref) {
    return tileAt(row, col, kind, ref) != nullptr;
}

// -1 means that no tile was found at the cell.
int Script::getTileIDAt(double row, double col, int kind, const std::string& ref) {
    auto t = tileAt(row, col, kind, ref);
    return t ? t->tileID : -1;
}

// -1 has two meanings: there is no tile, or the tile has no collision shape. Use tileExistsAt to
// tell them apart.
int Script::getTileColIDAt(double row, double col, int kind, const std::string& ref) {
    auto t = tileAt(row, col, kind, ref);
    return t ? t->collisionID : -1;
}

std::string Script::getTileDataAt(double row, double col, int kind, const std::string& ref) {
    auto t = tileAt(row, col, kind, ref);
    return t ? t->metadata : std::string();
}

int Script::getTilesetIDAt(double row, double col, int kind, const std::string& ref) {
    auto t = tileAt(row, col, kind, ref);
    // A tile holds its tileset weakly, so the reference must be locked before use. If the tileset
    // is gone, the answer is -1, as for an empty cell.
    auto set = t ? t->parent.lock() : nullptr;
    return set ? set->ID : -1;
}

// When the reference means every layer, the search covers the engine's interactive layers.
// Otherwise only the named layer is asked.
bool Script::tileCollisionAt(double row, double col, int kind, const std::string& ref) {
    if (meansEveryLayer(kind, ref)) return collidingTileAtCell(cell(row), cell(col)) != nullptr;
    auto t = tileAt(row, col, kind, ref);
    return t && t->collisionID != -1;
}

// Turns a pixel coordinate into a column when axis is 0 and into a row for any other axis. With
// 32-pixel tiles, 70 gives 2 and -5 gives -1, since it rounds down.
int Script::getTilePosition(double axis, double value) {
    double size = axis == 0 ? getTileWidth() : getTileHeight();
    // The size is 0 without a scene, and this keeps it out of the division.
    if (size == 0) return 0;
    return rt::intPart(std::floor(value / size));
}

int Script::getTilesetIDByName(const std::string& tilesetName) {
    auto data = Data::instance;
    if (!data || !data->resourceMap) return -1;
    auto set = data->resourceMap->get(tilesetName).objectAs<Tileset>();
    return set ? set->ID : -1;
}

// Places a tile from a tileset and brings animation and collision up to date with it. It needs a
// tile layer, an engine and a scene, and does nothing if one is missing.
void Script::setTileAt(double row, double col, int kind, const std::string& ref, int tilesetID, int tileID) {
    auto layer = tileLayerOwner(kind, ref);
    auto data = Data::instance;
    Engine* e = theEngine();
    auto s = scene();
    if (!layer || !layer->tiles || !e || !s) return;
    int r = cell(row), c = cell(col);
    auto set = data ? std::dynamic_pointer_cast<Tileset>(data->getResource(tilesetID)) : nullptr;
    rt::Ref<Tile> tile;
    // The tile stays null if the tileset is unknown or the index lies outside it. The graphics,
    // animation and collision steps below are then skipped.
    if (set && tileID >= 0 && tileID < static_cast<int>(set->tiles.size())) tile = set->tiles[tileID];
    layer->tiles->setTileAt(r, c, tile);
    if (tile) {
        // Graphics are loaded on first use, so a tile that already has its pixels is not loaded
        // again.
        if (!tile->pixels) tile->loadGraphics();
        if (!e->animatedTiles) e->animatedTiles = rt::Array::make();
        rt::Dynamic entry{rt::Ref<rt::Object>(tile)};
        // More than one duration marks an animated tile. The same Tile object can be placed in
        // many cells, so it is looked for first and listed only once.
        if (tile->durations.size() > 1 && e->animatedTiles->indexOf(entry) < 0) e->animatedTiles->push(entry);
        if (tile->collisionID != -1) {
            if (Engine::NO_PHYSICS) {
                // The grid takes column then row, the reverse of setTileAt above.
                if (layer->tiles->grid) layer->tiles->grid->setTile(c, r, true);
            } else if (auto shape = tileShapeFor(*tile, s->tileWidth, s->tileHeight)) {
                // The position is divided by physicsScale because the actor is placed in physics
                // units, while width and height stay in pixels. Column 3 of 32-pixel tiles starts
                // at pixel 96, which is then scaled down. A tile whose shape cannot be found gets
                // no body.
                createDynamicTile(rt::Dynamic(rt::Ref<rt::Object>(shape)), c * s->tileWidth / Engine::physicsScale,
                                  r * s->tileHeight / Engine::physicsScale, layer->ID, s->tileWidth, s->tileHeight);
            }
        }
    }
    e->tileUpdated = true;
}

// Takes away the collision first and the tile last, because the tile's collision ID decides
// whether there is a grid cell or a body to clear. An empty cell returns early and does not raise
// tileUpdated.
void Script::removeTileAt(double row, double col, int kind, const std::string& ref) {
    auto layer = tileLayerOwner(kind, ref);
    Engine* e = theEngine();
    auto s = scene();
    if (!layer || !layer->tiles || !e || !s) return;
    int r = cell(row), c = cell(col);
    auto tile = layer->tiles->getTileAt(r, c);
    if (!tile) return;
    if (tile->collisionID != -1) {
        if (Engine::NO_PHYSICS) {
            if (layer->tiles->grid) layer->tiles->grid->clearTile(c, r);
        } else if (e->dynamicTiles) {
            // Built from pixels, as createDynamicTile does after scaling its position back up.
            std::string key = dynamicTileKey(c * s->tileWidth, r * s->tileHeight, layer->ID);
            if (auto actor = e->dynamicTiles->get(key); actor.isObject()) {
                e->removeActor(actor.objectAs<models::Actor>());
                // The record goes together with the actor, so a later tile in this cell does not
                // find a removed body.
                e->dynamicTiles->remove(key);
            }
        }
    }
    layer->tiles->setTileAt(r, c, nullptr);
    e->tileUpdated = true;
}

// Finds the tile behind a contact point by turning the point into a cell and searching the
// interactive layers there. Returns null if neither side of the collision was a tile or no
// colliding tile lies in that cell.
rt::Dynamic Script::getTileForCollision(const rt::Dynamic& collision, const rt::Dynamic& point) {
    auto col = collision.objectAs<models::actor::Collision>();
    auto pt = point.objectAs<models::actor::CollisionPoint>();
    auto s = scene();
    if (!col || !pt || !s || s->tileWidth == 0 || s->tileHeight == 0) return rt::Dynamic();
    if (!col->thisCollidedWithTile && !col->otherCollidedWithTile) return rt::Dynamic();
    // Scales to pixels and rounds to the nearest whole one, so a point a hair off a tile edge
    // lands exactly on it and the remainder tests below work. The normals go through the same
    // step, but only their signs are used.
    auto snap = [](double v) { return rt::intPart(std::floor(v * Engine::physicsScale + 0.5)); };
    int nx = snap(pt->normalX), ny = snap(pt->normalY), px = snap(pt->x), py = snap(pt->y);
    // Flipping the normal for this case lets the two edge tests below treat both sides of a
    // collision alike.
    if (col->thisCollidedWithTile) {
        nx = -nx;
        ny = -ny;
    }
    // A point exactly on an edge belongs by division to the cell after it. With a negative normal
    // the cell before it is wanted, so the point moves back one pixel: at width 32, pixel 64 would
    // give column 2, but 63 gives column 1.
    if (nx < 0 && px % s->tileWidth == 0) --px;
    if (ny < 0 && py % s->tileHeight == 0) --py;
    auto t = collidingTileAtCell(getTilePosition(1, py), getTilePosition(0, px));
    return t ? rt::Dynamic(rt::Ref<rt::Object>(t)) : rt::Dynamic();
}

// The text is empty both when no tile is found and when the tile has no metadata.
std::string Script::getTileDataForCollision(const rt::Dynamic& collision, const rt::Dynamic& point) {
    auto t = getTileForCollision(collision, point).objectAs<Tile>();
    return t ? t->metadata : std::string();
}

// Creates the actor that gives a tile its collision. The position is in physics units, as
// setTileAt passes it, and the finished actor is recorded so that removeTileAt can find it. The
// map of records is made on first use.
void Script::createDynamicTile(const rt::Dynamic& shape, double x, double y, int layerID, double width, double height) {
    Engine* e = theEngine();
    if (!e) return;
    if (!e->dynamicTiles) e->dynamicTiles = rt::StringMap::make();
    // Multiplying by physicsScale returns to pixels, the unit removeTileAt uses for its key.
    const std::string key = dynamicTileKey(x * Engine::physicsScale, y * Engine::physicsScale, layerID);
    // One body a cell: a tile placed over a colliding one replaces its body rather than leaving it
    // behind where no removal can find it.
    if (auto old = e->dynamicTiles->get(key).objectAs<models::Actor>()) e->removeActor(old);
    models::Actor::Args args;
    args.engine = e;
    args.ID = models::Actor::TILE_ACTOR_ID;
    args.groupID = models::GameModel::TERRAIN_ID;
    args.x = x;
    args.y = y;
    args.layerID = layerID;
    args.width = width;
    args.height = height;
    // A tile stays where it is put: its body is static, like the rest of the terrain.
    args.isStationary = true;
    args.shape = shape;
    auto actor = models::Actor::create(args);
    actor->setName("Terrain");
    // The actor is there for collision only, so its view is hidden.
    if (actor->view) actor->view->visible = false;
    e->moveActorToLayer(actor, layerID);
    // Replaces the record of a former body under this key, which was removed from the engine
    // above.
    e->dynamicTiles->set(key, rt::Dynamic(rt::Ref<rt::Object>(actor)));
}

void Script::describeTiles(rt::ClassBuilder<Script>& c) {
    using models::background::ColorBackground;
    // Only the second colour has a default. The other methods need their full argument list,
    // including kind and reference wherever a layer is named.
    c.staticMethod("setColorBackground", &Script::setColorBackground, {ColorBackground::TRANSPARENT})
        .staticMethod("addBackground", &Script::addBackground)
        .staticMethod("addBackgroundFromImage", &Script::addBackgroundFromImage)
        .staticMethod("changeBackground", &Script::changeBackground)
        .staticMethod("changeBackgroundImage", &Script::changeBackgroundImage)
        .staticMethod("removeBackground", &Script::removeBackground)
        .staticMethod("setScrollFactorForLayer", &Script::setScrollFactorForLayer)
        .staticMethod("setScrollSpeedForBackground", &Script::setScrollSpeedForBackground)
        .staticMethod("getTileWidth", &Script::getTileWidth)
        .staticMethod("getTileHeight", &Script::getTileHeight)
        .staticMethod("getTileLayerAt", &Script::getTileLayerAt)
        .staticMethod("getTileAt", &Script::getTileAt)
        .staticMethod("tileExistsAt", &Script::tileExistsAt)
        .staticMethod("getTileIDAt", &Script::getTileIDAt)
        .staticMethod("getTileColIDAt", &Script::getTileColIDAt)
        .staticMethod("getTileDataAt", &Script::getTileDataAt)
        .staticMethod("getTilesetIDAt", &Script::getTilesetIDAt)
        .staticMethod("tileCollisionAt", &Script::tileCollisionAt)
        .staticMethod("getTilePosition", &Script::getTilePosition)
        .staticMethod("getTilesetIDByName", &Script::getTilesetIDByName)
        .staticMethod("setTileAt", &Script::setTileAt)
        .staticMethod("removeTileAt", &Script::removeTileAt)
        .staticMethod("getTileForCollision", &Script::getTileForCollision)
        .staticMethod("getTileDataForCollision", &Script::getTileDataForCollision)
        .staticMethod("createDynamicTile", &Script::createDynamicTile);
}

}  // namespace com::brevant::behavior
