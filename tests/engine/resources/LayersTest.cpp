/*
 * Checks how layers and their pictures move, animate and are let go. An update passes the camera
 * position and the elapsed milliseconds to a layer, which places itself by its scroll factors; a
 * ScrollingBitmap wraps its copies and a BackgroundLayer steps through its frames. Loading a
 * background takes its image from a model, derives the scroll factors from the sizes and puts the
 * picture on the layer. The tests share static Engine sizes, which are reset before and after each
 * one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/background/ImageBackground.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/ScrollingBitmap.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "com/brevant/models/scene/layers/BackgroundLayer.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/media/BitmapData.h"

using com::brevant::Engine;
using com::brevant::models::Scene;
using namespace com::brevant::models::scene;
using layers::BackgroundLayer;

namespace {

class LayersTest : public testing::Test {
protected:
    // A 1000-pixel screen over a 3000-pixel scene leaves 2000 pixels of horizontal travel, while
    // the equal heights leave no vertical travel. The scroll factor expectations rest on these
    // sizes.
    void SetUp() override {
        Engine::resetStatics();
        Engine::SCALE = 1;
        Engine::screenWidth = 1000;
        Engine::screenHeight = 600;
        Engine::sceneWidth = 3000;
        Engine::sceneHeight = 600;
        engine = std::make_shared<Engine>();
        engine->scene = std::make_shared<Scene>(4, "S");
        engine->scene->tileWidth = engine->scene->tileHeight = 32;
        Engine::engine = engine;
    }
    void TearDown() override { Engine::resetStatics(); }

    static std::shared_ptr<platform::media::BitmapData> image(int w, int h) {
        return platform::media::BitmapData::create(w, h);
    }
    std::shared_ptr<Engine> engine;
};

TEST_F(LayersTest, RepeatingBitmapWrapsItsParallaxOffset) {
    auto bitmap = ScrollingBitmap::create(image(1200, 800), 0, 0, 0.5, 1);
    bitmap->update(-3000, 0, 10);
    // The camera at -3000 times parallax 0.5 gives -1500, which wraps by one image width of 1200
    // to -300. The other copies are placed around this one: 1200 to the left at -1500 and 1200 to
    // the right at 900.
    EXPECT_EQ(bitmap->image1->x, -300);
    EXPECT_EQ(bitmap->image2->x, -1500);
    EXPECT_EQ(bitmap->image3->x, 900);
    EXPECT_EQ(bitmap->image8->y, 800);

    struct Case { double camera, expected; };
    bitmap->parallaxX = 1;
    // Wrapping starts only past a full width: -2399 becomes -1199, but exactly -1200 stays as it
    // is instead of turning into 0.
    for (const Case& c : {Case{-2399, -1199}, Case{-1200, -1200}, Case{-500, -500}}) {
        bitmap->update(c.camera, 0, 10);
        EXPECT_EQ(bitmap->image1->x, c.expected) << c.camera;
    }
}

TEST_F(LayersTest, SelfScrollResetsPastOneCopy) {
    for (double velocity : {20.0, -20.0}) {
        auto bitmap = ScrollingBitmap::create(image(1200, 800), velocity, 0);
        int resetStep = 0;
        // A velocity of 20 moves 2 pixels in each 10 ms step, so step 600 reaches 1200, exactly
        // one copy, and is kept. Step 601 would reach 1202 and resets the position to 0. The bound
        // of 700 ends the loop if no reset comes.
        for (int step = 1; step <= 700 && !resetStep; ++step) {
            bitmap->update(0, 0, 10);
            if (bitmap->xP == 0) resetStep = step;
            if (step == 600) {
                EXPECT_EQ(bitmap->image1->x, velocity > 0 ? 1200 : -1200) << "exactly one copy is kept";
            }
        }
        EXPECT_EQ(resetStep, 601) << velocity;
    }
    // The last argument turns repeating off: no further copies are made, and 100 steps of 2 pixels
    // carry the picture to 200, well past its own width of 100.
    auto once = ScrollingBitmap::create(image(100, 100), 20, 0, 0, 0, 0, false);
    for (int i = 0; i < 100; ++i) once->update(0, 0, 10);
    EXPECT_EQ(once->xP, 200) << "a single copy is never wrapped";
    EXPECT_FALSE(once->image2);

    auto paused = ScrollingBitmap::create(image(1200, 800), 20, 0);
    for (int i = 0; i < 5; ++i) paused->update(0, 0, 10);
    paused->stop();
    paused->update(0, 0, 10);
    EXPECT_EQ(paused->image1->x, 10) << "stopped copies stay where they were";
    paused->start();
    paused->update(0, 0, 10);
    EXPECT_EQ(paused->image1->x, 12);
}

TEST_F(LayersTest, LayerFollowsTheCameraByItsFactors) {
    auto tiles = TileLayer::create(1, 0, engine->scene.get(), 4, 4);
    auto layer = Layer::create(1, "L", 0, 0.5, 1, 1, "add", tiles);
    EXPECT_TRUE(layer->cameraMoved);
    EXPECT_EQ(tiles->blendName, "ADD");
    // Two other children lie beneath the actor container, so the order in which a layer adds its
    // children matters.
    EXPECT_EQ(layer->getChildIndex(layer->actorContainer), 2);
    EXPECT_EQ(layer->actorContainer->parent().get(), layer.get());
    layer->cameraMoved = false;
    // Positions are cut towards zero: -95.7 x 0.5 = -47.85 gives -47. The overlay takes the
    // negated camera position without the factor, 95 and not 47. The cameraOld fields keep -1
    // through the update.
    layer->updatePosition(-95.7, -40.2, 10);
    EXPECT_EQ(layer->x, -47);
    EXPECT_EQ(layer->y, -40);
    EXPECT_EQ(layer->overlay->x, 95);
    EXPECT_EQ(layer->overlay->y, 40);
    EXPECT_EQ(layer->cameraOldX, -1);
    EXPECT_EQ(layer->cameraOldY, -1);
    EXPECT_TRUE(layer->cameraMoved);
    // An unknown blend name gives the text "null", not an empty string or an error.
    EXPECT_EQ(Layer::blendNameOf("Bogus"), "null");
}

TEST_F(LayersTest, BackgroundScrollFactorFromImageSize) {
    struct Case { int width; double expected; };
    // The factor is the image's spare width over the scene's: (1500 - 1000) / (3000 - 1000) =
    // 0.25. An image as wide as the screen has nothing to spare and gives 0. One as wide as the
    // scene is expected to give 0 as well, not the 1 of the ratio. The factors of 1 passed to
    // create are replaced by load.
    for (const Case& c : {Case{1500, 0.25}, Case{1000, 0}, Case{3000, 0}}) {
        auto layer = BackgroundLayer::create(3, "B", 0, 1, 1, 1, "NORMAL", -1, false);
        layer->model = std::make_shared<com::brevant::models::background::ImageBackground>(
            -1, -99, "", std::vector<int>{0}, 0, 0, false);
        // Image and frames are set by hand, so load has a picture to show without any resource
        // behind the model.
        layer->model->img = image(c.width, 600);
        layer->model->frames = {layer->model->img};
        layer->load();
        EXPECT_DOUBLE_EQ(layer->scrollFactorX, c.expected) << c.width;
        EXPECT_EQ(layer->getBitmap(), std::static_pointer_cast<platform::display::DisplayObject>(layer->bitmap));
    }
    auto tiled = BackgroundLayer::create(3, "B", 0, 1, 1, 1, "NORMAL", -1, false);
    tiled->loadFromImg(image(300, 200), true);
    ASSERT_TRUE(std::dynamic_pointer_cast<ScrollingBitmap>(tiled->getBitmap()));
    tiled->setScrollSpeed(5, 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<ScrollingBitmap>(tiled->getBitmap())->scrolling);
}

// The picture a script took out of the layer (getBitmap, then another
// container, or away) is let go on reload, not removed a second time.
TEST_F(LayersTest, ReloadLetsGoOfAPictureAScriptMoved) {
    struct Row {
        const char* what;
        bool intoAnother;
    };
    for (const Row& row : {Row{"moved into another container", true}, Row{"removed from the layer", false}}) {
        SCOPED_TRACE(row.what);
        auto layer = BackgroundLayer::create(3, "B", 0, 1, 1, 1, "NORMAL", -1, false);
        layer->loadFromImg(image(300, 200), false);
        auto picture = layer->getBitmap();
        ASSERT_TRUE(picture);
        auto other = std::make_shared<platform::display::Sprite>();
        // A display object has one parent at a time, so adding the picture to the other sprite
        // also takes it off the layer.
        if (row.intoAnother)
            other->addChild(picture);
        else
            layer->removeChild(picture);
        testing::internal::CaptureStdout();
        EXPECT_NO_THROW(layer->reload(12345));
        testing::internal::GetCapturedStdout();
        // For the removed picture the parent is null, so the comparison is false, as intoAnother
        // is.
        EXPECT_EQ(picture->parent() == other, row.intoAnother);
    }
}

TEST_F(LayersTest, AnimatedBackgroundShowsEachFrameForItsDuration) {
    auto layer = BackgroundLayer::create(3, "B", 0, 0, 0, 1, "NORMAL", -1, false);
    auto first = image(10, 10), second = image(10, 10);
    layer->model = std::make_shared<com::brevant::models::background::ImageBackground>(
        -1, -99, "", std::vector<int>{100, 200}, 0, 0, false);
    layer->model->img = first;
    layer->model->frames = {first, second};
    layer->load();
    ASSERT_TRUE(layer->isAnimated);
    // Holds the steps at which the shown bitmap changes. With 10 ms steps the first frame lasts
    // 100 ms, to step 10, the second 200 ms, to step 30, and the first again to step 40.
    std::vector<int> changes;
    auto shown = first;
    for (int step = 1; step <= 40; ++step) {
        layer->updatePosition(0, 0, 10);
        if (layer->bitmap->bitmapData != shown) {
            shown = layer->bitmap->bitmapData;
            changes.push_back(step);
        }
    }
    EXPECT_EQ(changes, (std::vector<int>{10, 30, 40}));
}

// The frame index and count are fields a script may write to the ends of the
// integers: the next frame is counted without overflowing, and starts again.
TEST_F(LayersTest, AnimatedBackgroundFramesWrittenAtTheEndsOfTheIntegersStartAgain) {
    const int largest = std::numeric_limits<int>::max(), smallest = std::numeric_limits<int>::min();
    // In the first two rows index + 1 would overflow. A negative count leaves no valid next frame,
    // so it also restarts at 0. The last row is the ordinary advance from 0 to 1.
    const struct {
        int index, count, next;
    } rows[] = {{largest, 2, 0}, {largest, largest, 0}, {0, smallest, 0}, {0, 2, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.index) + " of " + std::to_string(row.count));
        auto layer = BackgroundLayer::create(3, "B", 0, 0, 0, 1, "NORMAL", -1, false);
        // Durations of 0 make the next frame due at once, so a single updateAnimation call has to
        // advance.
        layer->model = std::make_shared<com::brevant::models::background::ImageBackground>(
            -1, -99, "", std::vector<int>{0, 0}, 0, 0, false);
        layer->model->img = image(10, 10);
        layer->model->frames = {layer->model->img, image(10, 10)};
        layer->load();
        // Written after load, so that loading the model cannot replace the extreme values.
        layer->currIndex = row.index;
        layer->frameCount = row.count;
        layer->updateAnimation(10);
        EXPECT_EQ(layer->currIndex, row.next);
    }
}

TEST_F(LayersTest, MissingBackgroundLeavesTheLayerEmpty) {
    auto layer = BackgroundLayer::create(3, "B", 0, 1, 1, 1, "NORMAL", 12345, false);
    testing::internal::CaptureStdout();
    layer->load();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Warning: Could not load a background. Ignoring..."),
              std::string::npos);
    EXPECT_EQ(layer->numChildren(), 0);
}

}  // namespace

namespace {

// Scene teardown empties each layer's actor container and wipes the physics debug drawing.
TEST_F(LayersTest, CleanupEmptiesActorContainersAndTheDebugDrawing) {
    auto tiles = TileLayer::create(1, 0, engine->scene.get(), 4, 4);
    auto layer = Layer::create(1, "L", 0, 1, 1, 1, "normal", tiles);
    layer->actorContainer->addChild(std::make_shared<platform::display::Sprite>());
    // Both tables are filled by hand because initLayerStack is not run here; they share the layer
    // ID 1 as key.
    engine->layers = std::make_shared<Engine::ObjectTable>(8, true);
    engine->layers->set(1, layer);
    engine->actorsPerLayer = rt::IntMap::make();
    engine->actorsPerLayer->set(1, rt::Dynamic(rt::Ref<rt::Object>(layer->actorContainer)));
    auto debugSprite = std::make_shared<platform::display::Sprite>();
    debugSprite->graphics()->beginFill(0xFF0000, 1);
    debugSprite->graphics()->drawRect(0, 0, 10, 10);
    Engine::debugDrawer = std::make_shared<physics::dynamics::PhDebugDraw>();
    Engine::debugDrawer->setSprite(debugSprite);
    // Without this precondition the check after cleanup would also pass for a sprite that had
    // nothing drawn on it.
    ASSERT_FALSE(debugSprite->graphics()->empty());
    engine->cleanup();
    EXPECT_EQ(layer->actorContainer->numChildren(), 0);
    EXPECT_TRUE(debugSprite->graphics()->empty());
    EXPECT_TRUE(Engine::debugDrawer);  // kept for the next scene
}

}  // namespace
