/*
 * Checks how an Engine turns a scene's layer records into the children of its master sprite.
 * initLayerStack reads scene->layers, adds the layers back to front and records the bottom, middle
 * and top interactive layers and the default actor group. The later operations look layers up,
 * move, rescroll or remove them on that stack, so initLayerStack has to run first. Drawing indexes
 * and layer IDs are separate numbers, and the tests keep them apart.
 */
#include <gtest/gtest.h>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "com/brevant/models/scene/layers/BackgroundLayer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"

using com::brevant::Engine;
using com::brevant::models::Scene;
using namespace com::brevant::models::scene;
using layers::BackgroundLayer;
using layers::RegularLayer;

namespace {

class EngineLayersTest : public testing::Test {
protected:
    // Builds the few parts of an engine that the layer stack needs. The static Engine::engine is
    // set last, after resetStatics, which would otherwise undo it.
    void SetUp() override {
        Engine::resetStatics();
        Engine::NO_PHYSICS = false;
        engine = std::make_shared<Engine>();
        engine->master = std::make_shared<platform::display::Sprite>();
        engine->colorLayer = std::make_shared<platform::display::Shape>();
        engine->scene = std::make_shared<Scene>(4, "S");
        engine->scene->layers = std::make_shared<Scene::LayerTable>();
        Engine::engine = engine;
    }
    void TearDown() override { Engine::resetStatics(); }

    // kinds from front (record order 0) to back: 'L' a tile layer, 'B' a background layer.
    void sceneLayers(const std::string& kinds) {
        for (int order = 0; order < static_cast<int>(kinds.size()); ++order) {
            int id = 10 + order;
            std::shared_ptr<RegularLayer> layer;
            std::string name = "n";
            name += std::to_string(id);
            if (kinds[static_cast<size_t>(order)] == 'L')
                layer = Layer::create(id, name, order, 1, 1, 1, "normal",
                                      TileLayer::create(id, 0, engine->scene.get(), 2, 2));
            else
                layer = BackgroundLayer::create(id, name, order, 1, 1, 1, "normal", -1, false);
            engine->scene->layers->set(id, layer);
        }
    }
    // Gives null when the child at that drawing index is not a RegularLayer.
    std::shared_ptr<RegularLayer> child(int i) {
        return std::dynamic_pointer_cast<RegularLayer>(engine->master->getChildAt(i));
    }
    std::shared_ptr<Engine> engine;
};

TEST_F(EngineLayersTest, RecordOrderZeroEndsInFront) {
    testing::internal::CaptureStdout();
    sceneLayers("LLB");
    engine->initLayerStack();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(engine->master->numChildren(), 3);
    EXPECT_EQ(child(0)->ID, 12);
    // The order field is rewritten to the drawing index: layer 12 had record order 2 and now holds
    // 0, while layer 10 goes from 0 to 2.
    EXPECT_EQ(child(0)->order, 0);
    EXPECT_EQ(child(2)->ID, 10);
    EXPECT_EQ(child(2)->order, 2);
    EXPECT_EQ(engine->defaultGroup, std::static_pointer_cast<Layer>(child(2))->actorContainer);
}

TEST_F(EngineLayersTest, BottomMiddleAndTopInteractiveLayers) {
    // LLBLLB is drawn as IDs 15, 14, 13, 12, 11, 10. Layers 15 and 12 are backgrounds, so the
    // interactive ones sit at indexes 1, 2, 4 and 5; the middle is the third of these, index 4,
    // which is ID 11.
    struct Case { std::string kinds; int bottom, middle, top, bottomID, middleID, topID; };
    // Drawing index i is record order (n - 1 - i); layer IDs are 10 + record order.
    for (const Case& c : {Case{"LLBLLB", 1, 4, 5, 14, 11, 10}, Case{"L", 0, 0, 0, 10, 10, 10}}) {
        // The framework runs SetUp once per test, not per case; running it again gives each case
        // an empty master and no default group left from the case before.
        SetUp();
        testing::internal::CaptureStdout();
        sceneLayers(c.kinds);
        engine->initLayerStack();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(engine->bottomLayer, c.bottom) << c.kinds;
        EXPECT_EQ(engine->middleLayer, c.middle) << c.kinds;
        EXPECT_EQ(engine->topLayer, c.top) << c.kinds;
        EXPECT_EQ(engine->getBottomLayer(), c.bottomID) << c.kinds << ": the getters give IDs, not indexes";
        EXPECT_EQ(engine->getMiddleLayer(), c.middleID) << c.kinds;
        EXPECT_EQ(engine->getTopLayer(), c.topID) << c.kinds;
    }
}

TEST_F(EngineLayersTest, SceneWithoutTileLayersGetsAFallbackOnlyOnce) {
    engine->initLayerStack();
    ASSERT_EQ(engine->master->numChildren(), 1);
    EXPECT_EQ(child(0)->ID, 0);
    EXPECT_EQ(child(0)->layerName, "");
    auto fallback = engine->defaultGroup;
    // Empties the master but leaves defaultGroup set, and that is what keeps the second call from
    // adding another fallback.
    engine->master->removeChildren();
    engine->initLayerStack();
    EXPECT_EQ(engine->defaultGroup, fallback) << "a later scene keeps the earlier container";
    EXPECT_EQ(engine->master->numChildren(), 0);
}

TEST_F(EngineLayersTest, LayerOperations) {
    testing::internal::CaptureStdout();
    sceneLayers("LBL");
    engine->initLayerStack();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(engine->getNextLayerID(), 13);
    EXPECT_EQ(engine->getLayerByRef(1, "n11").objectAs<RegularLayer>()->ID, 11);
    EXPECT_EQ(engine->getLayerByRef(0, "12").objectAs<RegularLayer>()->ID, 12);
    EXPECT_TRUE(engine->getLayerByRef(0, "x").isNull()) << "text that is no number looks up ID 0";

    // The stack starts as 12, 11, 10. Order -4 is clamped to 0, giving 10, 12, 11, but layer 10
    // still holds order 2. A request for 99 is clamped to 2, equals that stale value and moves
    // nothing. Layer 12 still holds order 0, so the same request does move it, giving 10, 11, 12.
    engine->moveLayerToOrder(10, -4);
    EXPECT_EQ(child(0)->ID, 10);
    engine->moveLayerToOrder(10, 99);
    EXPECT_EQ(child(0)->ID, 10) << "the order field is not refreshed, so the layer counts as already there";
    engine->moveLayerToOrder(12, 99);
    EXPECT_EQ(child(2)->ID, 12);
    EXPECT_EQ(engine->bottomLayer, 0);
    EXPECT_EQ(engine->topLayer, 2);

    engine->setScrollFactor(11, 0.5, NAN);
    EXPECT_EQ(child(1)->scrollFactorY, 0.5) << "no y means y = x";
    // The call by name below needs Engine's methods registered first.
    rt::registerClass<Engine>();
    rt::callMethod(engine, "setScrollFactor", {11, 0.25});
    EXPECT_EQ(child(1)->scrollFactorX, 0.25);
    EXPECT_EQ(child(1)->scrollFactorY, 0.25) << "by name too, a missing y means y = x";

    engine->removeLayer(child(1));
    EXPECT_EQ(engine->getNumberOfLayers(), 2);
    EXPECT_TRUE(engine->getLayer(11).isNull());
    // Layer 12 still has the highest ID, so removing 11 does not lower the next one.
    EXPECT_EQ(engine->getNextLayerID(), 13);
}

}  // namespace
