/*
 * Renders one scene of the demo game without a window and compares the result pixel by pixel with
 * a stored PNG. The fixture points the working directory at the demo data and clears process-wide
 * state around the test. The test then loads the data and model, builds the layer stack, steps it
 * by a fixed time, and draws the layers into a bitmap. Fixed steps keep the scroll positions and
 * tile frames the same on each run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "com/brevant/Data.h"
#include "com/brevant/Engine.h"
#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Resource.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/actor/Animation.h"
#include "com/brevant/models/scene/Layer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/media/BitmapData.h"
#include "platform/media/PngCodec.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "runtime/Reflect.h"

using com::brevant::Data;
using com::brevant::Engine;
using platform::system::FileSystem;

namespace {

const std::string kExpected = std::string(WG_TEST_DIR) + "/engine/resources/fixtures/sample-scene-4.png";

// The sample scene's colour background, background layer and tile layers as the
// engine sets them up and draws them, without actors, after a few steps.
class SampleSceneScreenshotTest : public testing::Test {
protected:
    // Data, the game model, the assets and the engine's statics outlive a test, so they are
    // cleared here and again in TearDown. The old working directory is saved before the change so
    // that it can be restored.
    void SetUp() override {
        Engine::resetStatics();
        platform::system::Assets::unregisterAll();
        previousDir_ = FileSystem::workingDirectory();
        FileSystem::setWorkingDirectory(std::string(WG_SOURCE_DIR) + "/tests/fixtures/engine-demo");
        com::brevant::registerEngineClasses();
        registerRootClasses();
        com::brevant::models::Resource::registerClasses();
        Data::reset();
        com::brevant::models::GameModel::instance = nullptr;
    }
    void TearDown() override {
        Data::reset();
        com::brevant::models::GameModel::instance = nullptr;
        platform::system::Assets::unregisterAll();
        FileSystem::setWorkingDirectory(previousDir_);
        Engine::resetStatics();
    }
    std::string previousDir_;
};

TEST_F(SampleSceneScreenshotTest, LayersMatchTheExpectedPicture) {
    Engine::IMG_BASE = "1x";
    Engine::SCALE = 1;
    Engine::NO_PHYSICS = false;
    auto data = Data::get();
    auto model = com::brevant::models::GameModel::get();
    // The screen size comes from the model, so the model must be loaded first; the final bitmap
    // uses the same size.
    Engine::screenWidth = model->width;
    Engine::screenHeight = model->height;
    auto engine = std::make_shared<Engine>();
    Engine::engine = engine;
    engine->master = std::make_shared<platform::display::Sprite>();
    engine->colorLayer = std::make_shared<platform::display::Shape>();
    // Stops the test before at(4), which would throw if the scene were absent.
    ASSERT_TRUE(model->scenes.count(4));
    engine->scene = model->scenes.at(4);
    engine->scene->load(*data);
    Engine::sceneWidth = engine->scene->sceneWidth;
    Engine::sceneHeight = engine->scene->sceneHeight;
    engine->initLayerStack();
    // Thirty steps of 10 add up to 300 units of time for scrolling layers and animated tiles.
    for (int step = 0; step < 30; ++step) {
        for (const auto& layer : engine->layers->values())
            rt::callMethod(layer, "updatePosition", {Engine::cameraX, Engine::cameraY, 10.0});
        for (const rt::Dynamic& tile : engine->animatedTiles->items()) rt::callMethod(tile.object(), "update", {10.0});
    }
    // Set by hand, so the redraw does not hinge on a tile having changed frame in the last step.
    engine->tileUpdated = true;
    engine->redrawTileLayers();

    // Hiding the actor containers keeps actors out of the picture while the tiles stay.
    for (const rt::Dynamic& item : engine->interactiveLayers->items())
        item.objectAs<com::brevant::models::scene::Layer>()->actorContainer->visible = false;
    auto frame = platform::media::BitmapData::create(Engine::screenWidth, Engine::screenHeight, false, 0xFF000000u);
    // The colour layer goes first, since what is drawn later covers it.
    frame->draw(*engine->colorLayer);
    frame->draw(*engine->master);

    // Any value of the variable, even an empty one, rewrites the picture, and the comparison below
    // then reads back what was just written.
    if (std::getenv("WG_UPDATE_EXPECTED")) platform::media::PngCodec::encodeFile(*frame, kExpected);
    ASSERT_TRUE(std::filesystem::exists(kExpected)) << "run once with WG_UPDATE_EXPECTED=1 to write " << kExpected;
    auto expected = platform::media::BitmapData::fromPngFile(kExpected);
    // The loops read both pictures at the same coordinates, so a size mismatch has to end the test
    // first.
    ASSERT_EQ(expected->width(), frame->width());
    ASSERT_EQ(expected->height(), frame->height());
    int different = 0;
    for (int y = 0; y < frame->height(); ++y)
        for (int x = 0; x < frame->width(); ++x)
            if (frame->getPixel32(x, y) != expected->getPixel32(x, y)) ++different;
    EXPECT_EQ(different, 0);
}

}  // namespace
