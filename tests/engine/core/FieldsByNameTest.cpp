/*
 * Writes fields through reflection by name and checks each write from three sides: the value
 * setField returns, what compiled code sees in the member, and what getField gives back. The cases
 * sit in one table, covering numbers, flags, text, object references and containers, and a single
 * loop runs them. A last check writes an object of the wrong type into a typed reference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "RootClasses.h"
#include "Universal.h"
#include "com/brevant/Engine.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/JoystickButton.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/GroupDef.h"
#include "com/brevant/models/Joystick.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/scene/ActorInstance.h"
#include "platform/display/Sprite.h"
#include "runtime/Array.h"
#include "runtime/IntMap.h"
#include "runtime/Reflect.h"
#include "runtime/Xml.h"

namespace {

using com::brevant::Engine;
using com::brevant::JoystickButton;
using com::brevant::models::Joystick;
using com::brevant::models::Scene;

// A value written by name is what the object's own code reads afterwards, and
// reading by name gives it back converted by the field's type.
TEST(FieldsByName, WritesReachTheObjectsOwnCode) {
    com::brevant::registerEngineClasses();
    registerRootClasses();
    auto engine = std::make_shared<Engine>();
    auto scene = std::make_shared<Scene>(3, "Park");
    auto joystick = std::make_shared<Joystick>();
    auto button = std::make_shared<JoystickButton>();
    auto root = std::make_shared<Universal>();
    auto sprite = std::make_shared<platform::display::Sprite>();
    // The smallest game description used here: the attributes carry sizes and a scale, and every
    // section is present but empty, so the groups seen later come only from the write by name.
    auto model = std::make_shared<com::brevant::models::GameModel>(
        rt::Xml::parse("<game name=\"G\" width=\"640\" height=\"480\" awidth=\"640\" aheight=\"480\" scale=\"1\">"
                       "<collisions/><atlases/><autotileFormats/><groups/><cgroups/><attributes/></game>")
            .firstElement());
    auto placement = std::make_shared<com::brevant::models::scene::ActorInstance>(4, 10, 20, 1, 1, 0, 0, 3, 77, nullptr,
                                                                                  false, nullptr);
    // The key 4 matches the placement's id and is used again when the table is read back.
    auto actors = rt::IntMap::make();
    actors->set(4, rt::Dynamic(rt::Ref<rt::Object>(placement)));
    auto groups = rt::Array::make({rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<com::brevant::models::GroupDef>(7, "Rails")))});

    // One write by name. The seen callback reads the member directly, without reflection, and
    // readBack holds the value after conversion. It stays null for the two container cases, which
    // are compared by content instead.
    struct Case {
        rt::Ref<rt::Object> object;
        const char* field;
        rt::Dynamic written;
        std::function<bool()> seen;
        rt::Dynamic readBack;
    };
    // Values are converted to the field's type: 7.9 becomes 7 and 640.7 becomes 640 by cutting the
    // fraction, the text "12" becomes the number 12, 3 becomes true, and null becomes 0.0 in a
    // number field. Object fields must hold the very same object. The groups are stored by value,
    // so that case compares id and name.
    const Case cases[] = {
        {engine, "nextID", 7.9, [&] { return engine->nextID == 7; }, 7},
        {engine, "zoomMultiplier", 2, [&] { return engine->zoomMultiplier == 2.0; }, 2.0},
        {engine, "isShaking", 3, [&] { return engine->isShaking; }, true},
        {engine, "master", rt::Dynamic(sprite), [&] { return engine->master == sprite; }, rt::Dynamic(sprite)},
        {engine, "root", rt::Dynamic(root), [&] { return engine->root == root; }, rt::Dynamic(root)},
        {engine, "scene", rt::Dynamic(scene), [&] { return engine->scene == scene; }, rt::Dynamic(scene)},
        {scene, "gravityY", "9.5", [&] { return scene->gravityY == 9.5; }, 9.5},
        {scene, "sceneWidth", 640.7, [&] { return scene->sceneWidth == 640; }, 640},
        {scene, "actors", rt::Dynamic(actors), [&] { return scene->actors && scene->actors->at(4) == placement; },
         rt::Dynamic()},
        {model, "defaultSceneID", "12", [&] { return model->defaultSceneID == 12; }, 12},
        {model, "groups", rt::Dynamic(groups),
         [&] { return model->groups.size() == 1 && model->groups[0].ID == 7 && model->groups[0].name == "Rails"; },
         rt::Dynamic()},
        {joystick, "outerRadius", 24, [&] { return joystick->outerRadius == 24.0; }, 24.0},
        {joystick, "x", 12.5, [&] { return joystick->x == 12.5; }, 12.5},
        {joystick, "visible", 0, [&] { return !joystick->visible; }, false},
        {button, "id", "0, 3", [&] { return button->id == "0, 3"; }, "0, 3"},
        {root, "scaleX", 1.5, [&] { return root->scaleX == 1.5; }, 1.5},
        {sprite, "alpha", rt::Dynamic(), [&] { return sprite->alpha == 0.0; }, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->className() + "." + c.field);
        // The result is the value as given, not as stored: writing 7.9 to nextID answers 7.9
        // although the field now holds 7.
        EXPECT_EQ(rt::setField(c.object, c.field, c.written), c.written) << "a write returns the value given";
        EXPECT_TRUE(c.seen()) << "the object's code sees the write";
        // Tables read back as fresh copies, so for them the read is checked for its content only.
        rt::Dynamic read = rt::getField(c.object, c.field);
        // The kind of value written picks the comparison. A map must return the same entry under
        // key 4, a list must have a first element whose ID is 7, and anything else must equal the
        // converted value.
        if (c.written.intMap()) EXPECT_EQ(read.intMap()->get(4), c.written.intMap()->get(4));
        else if (c.written.array()) EXPECT_EQ(rt::getProperty(read.array()->get(0), "ID"), rt::Dynamic(7));
        else EXPECT_EQ(read, c.readBack);
    }
    // The HUD layer is a sprite: a scene written there stores null, and the write answers the scene.
    EXPECT_EQ(rt::setField(engine, "hudLayer", rt::Dynamic(scene)), rt::Dynamic(scene));
    // The mismatch shows only in the field itself, since the return value looks the same as for a
    // write that succeeded.
    EXPECT_EQ(engine->hudLayer, nullptr);
}

}  // namespace
