#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../scenes/HeadlessSample.h"
#include "com/brevant/Data.h"
#include "com/brevant/Engine.h"
#include "com/brevant/Input.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/actor/Animation.h"
#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "platform/backend/Application.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "runtime/AnonObject.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"

using com::brevant::Engine;

namespace {

// Every writable static of the engine, the scripting interface and the utilities,
// changed by name, is back at its start value after one reset: a static added
// without a start value in the reset fails here.
TEST(EngineStaticsResetTest, ResetRestoresEveryWritableStatic) {
    com::brevant::registerEngineClasses();
    registerRootClasses();
    Engine::resetStatics();
    for (const char* className :
         {"com.brevant.Engine", "com.brevant.behavior.Script", "com.brevant.utils.Utils"}) {
        const rt::Class* cls = rt::findClass(className);
        ASSERT_TRUE(cls) << className;
        struct Changed {
            std::string name;
            rt::Dynamic before;
        };
        std::vector<Changed> changed;
        for (const std::string& name : cls->staticNames()) {
            const rt::StaticFieldInfo* f = cls->findStaticField(name);
            if (!f || !f->set) continue;
            rt::Dynamic before = f->get();
            rt::Dynamic other;
            if (before.isBool()) other = !before.boolValue();
            else if (before.isNumber()) other = before.toNumber() + 7;
            else if (before.isString()) other = before.stringValue() + "-changed";
            else continue;
            f->set(other);
            changed.push_back({name, before});
        }
        EXPECT_FALSE(changed.empty()) << className;
        Engine::resetStatics();
        for (const Changed& c : changed)
            EXPECT_EQ(rt::toText(cls->findStaticField(c.name)->get()), rt::toText(c.before))
                << className << "." << c.name;
    }
}

}  // namespace

namespace {

// The scratch geometry statics read by name as objects with their fields and
// take the fields of whatever object is written; the sound wrapper is reachable too.
TEST(EngineStaticsByNameTest, ScratchGeometryAndTheSoundWrapper) {
    com::brevant::registerEngineClasses();
    registerRootClasses();
    Engine::resetStatics();
    const rt::Class* script = rt::findClass("com.brevant.behavior.Script");
    const rt::Class* utils = rt::findClass("com.brevant.utils.Utils");
    const rt::Class* data = rt::findClass("DataUtils");
    ASSERT_TRUE(script && utils && data);
    EXPECT_EQ(rt::getProperty(rt::getStatic(*script, "dummyRect"), "width").toNumber(), 1);
    EXPECT_EQ(rt::getProperty(rt::getStatic(*script, "ma"), "a").toNumber(), 1);
    auto where = rt::AnonObject::make({{"x", 3}, {"y", 4}});
    EXPECT_TRUE(rt::setStatic(*utils, "point", rt::Dynamic(where)));
    EXPECT_EQ(rt::getProperty(rt::getStatic(*utils, "point"), "y").toNumber(), 4);
    EXPECT_TRUE(rt::setStatic(*script, "dummyPoint", rt::Dynamic(where)));
    EXPECT_EQ(rt::getProperty(rt::getStatic(*script, "dummyPoint"), "x").toNumber(), 3);
    for (const char* name : {"point2", "zero", "rect", "matrix", "camera"})
        EXPECT_FALSE(rt::getStatic(*utils, name).isNull()) << name;
    rt::Dynamic sound = rt::callStatic(*data, "soundToBrevant", {rt::Dynamic(), "beep", ".ogg"});
    EXPECT_EQ(rt::getProperty(sound, "name").toText(), "beep");
    Engine::resetStatics();
    EXPECT_EQ(rt::getProperty(rt::getStatic(*utils, "point"), "y").toNumber(), 0);
}

}  // namespace

namespace {

// The game data outlives engines only within one run: once a run is reset, an
// engine built piecemeal finds none, and the next start reads its own folder.
TEST(EngineRunResetTest, TheNextStartReadsItsOwnGameData) {
    using com::brevant::models::GameModel;
    using com::brevant::models::actor::Animation;
    std::weak_ptr<rt::Object> looping;  // an animation on the shared clock
    {
        HeadlessSample demo;
        ASSERT_TRUE(demo.engine && GameModel::instance);
        EXPECT_EQ(GameModel::instance->name, "WheelgustDEMO");
        EXPECT_FALSE(GameModel::collisionMap.empty());
        ASSERT_GT(Animation::animations()->length(), 0);
        looping = Animation::animations()->get(0).object();
    }
    EXPECT_EQ(Animation::animations()->length(), 0);
    EXPECT_TRUE(looping.expired()) << "the shared clock kept an animation of the last run's data";
    EXPECT_FALSE(com::brevant::Data::instance);
    EXPECT_FALSE(GameModel::instance);
    EXPECT_TRUE(GameModel::collisionMap.empty());
    EXPECT_EQ(Engine().gameData(), nullptr);
    HeadlessSample physics(std::string(WG_SOURCE_DIR) + "/tests/fixtures/physics-demo");
    ASSERT_TRUE(physics.engine && GameModel::instance);
    EXPECT_EQ(GameModel::instance->name, "PhysicsDemo");
}

}  // namespace

namespace {

// A run's reset lets its stage go: the next run's controls hear the next stage's keys.
TEST(EngineRunResetTest, TheNextRunHearsItsOwnStage) {
    using com::brevant::Input;
    using platform::events::KeyboardEvent;
    constexpr int key = 50;
    auto press = [](bool down) {
        auto stage = platform::backend::Application::stage();
        ASSERT_TRUE(stage);
        KeyboardEvent e(down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, true, false, key, key);
        stage->dispatchKeyboardEvent(e);
    };
    for (int run = 0; run < 2; ++run) {
        HeadlessSample demo;
        ASSERT_TRUE(demo.engine);
        press(true);
        EXPECT_TRUE(Input::check(key)) << "run " << run;
        press(false);
    }
}

}  // namespace
