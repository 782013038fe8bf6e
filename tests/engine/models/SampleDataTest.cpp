/*
 * Loads the demo game from the fixtures folder and checks the objects that come out: scene 4 with
 * its layers, tiles, actor and region, then the game description, some resources and the manifest.
 * SetUp reads the folder, takes scene 4 from GameModel::instance and loads it; the tests then read
 * the result. The expected numbers mirror the fixture files, so an edit to those files may need
 * one here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "com/brevant/behavior/Attribute.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/io/GameDataFolder.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/background/ColorBackground.h"
#include "com/brevant/models/collision/Grid.h"
#include "com/brevant/models/scene/ActorInstance.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/RegionDef.h"
#include "com/brevant/models/scene/Tile.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "com/brevant/models/scene/Tileset.h"
#include "com/brevant/models/scene/layers/BackgroundLayer.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Unserializer.h"

using namespace com::brevant;
using namespace com::brevant::models;

namespace {

class SampleDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the scene is looked up in GameModel::instance, which has to be filled
        // by then, and loading the scene draws on the resources held in data.
        data.loadAll();
        scene = GameModel::instance->scenes.at(4);
        scene->load(data);
    }
    // The instance is global, so it is cleared before the next test, which loads the folder again.
    void TearDown() override { GameModel::instance = nullptr; }

    io::GameDataFolder data{WG_SOURCE_DIR "/tests/fixtures/engine-demo"};
    // Shares ownership with the model's scene table, so the scene outlives the reset in TearDown.
    std::shared_ptr<Scene> scene;
};

TEST_F(SampleDataTest, LayersHaveTheirIdsOrdersAndKinds) {
    ASSERT_TRUE(scene->layers);
    // Compares the sequence and not only the set of ids, so the order 3, 2, 1 is part of the
    // expectation.
    EXPECT_EQ(scene->layers->keys(), (std::vector<std::int32_t>{3, 2, 1}));
    // The cast gives null for another kind of layer, so it also proves that id 3 is a background.
    auto sky = std::dynamic_pointer_cast<scene::layers::BackgroundLayer>(scene->layers->get(3));
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->order, 2);
    EXPECT_EQ(sky->resourceID, 2);
    EXPECT_DOUBLE_EQ(sky->scrollFactorX, 0.5);
    for (auto [id, order] : {std::pair{1, 0}, std::pair{2, 1}}) {
        auto layer = std::dynamic_pointer_cast<scene::Layer>(scene->layers->get(id));
        ASSERT_TRUE(layer) << id;
        EXPECT_EQ(layer->order, order);
        EXPECT_DOUBLE_EQ(layer->alpha, 1.0);
        ASSERT_TRUE(layer->tiles);
        EXPECT_EQ(layer->tiles->layerID, id);
        EXPECT_EQ(layer->tiles->name, layer->layerName);
    }
    auto color = std::dynamic_pointer_cast<background::ColorBackground>(scene->colorBackground);
    ASSERT_TRUE(color);
    // Compared as unsigned: with FF in the top byte the colour is above the largest signed 32-bit
    // value.
    EXPECT_EQ(static_cast<std::uint32_t>(color->bgColor), 0xFF141828u);
}

TEST_F(SampleDataTest, TileLayersHoldTheirTiles) {
    auto tileset = std::dynamic_pointer_cast<scene::Tileset>(data.getResource(1));
    ASSERT_TRUE(tileset);
    ASSERT_EQ(tileset->tiles.size(), 4u);
    auto back = std::dynamic_pointer_cast<scene::Layer>(scene->layers->get(2))->tiles;
    auto front = std::dynamic_pointer_cast<scene::Layer>(scene->layers->get(1))->tiles;
    EXPECT_EQ(back->numCols, 10);
    EXPECT_EQ(back->numRows, 6);
    // getTileAt takes the row first, the grid takes the column first. With 6 rows and 10 columns,
    // getTileAt(5, 0) is the start of the last row and grid->getTile(9, 5) the end of the same
    // row.
    EXPECT_EQ(back->getTileAt(5, 0), tileset->tiles[0]);
    EXPECT_TRUE(back->grid->getTile(9, 5));
    EXPECT_EQ(back->getTileAt(4, 3), tileset->tiles[2]);
    EXPECT_EQ(back->autotileAt(4, 3), 1) << "stored as -2";
    EXPECT_TRUE(back->getTileAt(4, 3)->autotileFormat);
    EXPECT_FALSE(back->grid->getTile(0, 3));
    EXPECT_EQ(front->getTileAt(2, 3), tileset->tiles[1]);
    // The same cell as getTileAt(2, 3) above with the arguments swapped: the layer has a tile
    // there, but the grid has none.
    EXPECT_FALSE(front->grid->getTile(3, 2)) << "water is not solid";
    EXPECT_EQ(front->getTileAt(3, 0), tileset->tiles[3]);
    ASSERT_EQ(scene->animatedTiles->size(), 1u);
    EXPECT_EQ(scene->animatedTiles->front(), tileset->tiles[1]);
}

TEST_F(SampleDataTest, TheActorTakesItsTypesGroupAndTheRegionItsBounds) {
    ASSERT_EQ(scene->actors->size(), 1u);
    auto actor = scene->actors->at(1);
    ASSERT_TRUE(actor->actorType);
    EXPECT_EQ(actor->actorType->name, "Skater");
    EXPECT_EQ(actor->groupID, 0) << "the placement said 3, the type says 0";
    EXPECT_EQ(actor->layerID, 1);
    EXPECT_DOUBLE_EQ(actor->scaleX, 1);
    ASSERT_EQ(scene->regions->size(), 1u);
    auto region = scene->regions->at(0);
    EXPECT_EQ(region->name, "Goal");
    // Positions are stored at a tenth of the file's value, so 25.6 stands for 256, while
    // simpleBounds keeps the file's width and height. A region with simple bounds has no shapes.
    EXPECT_DOUBLE_EQ(region->x, 25.6);
    EXPECT_DOUBLE_EQ(region->y, 9.6);
    ASSERT_TRUE(region->simpleBounds);
    EXPECT_EQ(region->simpleBounds->width, 32);
    EXPECT_EQ(region->simpleBounds->height, 64);
    EXPECT_TRUE(region->shapes.empty());
    EXPECT_FALSE(scene->retainsAtlases);
    EXPECT_TRUE(scene->atlases.empty()) << "atlas 0 is loaded for every scene and never listed";
}

TEST_F(SampleDataTest, GameDescriptionAndResources) {
    auto model = GameModel::instance;
    EXPECT_EQ(model->name, "WheelgustDEMO");
    EXPECT_EQ(model->defaultSceneID, 4);
    // By the built-in group ids this is Players against Terrain, then Terrain against Doodads.
    EXPECT_TRUE(model->collides(0, 1));
    EXPECT_FALSE(model->collides(1, 2));
    // The sample grows scenes; what matters is that the first scene is listed under its name.
    ASSERT_TRUE(model->scenes.count(4));
    ASSERT_TRUE(model->scenes.at(4));
    EXPECT_EQ(model->scenes.at(4)->name, "LOADING");
    // The key is the text 1, not a number. The assertion after it guards the read of fieldName.
    auto speed = data.behaviors.at(1)->attributes->get("1").objectAs<behavior::Attribute>();
    ASSERT_TRUE(speed);
    EXPECT_EQ(speed->fieldName, "_Speed");
    auto type = std::dynamic_pointer_cast<actor::ActorType>(data.getResource(4));
    ASSERT_TRUE(type);
    EXPECT_EQ(type->spriteID, 3);
}

TEST_F(SampleDataTest, TheManifestListsEveryFileItNeeds) {
    std::ifstream in(WG_SOURCE_DIR "/tests/fixtures/engine-demo/manifest");
    std::stringstream text;
    text << in.rdbuf();
    auto records = rt::Unserializer::runPlain(text.str()).array();
    ASSERT_TRUE(records);
    std::set<std::string> paths;
    for (int i = 0; i < records->length(); ++i) {
        auto record = records->get(i).anon();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->get("id").stringValue(), record->get("path").stringValue());
        paths.insert(record->get("path").stringValue());
    }
    // A one-way check: these seven paths have to be listed, and other entries are allowed, so a
    // file added to the demo does not break the test.
    for (const char* path : {"assets/data/game.xml", "assets/data/resources.xml", "assets/data/scenes.xml",
                             "assets/data/behaviors.xml", "assets/data/scene-4.xml", "assets/data/scene-4.scn",
                             "assets/graphics/1x/tileset-1.png"})
        EXPECT_TRUE(paths.count(path)) << path;
}

}  // namespace
