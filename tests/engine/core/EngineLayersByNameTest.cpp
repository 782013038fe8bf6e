/*
 * Calls the engine's layer operations through rt::callMethod, giving a layer as a kind plus a
 * text, and compares the results with the C++ objects behind them. SetUp files two layers in the
 * scene by ID and lets initLayers stack them under master, and the tests then change that stack.
 * An actor's layer shows in two places that have to agree: its layerID and the parent of its view.
 */
#include "com/brevant/EngineClasses.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/scene/Layer.h"
#include "engine/actors/ActorFixture.h"
#include "platform/display/Sprite.h"
#include "runtime/Reflect.h"

using com::brevant::models::Scene;
using com::brevant::models::scene::Layer;

namespace {

// A scene with two interactive layers: "Front" (ID 12, scene order 0) and
// "Back" (ID 5, scene order 1), stacked by the engine.
class EngineLayersByName : public ActorFixture {
protected:
    void SetUp() override {
        ActorFixture::SetUp();
        com::brevant::registerEngineClasses();
        front = Layer::create(12, "Front", 0, 1, 1, 1, "NORMAL", nullptr);
        back = Layer::create(5, "Back", 1, 1, 1, 1, "NORMAL", nullptr);
        auto scene = std::make_shared<Scene>(1, "Yard");
        scene->layers = std::make_shared<Scene::LayerTable>(16, true);
        scene->layers->set(12, front);
        scene->layers->set(5, back);
        engine->scene = scene;
        // The stacked layers become children of this sprite, so it is in place before initLayers
        // runs.
        engine->master = std::make_shared<platform::display::Sprite>();
        engine->initLayers();
        self = engine;
    }

    rt::Dynamic call(const char* name, const rt::Args& args) { return rt::callMethod(self, name, args); }
    static rt::Dynamic value(const rt::Ref<rt::Object>& o) { return rt::Dynamic(o); }

    std::shared_ptr<Layer> front, back;
    rt::Ref<rt::Object> self;
};

TEST_F(EngineLayersByName, LayerReferencesAreKindAndText) {
    EXPECT_EQ(call("getLayer", {0, "12"}).objectAs<Layer>(), front);
    EXPECT_EQ(call("getLayer", {1, "Back"}).objectAs<Layer>(), back);
    EXPECT_TRUE(call("getLayer", {1, "12"}).isNull()) << "a non-zero kind reads the text as a name";
    EXPECT_TRUE(call("getLayer", {0, "Front"}).isNull()) << "text that is no number looks up ID 0";
    // Stack order counts from the back and runs against the scene order: Front has scene order 0
    // and answers 1, Back has scene order 1 and answers 0.
    EXPECT_EQ(call("getOrderOfLayer", {1, "Front"}), rt::Dynamic(1));
    EXPECT_EQ(call("getOrderOfLayer", {0, "5"}), rt::Dynamic(0));

    auto a = actor(1, 3, 0, 0, 10, 10);
    engine->moveActorToLayer(a, 12);
    EXPECT_EQ(call("getNumberOfActorsWithinLayer", {0, "12"}), rt::Dynamic(1));
    EXPECT_EQ(call("getNumberOfActorsWithinLayer", {1, "Back"}), rt::Dynamic(0));
    EXPECT_EQ(call("getNumberOfActorsWithinLayer", {1, "Nowhere"}), rt::Dynamic(0));

    call("moveToLayer", {value(a), 1, "Back"});
    EXPECT_EQ(a->layerID, 5);
    EXPECT_EQ(a->view->parent(), back->actorContainer);
    call("moveToLayer", {value(a), 1, "Nowhere"});
    EXPECT_EQ(a->layerID, 5) << "a reference to no layer moves nothing";

    ASSERT_EQ(engine->master->getChildAt(1), front);
    // An order below the range is held at the back: -4 puts Front at child 0, and Back moves up to
    // child 1.
    call("moveLayerToOrder", {1, "Front", -4});
    EXPECT_EQ(engine->master->getChildAt(0), front);
    EXPECT_EQ(engine->master->getChildAt(1), back);
}

// The actor containers are filed by layer ID, so a layer taken out of the stack
// still gives its actors back.
TEST_F(EngineLayersByName, ActorsLeaveTheContainerOfARemovedLayer) {
    EXPECT_EQ(engine->actorsPerLayer->get(12).objectAs<platform::display::Sprite>(), front->actorContainer);
    auto a = actor(1, 3, 0, 0, 10, 10);
    auto b = actor(2, 3, 0, 0, 10, 10);
    engine->moveActorToLayer(a, 12);
    engine->moveActorToLayer(b, 12);
    engine->removeLayer(front);
    // Both ways out are tried after the layer has gone: removeActorFromLayer is told the ID, while
    // removeActor gets just the actor. The printed text is captured because a failed lookup would
    // be reported there.
    std::string text = output([&] {
        engine->removeActorFromLayer(a, 12);
        engine->removeActor(b);
    });
    EXPECT_EQ(text.find("does not exist"), std::string::npos) << text;
    EXPECT_EQ(text.find("Assuming default group"), std::string::npos) << text;
    EXPECT_EQ(front->actorContainer->numChildren(), 0);
    EXPECT_FALSE(a->view->parent());
    EXPECT_FALSE(b->view->parent());
}

}  // namespace
