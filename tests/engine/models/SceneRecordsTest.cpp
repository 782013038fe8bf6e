/*
 * Checks the small record types a scene is built from, first through their C++ constructors and
 * then by name through the rt reflection calls. The by-name tests call registerModelClasses before
 * anything else, since a class is found by its registered name; values then travel as rt::Dynamic
 * and are compared in that form or converted back.
 */
#include <gtest/gtest.h>

#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/common/math/PhVec2Object.h"

#include "com/brevant/models/ModelClasses.h"
#include "com/brevant/models/actor/Group.h"
#include "com/brevant/models/scene/ActorInstance.h"
#include "com/brevant/models/scene/RegionDef.h"
#include "com/brevant/models/scene/TerrainDef.h"
#include "com/brevant/models/actor/Sprite.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

using namespace com::brevant::models;

namespace {

TEST(SceneRecordsTest, GroupKeepsEveryAdditionAndNamesItself) {
    actor::Group group(2, "Doodads");
    EXPECT_EQ(group.toString(), "[Group 2,Doodads]");
    std::shared_ptr<Actor> someone;
    group.addChild(someone);
    group.addChild(someone);
    group.removeChild(someone);
    // Adding the same pointer twice counts twice, and removeChild leaves the list as it is.
    EXPECT_EQ(group.list.size(), 2u);
}

TEST(SceneRecordsTest, FirstShapeAndDefaults) {
    auto a = std::make_shared<physics::collision::shapes::PhCircleShape>(1);
    auto b = std::make_shared<physics::collision::shapes::PhCircleShape>(2);
    // With no shapes given, shape stays null; otherwise it is the first of the list, a and not b.
    EXPECT_FALSE(scene::RegionDef({}, 1, "R", 0, 0).shape);
    EXPECT_EQ(scene::RegionDef({a, b}, 1, "R", 0, 0).shape, a);
    scene::TerrainDef terrain({b}, 1, "T", 0, 0);
    EXPECT_EQ(terrain.shape, b);
    EXPECT_EQ(terrain.groupID, 0);
    EXPECT_EQ(terrain.fillColor, 0);
}

TEST(SceneRecordsTest, ActorInstanceNeedsAnActorType) {
    auto sprite = std::make_shared<actor::Sprite>(3, 0, "S", 1, 1, 0);
    // A null resource, as for type 77, leaves actorType null without an error, while a resource of
    // another kind is refused. The two cases must stay apart.
    EXPECT_FALSE(scene::ActorInstance(1, 0, 0, 1, 1, 0, 0, 0, 77, nullptr, false, nullptr).actorType);
    try {
        scene::ActorInstance(1, 0, 0, 1, 1, 0, 0, 0, 3, nullptr, false, sprite);
        // Reached if no exception came. By default FAIL records the failure and returns from the
        // test, so the catch below does not see it.
        FAIL();
    } catch (const rt::TextError& e) {
        EXPECT_EQ(e.message(), "Invalid Cast");
    }
}

TEST(SceneRecordsTest, RecordsAreMadeAndReadByName) {
    registerModelClasses();
    auto group = rt::createInstance("com.brevant.models.actor.Group", {3, "Actors"});
    ASSERT_TRUE(group);
    EXPECT_EQ(rt::getField(group, "sID").stringValue(), "[Group 3,Actors]");
    auto region = rt::createInstance("com.brevant.models.scene.RegionDef", {rt::Array::make(), 4, "R", 1.5, 2});
    EXPECT_EQ(rt::getField(region, "ID"), rt::Dynamic(4));
    // The constructor stores the position as given; the division by ten seen in loaded scenes is
    // done outside it.
    EXPECT_EQ(rt::getField(region, "x"), rt::Dynamic(1.5));
    EXPECT_TRUE(rt::getField(region, "shape").isNull());
    EXPECT_EQ(region->toString(), "RegionDef");
    auto scene = rt::createInstance("com.brevant.models.Scene", {9, "Nine"});
    EXPECT_EQ(rt::callMethod(scene, "getID", {}), rt::Dynamic(9));
    EXPECT_EQ(rt::getStatic(*scene->getClass(), "MAX_VERTICES"), rt::Dynamic(200));
}

TEST(SceneRecordsTest, ShapeDescriptionsByName) {
    registerModelClasses();
    const rt::Class* reader = rt::findClass("com.brevant.io.SpriteReader");
    ASSERT_TRUE(reader);
    // Makes the list of texts a shape description uses: the number of points, then x and y of each
    // in turn.
    auto texts = [](std::initializer_list<const char*> items) {
        auto list = rt::Array::make();
        for (const char* item : items) list->push(item);
        return list;
    };
    auto square = rt::callStatic(*reader, "createShape",
                                 {"poly", texts({"4", "0", "0", "20", "0", "20", "20", "0", "20"}), 0, 0, 20, 20});
    EXPECT_TRUE(square.objectAs<physics::collision::shapes::PhPolygonShape>());
    auto outline = rt::callStatic(*reader, "createShape", {"wireframe", texts({"3", "0", "0", "10", "0", "0", "10"})});
    ASSERT_TRUE(outline.intMap());
    // Three points give four entries, one more than were described.
    EXPECT_EQ(outline.intMap()->get(0).array()->length(), 4);
    EXPECT_EQ(outline.intMap()->get(1), rt::Dynamic(1.0));
    // The list is reordered in place, as callers by name expect.
    auto vertices = rt::Array::make();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{0, 10}, std::pair{10, 0}})
        vertices->push(rt::toDynamic(physics::common::math::PhVec2(x, y)));
    // From (0, 0), the edges to (0, 10) and (10, 0) have the cross product 0 * 0 - 10 * 10 = -100.
    // The call answers false for this direction, and (10, 0), the last vertex, ends up first.
    EXPECT_EQ(rt::callStatic(*reader, "EnsureCorrectVertexDirection", {vertices}), rt::Dynamic(false));
    EXPECT_EQ(rt::fromDynamic<physics::common::math::PhVec2>(vertices->get(0)).x, 10);
}

}  // namespace
