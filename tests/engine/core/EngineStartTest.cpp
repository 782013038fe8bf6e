/*
 * Boots the sample game without a display, then inspects or drives the live engine it leaves in
 * Engine::engine. The fixture clears process-wide state and moves into the sample folder. Each
 * test then calls start with a frame count, and from there works on the running engine directly,
 * calling methods such as switchScene, loadScene, draw, update or enterScene by hand. Start-up
 * prints trace lines, so standard output is captured around it and, in some tests, searched for
 * those lines. Engine::engine can be read only after start, and its statics are cleared again when
 * the test ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationMain.h"
#include "com/brevant/Engine.h"
#include "com/brevant/graphics/transitions/Transition.h"
#include "com/brevant/Input.h"
#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/behavior/BehaviorInstance.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/G.h"
#include "com/brevant/graphics/transitions/FadeOutTransition.h"
#include "platform/display/Shape.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/actor/Collision.h"
#include "com/brevant/models/scene/Layer.h"
#include "runtime/Function.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Scene.h"
#include "runtime/Reflect.h"
#include "platform/backend/Application.h"
#include "platform/backend/LaunchOptions.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "platform/system/FrameClock.h"

using com::brevant::Engine;
using ObjRef = Engine::ObjRef;
using platform::backend::Application;
using platform::system::FileSystem;

namespace {

// Runs the real start-up headless on the sample data, from the sample folder.
class EngineStartTest : public ::testing::Test {
protected:
    // Engine and input state is static and would carry over from the previous test in the same
    // process, so it is cleared before anything else. The old working directory has to be read
    // before it is changed, or TearDown would have nothing to go back to.
    void SetUp() override {
        Engine::resetStatics();
        com::brevant::Input::resetStatics();
        previousDir_ = FileSystem::workingDirectory();
        FileSystem::setWorkingDirectory(std::string(WG_SOURCE_DIR) + "/tests/fixtures/engine-demo");
        // The start-up looks up its entry class by name, so the classes must be registered before
        // start is called.
        com::brevant::registerEngineClasses();
        registerRootClasses();
    }
    // Undoes what SetUp and start changed for the whole process: registered assets, the
    // application, the frame clock and the working directory. The engine's statics are reset last,
    // once the application has already been reset.
    void TearDown() override {
        platform::system::Assets::unregisterAll();
        Application::reset();
        platform::system::FrameClock::useRealClock();
        FileSystem::setWorkingDirectory(previousDir_);
        Engine::resetStatics();
    }
    // Launches the game as the program would, with the headless flag and the frame count placed in
    // the options before init receives them. The frames have been stepped by the time this
    // returns, which is why tests can check elapsed time straight afterwards.
    static void start(int frames) {
        platform::backend::LaunchOptions o;
        o.headless = true;
        o.frames = frames;
        Application::init(o);
        // The window's completion normally also moves to the program's folder; the test stays in sample/.
        Application::createWindow(ApplicationMain::WIDTH, ApplicationMain::HEIGHT, ApplicationMain::FPS, 0, 0,
                                  ApplicationMain::TITLE, [] {
                                      // The entry point is reached through reflection, by class
                                      // and method name. A failed ASSERT in this lambda leaves
                                      // only the lambda, not the test, so callers still have to
                                      // check Engine::engine themselves.
                                      const rt::Class* universal = rt::findClass("Universal");
                                      ASSERT_TRUE(universal);
                                      rt::callStatic(*universal, "main", {});
                                  });
    }
    // Where the process stood before SetUp, so that later tests do not resolve relative paths from
    // the sample folder.
    std::string previousDir_;
};

// Ten frames are enough for the first scene to be loaded and time to have advanced. The script
// interface must point at the same engine instance, not merely at some engine.
TEST_F(EngineStartTest, BeginLoadsTheFirstSceneAndFramesRunSteps) {
    testing::internal::CaptureStdout();
    start(10);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(Engine::engine);
    EXPECT_EQ(com::brevant::behavior::Script::engine, Engine::engine);
    EXPECT_TRUE(com::brevant::Input::_joystickEnabled) << "gamepads are heard from start-up";
    EXPECT_TRUE(Engine::started);
    EXPECT_TRUE(Engine::engine->scene);
    EXPECT_GT(Engine::elapsedTime, 0);
    EXPECT_EQ(Engine::screenWidth, 1024);
    EXPECT_EQ(Engine::screenHeightHalf, 352);
    EXPECT_TRUE(Engine::engine->gameAttributes);
    EXPECT_EQ(Engine::engine->channels->length(), 32);
    EXPECT_NE(out.find("Stage Width: 1024"), std::string::npos);
    // Compares positions in the captured text: the stage width has to be reported before the
    // vertical scale.
    EXPECT_LT(out.find("Stage Width: 1024"), out.find("Scale Y: "));
}

// Two switches are requested: one to scene 99 while a transition is active, which must leave the
// pending scene id alone, and one to the current scene, which must be carried out by the next
// frame.
TEST_F(EngineStartTest, SwitchSceneReloadsOnTheNextFrameKeepingGameAttributes) {
    testing::internal::CaptureStdout();
    start(2);
    auto engine = Engine::engine;
    int before = engine ? engine->sceneToEnter : -1;
    // While a transition runs a switch is dropped.
    auto running = std::make_shared<com::brevant::graphics::transitions::Transition>(1.0);
    // The engine is tested with a plain if while output is captured, because an ASSERT would
    // return from the test with the capture still open. The real assertion comes after the text
    // has been collected.
    if (engine) {
        running->active = true;
        engine->enter = running;
        engine->switchScene(99, nullptr, nullptr);
    }
    int dropped = engine ? engine->sceneToEnter : -1;
    int first = engine && engine->scene ? engine->scene->ID : -1;
    if (engine) {
        // With the active transition taken away, the same call is accepted. Switching to the scene
        // already showing still forces a full reload.
        engine->enter = nullptr;
        engine->switchScene(first, nullptr, nullptr);
        // Set between the request and the frame that reloads the scene, so the value has to
        // survive the reload to be found below.
        engine->setGameAttribute("GOOFY", true);
        // Runs one frame by hand; the switch takes effect here, not inside switchScene.
        engine->onUpdate(rt::Dynamic());
    }
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(engine && running);
    // The dropped switch is proved twice: the pending scene id is the one read before the call,
    // and no trace line mentions scene 99.
    EXPECT_EQ(dropped, before);
    EXPECT_NE(out.find("Switching to scene " + std::to_string(first)), std::string::npos);
    EXPECT_EQ(out.find("Switching to scene 99"), std::string::npos);
    ASSERT_TRUE(engine->scene);
    EXPECT_EQ(engine->scene->ID, first);
    EXPECT_FALSE(engine->leave);
    EXPECT_EQ(engine->getGameAttribute("GOOFY"), rt::Dynamic(true));
    EXPECT_TRUE(engine->tasks);
    EXPECT_TRUE(engine->camera);
    EXPECT_EQ(Engine::cameraX, 0);
}

// Covers both outcomes of an unknown scene id. With a valid default scene, loading -1 still ends
// with a scene. With the default broken too, loading 777 ends with no scene and the engine stops
// handling frames.
TEST_F(EngineStartTest, MissingSceneFallsBackThenStopsFrames) {
    testing::internal::CaptureStdout();
    start(1);
    auto engine = Engine::engine;
    ASSERT_TRUE(engine);
    engine->loadScene(-1);
    EXPECT_TRUE(engine->scene);
    auto model = com::brevant::models::GameModel::get();
    int defaultScene = model->defaultSceneID;
    // Points the fallback at a scene that does not exist either, so the load of 777 has nothing
    // left to fall back on. The old id is put back right after the load because the model is
    // shared.
    model->defaultSceneID = 12345;
    engine->cleanup();
    engine->loadScene(777);
    model->defaultSceneID = defaultScene;
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Could not load scene: 777"), std::string::npos);
    EXPECT_FALSE(engine->scene);
    EXPECT_FALSE(engine->handlingFrames());
}

}  // namespace

namespace {

// Follows three atlas ids through one scene reload: 9 is loaded but not described by the game and
// is dropped, 7 is requested both ways and stays out, and 8 is only requested for loading and
// stays in.
TEST_F(EngineStartTest, SceneLoadKeepsRequestedAtlasesAndHonoursUnloadRequests) {
    testing::internal::CaptureStdout();
    start(1);
    testing::internal::GetCapturedStdout();
    auto engine = Engine::engine;
    ASSERT_TRUE(engine && engine->scene);
    int sceneID = engine->scene->ID;
    engine->loadedAtlases->set(9, 9);  // an id the game does not describe: not kept across scenes
    engine->atlasesToLoad->set(7, 7);
    engine->atlasesToLoad->set(8, 8);
    engine->atlasesToUnload->set(7, 7);  // the unload request wins
    // The old scene is cleaned up before the same one is loaded again; the requests made above are
    // settled across this pair of calls.
    engine->cleanup();
    engine->loadScene(sceneID);
    EXPECT_FALSE(engine->loadedAtlases->exists(9));
    EXPECT_FALSE(engine->loadedAtlases->exists(7));
    EXPECT_TRUE(engine->loadedAtlases->exists(8));
    for (int id : engine->scene->atlases) EXPECT_TRUE(engine->loadedAtlases->exists(id)) << id;
    // Both request tables end up empty, so a request counts for one scene load and does not repeat
    // at the next.
    EXPECT_EQ(engine->atlasesToLoad->size(), 0);
    EXPECT_EQ(engine->atlasesToUnload->size(), 0);
}

}  // namespace

namespace {

// Feeds initBehaviors a table with two unknown behaviour ids, 9999 enabled and 9998 disabled. Only
// the enabled one may leave a trace, and neither may stop the call from finishing.
TEST_F(EngineStartTest, BehaviourWithoutTemplateIsTracedAndSkipped) {
    testing::internal::CaptureStdout();
    start(1);
    auto engine = Engine::engine;
    auto manager = std::make_shared<com::brevant::behavior::BehaviorManager>();
    auto values = rt::StringMap::make();
    values->set("missing", rt::Dynamic(rt::Ref<rt::Object>(
                               std::make_shared<com::brevant::behavior::BehaviorInstance>(9999, rt::StringMap::make()))));
    auto disabled = std::make_shared<com::brevant::behavior::BehaviorInstance>(9998, rt::StringMap::make());
    // Only this flag separates the instance from the one above, since no template exists for
    // either id.
    disabled->enabled = false;
    values->set("disabled", rt::Dynamic(rt::Ref<rt::Object>(disabled)));
    if (engine) Engine::initBehaviors(manager, values, rt::Dynamic(engine), engine, true);
    Engine::initBehaviors(manager, rt::Dynamic(), rt::Dynamic(), nullptr, true);  // no values: nothing at all
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(engine);
    const std::string trace = "Non-Existent Behavior ID (Init): ";
    EXPECT_NE(out.find(trace + "9999"), std::string::npos);
    EXPECT_EQ(out.find(trace + "9998"), std::string::npos);  // a disabled instance is not even looked up
}

}  // namespace

namespace {

// The draw pass over real actors: one on an interactive layer draws there with
// the canvas set up for it; one whose layer id names another kind of layer is skipped.
TEST_F(EngineStartTest, ActorsDrawOnTheirInteractiveLayerOnly) {
    using com::brevant::models::Actor;
    using com::brevant::models::scene::Layer;
    using com::brevant::models::scene::layers::RegularLayer;
    testing::internal::CaptureStdout();
    start(1);
    testing::internal::GetCapturedStdout();
    auto engine = Engine::engine;
    ASSERT_TRUE(engine && engine->layers && engine->g);
    // Layer 77 is entered both in the table by id and in the list of interactive layers, while 78
    // is only in the table. An actor naming 78 therefore has a layer that exists but is of the
    // wrong kind.
    auto layer = Layer::create(77, "drawn", 0, 1, 1, 1, "NORMAL", nullptr);
    engine->layers->set(77, layer);
    engine->layers->set(78, RegularLayer::create(78, "plain", 1, 1, 1, 1, "NORMAL"));
    engine->interactiveLayers->push(rt::Dynamic(rt::Ref<rt::Object>(layer)));

    std::vector<std::string> drawn;
    // Builds a drawing listener that notes who was called, whether the canvas was set up for an
    // actor, and its x cut to a whole number, such as "actor501 actor x=40". The tag is captured
    // by value because the listener runs after this call has returned, while the list is captured
    // by reference and must outlive the draw.
    auto listener = [&drawn](const std::string& tag) {
        return rt::Function([&drawn, tag](const rt::Args& a) {
            auto canvas = a.at(0).objectAs<com::brevant::graphics::G>();
            drawn.push_back(tag + (canvas && canvas->drawActor ? " actor" : " scene") + " x=" +
                            std::to_string(static_cast<int>(canvas ? canvas->x : -1)));
            return rt::Dynamic();
        });
    };
    // Gives the actor a single listener and enters it in the engine's actor table, where the draw
    // pass can find it.
    auto makeActor = [&](int id, int layerID) {
        Actor::Args args;
        args.engine = engine.get();
        args.ID = id;
        args.groupID = 3;
        args.x = 40;
        args.y = 10;
        args.layerID = layerID;
        auto actor = Actor::create(args);
        actor->whenDrawingListeners = rt::Array::make({rt::Dynamic(listener("actor" + std::to_string(id)))});
        engine->allActors->set(id, actor);
        return actor;
    };
    auto onLayer = makeActor(501, 77);
    makeActor(502, 78);
    engine->whenDrawingListeners->push(rt::Dynamic(listener("scene")));
    EXPECT_NO_THROW(engine->draw());
    // The expected x is worked out from the canvas scale and the actor's own column: a scale of 1
    // and a colX of 40 would give 40.
    int x = static_cast<int>(std::dynamic_pointer_cast<com::brevant::graphics::G>(engine->g)->scaleX * onLayer->colX);
    // Comparing the whole list checks three things at once: actor 502 did not draw, the scene
    // listener ran after the actor, and the canvas was back at x 0 for the scene.
    EXPECT_EQ(drawn, (std::vector<std::string>{"actor501 actor x=" + std::to_string(x), "scene scene x=0"}));
    EXPECT_TRUE(layer->drawnOn);
}

}  // namespace

namespace {

// A reversed-pair listener gets the other side's view; the record the actor keeps
// still pairs with its own mirror afterwards.
TEST_F(EngineStartTest, MirroredDeliveryLeavesTheStoredRecordsLinkAlone) {
    using com::brevant::models::Actor;
    using com::brevant::models::actor::Collision;
    testing::internal::CaptureStdout();
    start(1);
    testing::internal::GetCapturedStdout();
    auto engine = Engine::engine;
    ASSERT_TRUE(engine && engine->collisionListeners);
    auto makeActor = [&](int id, int type) {
        Actor::Args args;
        args.engine = engine.get();
        args.ID = id;
        args.groupID = 3;
        args.typeID = type;
        return Actor::create(args);
    };
    auto a = makeActor(601, 5);
    auto b = makeActor(602, 7);
    // Listeners are looked up by type id, so both ids are pinned here before the collision is
    // handled.
    a->typeID = 5;
    b->typeID = 7;
    auto record = Collision::get();
    record->thisActor = a;
    record->otherActor = b;
    // switchData fills this second record as the mirror of the first and links the two. The link
    // is weak, so this local pointer is what keeps the mirror alive for the later checks.
    auto stored = Collision::get();
    record->switchData(stored);
    ASSERT_EQ(record->linkedCollision.lock(), stored);

    std::vector<int> seen;
    auto inner = rt::IntMap::make();
    // The listener is filed under 7 and then 5, the reverse of the record's own order of 5 and 7.
    // It can be reached only by looking at the collision from the other actor's side.
    inner->set(5, rt::Array::make({rt::Dynamic(rt::Function([&seen](const rt::Args& args) {
                   auto view = args.at(0).objectAs<Collision>();
                   seen.push_back(view && view->thisActor ? view->thisActor->typeID : -1);
                   return rt::Dynamic();
               }))}));
    engine->collisionListeners->set(7, inner);
    engine->handleCollision(a, record);
    // One call, with the type 7 actor as its own side. The stored record must still belong to the
    // type 5 actor and still link to the same mirror.
    EXPECT_EQ(seen, (std::vector<int>{7}));
    EXPECT_EQ(record->linkedCollision.lock(), stored);
    EXPECT_EQ(record->thisActor, a);
}

}  // namespace

namespace {

// The on-screen test of the step, with the paddings: just outside is recycled, not updated.
TEST_F(EngineStartTest, ActorJustOutsideThePaddingsIsRecycledAtTheNextStep) {
    using com::brevant::models::Actor;
    testing::internal::CaptureStdout();
    start(1);
    testing::internal::GetCapturedStdout();
    auto engine = Engine::engine;
    ASSERT_TRUE(engine && engine->allActors);
    // With the camera at zero, world and screen positions coincide. The only padding is 20 on the
    // right, so on a 1024-wide screen the limit lies at 1044.
    Engine::cameraX = Engine::cameraY = 0;
    engine->setOffscreenTolerance(0, 0, 0, 20);
    // Both actors are set to die on leaving the screen and share everything but id and x, so any
    // difference in outcome comes from the position.
    auto place = [&](int id, double x) {
        Actor::Args args;
        args.engine = engine.get();
        args.ID = id;
        args.groupID = 3;
        args.physicsMode = 1;
        auto actor = Actor::create(args);
        actor->colX = x;
        actor->colY = 100;
        actor->killLeaveScreen = true;
        engine->allActors->set(id, actor);
        return actor;
    };
    // One unit apart around the limit: 1043 still counts as on screen, while 1044, exactly at the
    // limit, is already outside.
    auto inside = place(701, Engine::screenWidth + 19);
    auto outside = place(702, Engine::screenWidth + 20);
    engine->update(10);
    EXPECT_TRUE(inside->isOnScreenCache);
    EXPECT_FALSE(inside->recycled);
    EXPECT_FALSE(outside->isOnScreenCache);
    EXPECT_TRUE(outside->recycled);
}

}  // namespace

namespace {

// The leave cover is dropped whether or not the enter transition still has to run.
TEST_F(EngineStartTest, EnterSceneCleansUpTheLeaveCoverEitherWay) {
    testing::internal::CaptureStdout();
    start(1);
    testing::internal::GetCapturedStdout();
    auto engine = Engine::engine;
    ASSERT_TRUE(engine && engine->scene);
    using com::brevant::graphics::transitions::FadeOutTransition;
    using com::brevant::graphics::transitions::Transition;
    // Both cases run on the same engine, each with fresh transitions, so the second also shows
    // that entering a scene works again after the first.
    for (bool enterComplete : {false, true}) {
        SCOPED_TRACE(enterComplete ? "enter complete" : "enter pending");
        auto leave = std::make_shared<FadeOutTransition>(100.0);
        leave->start();
        // A separate pointer to the cover, because the transition lets go of its own during
        // cleanup and the cover's parent still has to be checked then.
        auto cover = leave->rect;
        ASSERT_TRUE(cover && cover->parent());
        auto enter = std::make_shared<Transition>(1.0);
        enter->complete = enterComplete;
        engine->leave = leave;
        engine->enter = enter;
        // Re-entering the current scene gives enterScene a target that is known to load.
        engine->sceneToEnter = engine->scene->ID;
        engine->enterScene();
        EXPECT_FALSE(cover->parent()) << "the fade-out's cover is off the screen";
        EXPECT_FALSE(leave->rect);
        EXPECT_FALSE(engine->leave);
        EXPECT_TRUE(engine->scene);
    }
}

}  // namespace
