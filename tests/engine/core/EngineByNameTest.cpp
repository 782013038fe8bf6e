/*
 * Reaches the Engine through the runtime's reflection, as code that knows it only by name would:
 * listing, reading and writing fields, calling methods and using statics. The fixture registers
 * the class and makes an empty instance, and results are checked by name or on the C++ statics.
 * The last test builds an Engine directly and checks its tasks, groups and attributes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "com/brevant/Engine.h"
#include "com/brevant/behavior/TimedTask.h"
#include "com/brevant/models/actor/Group.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

using com::brevant::Engine;

namespace {

class EngineByNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::resetStatics();
        rt::registerClass<Engine>();
        engine = rt::createEmptyInstance("com.brevant.Engine");
        ASSERT_TRUE(engine);
    }
    // Statics outlast the instance, so a SCALE written by one test would otherwise reach the next.
    void TearDown() override { Engine::resetStatics(); }
    rt::Ref<rt::Object> engine;
};

TEST_F(EngineByNameTest, ListsTheMemberFieldsInOrder) {
    auto names = rt::fieldNames(engine);
    // The list is positional: index 90 is the last of 91, so adding, dropping or moving a field
    // changes these expectations.
    ASSERT_EQ(names.size(), 91u);
    EXPECT_EQ(names[0], "zoomMultiplier");
    EXPECT_EQ(names[1], "isHUDZoomable");
    EXPECT_EQ(names[2], "world");
    EXPECT_EQ(names[89], "isFullScreen");
    EXPECT_EQ(names[90], "stats");
}

TEST_F(EngineByNameTest, WritesConvertByTheFieldType) {
    // The write answers with the value it was given, 2.9, while the integer field keeps 2.
    EXPECT_EQ(rt::setField(engine, "nextID", 2.9), rt::Dynamic(2.9));
    EXPECT_EQ(rt::getField(engine, "nextID"), rt::Dynamic(2));
    EXPECT_TRUE(rt::getField(engine, "nextID").isInt());
    rt::setField(engine, "isShaking", 0);
    EXPECT_EQ(rt::getField(engine, "isShaking"), rt::Dynamic(false));
    rt::setField(engine, "isShaking", 2);
    EXPECT_EQ(rt::getField(engine, "isShaking"), rt::Dynamic(true));
    // Null does not empty a number field; it still reads as a float.
    rt::setField(engine, "acc", rt::Dynamic());
    EXPECT_TRUE(rt::getField(engine, "acc").isFloat());
    // An object field given a value of another class stores null and answers the value.
    for (const char* field : {"camera", "root"}) {
        EXPECT_EQ(rt::setField(engine, field, "text"), rt::Dynamic("text")) << field;
        EXPECT_TRUE(rt::getField(engine, field).isNull()) << field;
    }
}

TEST_F(EngineByNameTest, UnknownAndOperationNamesCannotBeWritten) {
    // A method name is refused just like an unknown one, with the same wording.
    for (const char* name : {"update", "noSuchField"}) {
        try {
            rt::setField(engine, name, 1);
            ADD_FAILURE() << name;
        } catch (const rt::TextError& e) {
            EXPECT_EQ(e.message(), std::string("Invalid field:") + name);
        }
    }
}

TEST_F(EngineByNameTest, ReadsGiveFieldsFunctionsOrNull) {
    EXPECT_TRUE(rt::getField(engine, "world").isNull());
    EXPECT_TRUE(rt::getField(engine, "noSuchField").isNull());
    EXPECT_TRUE(rt::getField(engine, "loadScene").isFunction());
    rt::Dynamic setAttr = rt::getField(engine, "setGameAttribute");
    // The function read from the field stays tied to this engine, so what it sets can be read back
    // by a separate call.
    setAttr.function()({"GOOFY", true});
    EXPECT_EQ(rt::callMethod(engine, "getGameAttribute", {"GOOFY"}), rt::Dynamic(true));
    EXPECT_TRUE(rt::callMethod(engine, "getGameAttribute", {"never"}).isNull());
}

TEST_F(EngineByNameTest, StaticsAndStaticFunctions) {
    const rt::Class* cls = rt::findClass("com.brevant.Engine");
    ASSERT_TRUE(cls);
    bool found = false;
    // The found flag tells a missing static from one that holds null.
    EXPECT_EQ(rt::getStatic(*cls, "STEP_SIZE", &found), rt::Dynamic(10));
    EXPECT_TRUE(found);
    EXPECT_EQ(rt::getStatic(*cls, "INTERNAL_SHIFT"), rt::Dynamic("iSHIFT"));
    rt::getStatic(*cls, "nope", &found);
    EXPECT_FALSE(found);
    // Text is converted to the static's own type, here the number 1.5.
    EXPECT_TRUE(rt::setStatic(*cls, "SCALE", "1.5"));
    EXPECT_EQ(Engine::SCALE, 1.5);
    auto v = std::make_shared<rt::AnonObject>();
    rt::setProperty(v, "x", 1);
    rt::setProperty(v, "y", 2);
    // The given object is changed in place and returned. Its 1 and 2 become 10 and 20, so the
    // factor is not the SCALE of 1.5 set above.
    rt::Dynamic out = rt::callStatic(*cls, "vToPixelUnits", {v});
    EXPECT_EQ(out.anon(), v);
    EXPECT_EQ(rt::getProperty(v, "x").toNumber(), 10);
    EXPECT_EQ(rt::getProperty(v, "y").toNumber(), 20);
}

TEST(EngineServices, TasksGroupsAndAttributes) {
    Engine::resetStatics();
    Engine e;
    auto task = std::make_shared<com::brevant::behavior::TimedTask>();
    e.addTask(task);
    // Adding null and removing an unlisted task both leave the list alone.
    e.addTask(nullptr);
    e.removeTask(std::make_shared<com::brevant::behavior::TimedTask>());
    EXPECT_EQ(e.tasks->length(), 1);
    e.removeTask(task);
    EXPECT_EQ(e.tasks->length(), 0);

    e.groups = rt::IntMap::make();
    e.reverseGroups = rt::StringMap::make();
    auto actors = std::make_shared<com::brevant::models::actor::Group>(3, "Actors");
    e.groups->set(3, rt::Dynamic(actors));
    e.reverseGroups->set("Actors", rt::Dynamic(actors));
    // An unknown name falls back to the group filed as "Actors", whereas the unknown number gives
    // null.
    EXPECT_EQ(e.getGroupByName("nobody").object(), actors);
    EXPECT_TRUE(e.getGroup(-1000, nullptr).isNull());
    EXPECT_EQ(e.getGroup(3, nullptr).object(), actors);

    e.setGameAttribute("GOOFY", true);
    e.setGameAttribute("GOOFY", "replaced");
    EXPECT_EQ(e.getGameAttribute("GOOFY"), rt::Dynamic("replaced"));
}

}  // namespace
