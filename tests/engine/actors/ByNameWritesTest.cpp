/*
 * Writes fields of engine objects by name through the runtime, then checks the typed C++ members,
 * so a write that is dropped or lands in a copy shows as a failure. Small helpers turn objects,
 * rectangles and lists into Dynamic values. The first test sends a table of such writes through
 * one loop and reads some of them back as script values. The later tests cover fields that refuse
 * a write, a group key at the top of the int range, and class statics, which must be put back
 * because they outlive the test.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actors/ActorFixture.h"
#include "ExpectNamedError.h"

#include "com/brevant/models/Resource.h"
#include "com/brevant/models/SoundChannel.h"
#include "com/brevant/models/actor/Animation.h"
#include "com/brevant/models/actor/Collision.h"
#include "com/brevant/models/scene/Corners.h"
#include "com/brevant/models/scene/Tile.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "com/brevant/models/scene/Tileset.h"
#include "physics/collision/PhWorldManifold.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/AnonObject.h"
#include "runtime/Reflect.h"

namespace {

namespace bnw = com::brevant::models;

// The conversion to Ref<Object> comes first, so hitboxes, tiles and actors all enter a Dynamic by
// the same route.
rt::Dynamic bnwObj(const std::shared_ptr<rt::Object>& o) { return rt::Dynamic(rt::Ref<rt::Object>(o)); }

// Gives an anonymous object with four named numbers, not a typed rectangle, so the field being
// written has to pick the members out by name.
rt::Dynamic bnwRect(double x, double y, double w, double h) {
    return rt::AnonObject::make({{"x", x}, {"y", y}, {"width", w}, {"height", h}});
}

// Pushes in order, so index i of the vector is index i of the script array. Nested calls build
// rows, and an empty vector gives an empty array.
rt::Dynamic bnwList(std::vector<rt::Dynamic> items) {
    auto a = rt::Array::make();
    for (auto& i : items) a->push(i);
    return a;
}

class ByNameWritesTest : public ActorFixture {
protected:
    // Registration is done before each test body, since the bodies look up fields and classes by
    // name.
    void SetUp() override {
        ActorFixture::SetUp();
        bnw::Resource::registerClasses();
    }
};

// Each write goes through the runtime by name; the check looks at what the object's own code uses.
TEST_F(ByNameWritesTest, WritesReachWhatTheObjectItselfUses) {
    auto a = actor(1, 3, 0, 0, 10, 10);
    auto other = actor(2, 3, 40, 0, 10, 10);
    auto mask = std::make_shared<bnw::collision::Mask>();
    auto grid = std::make_shared<Grid>(32, 32, 16, 16);
    auto record = std::make_shared<bnw::actor::Collision>();
    auto box = std::make_shared<Hitbox>(4, 4);
    auto anim = std::make_shared<bnw::actor::Animation>(0, "run", 1, bnw::actor::Animation::SimpleShapes{},
                                                   bnw::actor::Animation::PhysicsShapes{}, false, false, 8, 8, 0, 0,
                                                   std::vector<int>{100}, 1, 1, 1, -1);
    auto tileset = std::make_shared<bnw::scene::Tileset>(30, -1, "tiles", 1, 1, 16, 16,
                                                    std::vector<std::shared_ptr<bnw::scene::Tile>>{});
    auto tile = std::make_shared<bnw::scene::Tile>(0, -1, "", 0, std::vector<int>{0}, nullptr, std::nullopt, tileset);
    auto layer = bnw::scene::TileLayer::create(0, 0, nullptr, 2, 2);
    auto channel = std::make_shared<bnw::SoundChannel>(engine, 0);
    auto corners = std::make_shared<bnw::scene::Corners>(platform::geom::Point(), platform::geom::Point(),
                                                    platform::geom::Point(), platform::geom::Point());
    // Script-side maps, keyed by text here and by int for the two below. The cases expect them to
    // arrive in the typed maps with their keys kept, such as "run" leading to the point (3, 4).
    auto origins = rt::StringMap::make();
    origins->set("run", rt::AnonObject::make({{"x", 3.0}, {"y", 4.0}}));
    auto shapes = rt::IntMap::make();
    shapes->set(5, bnwObj(box));
    auto merge = rt::IntMap::make();
    merge->set(3, 3);

    // One write and its check. The check captures the locals by reference and reads the C++ member
    // directly, so it does not depend on the by-name read being right.
    struct Case {
        const char* what;
        rt::Ref<rt::Object> target;
        const char* field;
        rt::Dynamic value;
        std::function<bool()> seen;
    };
    // Some values differ in type from their member: 0 must turn collidable off, and 2.9 must be
    // cut to layer 2, not rounded to 3. The origin check calls count first because operator[]
    // would insert a missing key. In the flag rows the second row is one cell short, and that cell
    // must read as clear. Note the argument order: the grid's getTile takes column then row, while
    // the layer's getTileAt takes row then column.
    const Case cases[] = {
        {"float", a, "realX", 12.5, [&] { return a->realX == 12.5; }},
        {"flag from a number", a, "collidable", 0, [&] { return !a->collidable; }},
        {"int from a float", a, "layerID", 2.9, [&] { return a->layerID == 2; }},
        {"matrix", a, "transformMatrix",
         rt::AnonObject::make({{"a", 2.0}, {"b", 0.0}, {"c", 0.0}, {"d", 3.0}, {"tx", 4.0}, {"ty", 5.0}}),
         [&] { return a->transformMatrix.a == 2 && a->transformMatrix.d == 3 && a->transformMatrix.ty == 5; }},
        {"map of points", a, "originMap", origins,
         [&] { return a->originMap.count("run") && a->originMap["run"].x == 3 && a->originMap["run"].y == 4; }},
        {"boxed vector", a, "dummy",
         bnwObj(std::make_shared<physics::common::math::PhVec2Object>(physics::common::math::PhVec2(1, 2))),
         [&] { return a->dummy.x == 1 && a->dummy.y == 2; }},
        {"list of actors", a, "collidedList", bnwList({bnwObj(other)}),
         [&] { return a->collidedList.size() == 1 && a->collidedList[0] == other; }},
        {"rectangle", mask, "lastBounds", bnwRect(1, 2, 3, 4),
         [&] { return mask->lastBounds.x == 1 && mask->lastBounds.height == 4; }},
        {"rows of flags", grid, "data", bnwList({bnwList({false, true}), bnwList({true})}),
         [&] { return grid->getTile(1, 0) && grid->getTile(0, 1) && !grid->getTile(0, 0) && !grid->getTile(1, 1); }},
        {"record rectangle", record, "bounds", bnwRect(5, 6, 7, 8),
         [&] { return record->bounds.x == 5 && record->bounds.width == 7; }},
        {"integer-keyed map", anim, "simpleShapes", shapes,
         [&] { return anim->simpleShapes.size() == 1 && anim->simpleShapes[5] == box; }},
        {"rows of tiles", layer, "rows", bnwList({bnwList({rt::Dynamic(), bnwObj(tile)})}),
         [&] { return layer->getTileAt(0, 1) == tile && !layer->getTileAt(0, 0) && !layer->noTiles; }},
        {"optional map", tile, "autotileMergeSet", merge,
         [&] { return tile->autotileMergeSet && tile->autotileMergeSet->at(3) == 3; }},
        {"sound transform", channel, "transform", rt::AnonObject::make({{"volume", 0.5}, {"pan", -1.0}}),
         [&] { return channel->transform.volume == 0.5 && channel->transform.pan == -1; }},
        {"point", corners, "tl", rt::AnonObject::make({{"x", 2.0}, {"y", 1.0}}),
         [&] { return corners->tl.x == 2 && corners->tl.y == 1; }},
    };
    // Each check runs straight after its own write, and several cases act on an actor that earlier
    // ones have already changed. The message names the case because a failed EXPECT_TRUE lets the
    // loop go on.
    for (const auto& c : cases) {
        rt::setField(c.target, c.field, c.value);
        EXPECT_TRUE(c.seen()) << c.what << ": " << c.field;
    }
    // Reading gives back what was written.
    EXPECT_EQ(rt::getProperty(rt::getField(a, "transformMatrix"), "tx"), rt::Dynamic(4.0));
    // The outer index is the row and the inner one the column, so this is the cell that getTile(1,
    // 0) looked at in the table.
    EXPECT_EQ(rt::getField(grid, "data").array()->get(0).array()->get(1), rt::Dynamic(true));
    // Compares pointers: the map has to hand back the same hitbox, not an equal copy.
    EXPECT_EQ(rt::getField(anim, "simpleShapes").intMap()->get(5).objectAs<Hitbox>(), box);
    EXPECT_EQ(rt::getField(layer, "rows").array()->get(0).array()->get(1).objectAs<bnw::scene::Tile>(), tile);
    // Null has to empty the optional itself, which is not the same as storing a map without
    // entries.
    rt::setField(tile, "autotileMergeSet", rt::Dynamic());
    EXPECT_FALSE(tile->autotileMergeSet) << "null clears the merge set";
    EXPECT_TRUE(rt::getField(tile, "autotileMergeSet").isNull());
}

// A layer's cells are made for its size, and group keys are sums: neither may run past its range
// however a script writes them.
TEST_F(ByNameWritesTest, SizesAndKeysWrittenByNameStayInRange) {
    auto layer = bnw::scene::TileLayer::create(0, 0, nullptr, 2, 2);
    for (const char* field : {"numRows", "numCols"}) {
        // The write has to fail with an error naming the field, and the read after it shows that
        // the old size of 2 is still in place.
        wgtest::expectNamedError([&] { rt::setField(layer, field, 2147483647); },
                                 std::string("TileLayer.") + field + " is read-only by name");
        EXPECT_EQ(rt::getField(layer, field), rt::Dynamic(2));
    }
    // Row 1, column 1 is the last cell of a 2 by 2 layer. It can still be read and holds no tile.
    EXPECT_FALSE(layer->getTileAt(1, 1));

    auto a = actor(1, 3, 0, 0, 10, 10);
    // Unlike the layer sizes, this write is accepted. The update and the screen check then run
    // with a key to which nothing positive can be added without overflow, and the id must come
    // through unchanged.
    rt::setField(a, "groupID", 2147483647);
    a->update(10);
    a->checkScreenState();
    EXPECT_EQ(a->groupID, 2147483647);
}

// The manifold and the rectangle belong to their classes, so values left behind would be seen by
// later tests in the same process. The checks between saving and restoring are EXPECTs, which do
// not leave the test early.
TEST_F(ByNameWritesTest, SharedStaticsAreWrittenByName) {
    const rt::Class* actorClass = rt::findClass("com.brevant.models.Actor");
    const rt::Class* tileClass = rt::findClass("com.brevant.models.scene.Tile");
    // Stops before the pointers are dereferenced and before a static has been changed.
    ASSERT_TRUE(actorClass && tileClass);
    auto savedManifold = Actor::manifold;
    auto savedRect = bnw::scene::Tile::rect;

    auto normal = std::make_shared<physics::common::math::PhVec2Object>(physics::common::math::PhVec2(0, -1));
    rt::setStatic(*actorClass, "manifold", rt::AnonObject::make({{"m_normal", bnwObj(normal)}, {"m_points", bnwList({})}}));
    EXPECT_EQ(Actor::manifold.m_normal.y, -1);
    // The test does not fix how many points there are after an empty list is written: it asks only
    // that the by-name length and the C++ size agree.
    EXPECT_EQ(rt::getProperty(rt::getStatic(*actorClass, "manifold"), "m_points").array()->length(),
              static_cast<int>(Actor::manifold.m_points.size()));

    // Width and height differ, so a swap of the two would show.
    rt::setStatic(*tileClass, "rect", bnwRect(0, 0, 8, 16));
    EXPECT_EQ(bnw::scene::Tile::rect.width, 8);
    EXPECT_EQ(bnw::scene::Tile::rect.height, 16);

    Actor::manifold = savedManifold;
    bnw::scene::Tile::rect = savedRect;
}

}  // namespace
