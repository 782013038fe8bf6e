/*
 * Checks that display objects pass through reflection as themselves, without a copy or wrapper.
 * Containers of a Layer are read by name, compared by pointer and shown to survive a write by
 * name. A debug drawer then takes a sprite through a call by name and gives it back by direct
 * call, method name and field name.
 */
#include <gtest/gtest.h>

#include "com/brevant/EngineClasses.h"
#include "com/brevant/models/scene/Layer.h"
#include "physics/PhysicsClasses.h"
#include "physics/dynamics/PhDebugDraw.h"
#include "platform/display/Sprite.h"
#include "runtime/Reflect.h"

// Display objects are runtime objects: members that hold one give the object itself by name.
TEST(DisplayMembersByNameTest, DisplayMembersAreTheObjectsThemselves) {
    // Both registrations come first, because findClass and the lookups by name below depend on the
    // class tables they fill.
    com::brevant::registerEngineClasses();
    physics::registerPhysicsClasses();

    auto layer = std::make_shared<com::brevant::models::scene::Layer>(12, "Layer 12", 0, 1, 1, 1, "normal", nullptr);
    for (const char* name : {"underActors", "overActors", "actorContainer", "overlay", "bitmapOverlay"}) {
        SCOPED_TRACE(name);
        rt::Dynamic read = rt::getField(layer, name);
        auto held = rt::getField(layer, name).objectAs<platform::display::Sprite>();
        EXPECT_TRUE(rt::instanceOf(read, rt::findClass("platform.display.Sprite")));
        // A write is ignored: the layer keeps the container it built.
        rt::setField(layer, name, rt::Dynamic());
        // Compares with the pointer read before the write, so a new container put in its place
        // would fail too.
        EXPECT_EQ(rt::getField(layer, name).objectAs<platform::display::Sprite>(), held);
    }
    EXPECT_EQ(rt::getField(layer, "actorContainer").objectAs<platform::display::Sprite>(), layer->actorContainer);

    auto draw = std::make_shared<physics::dynamics::PhDebugDraw>();
    auto sprite = std::make_shared<platform::display::Sprite>();
    rt::callMethod(draw, "setSprite", {rt::Dynamic(rt::Ref<rt::Object>(sprite))});
    EXPECT_EQ(draw->getSprite(), sprite);
    EXPECT_EQ(rt::callMethod(draw, "getSprite", {}).objectAs<platform::display::Sprite>(), sprite);
    EXPECT_EQ(rt::getField(draw, "m_sprite").objectAs<platform::display::Sprite>(), sprite);
}
