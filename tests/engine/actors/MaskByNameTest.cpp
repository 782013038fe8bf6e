/*
 * Drives collision masks through the runtime's calls by name (rt::callMethod and rt::getField)
 * instead of direct C++ calls. Each test places actors or tile maps with the fixture's helpers,
 * takes their masks or builds a plain Mask, and compares the dynamic answer with what the geometry
 * gives. Arguments travel as rt::Dynamic, so masks and the CollisionInfo are wrapped by
 * maskTestObj first.
 */
#include <memory>
#include <string>

#include "engine/actors/ActorFixture.h"

#include "com/brevant/models/collision/CollisionInfo.h"
#include "runtime/AnonObject.h"
#include "runtime/Reflect.h"

namespace {

using com::brevant::models::collision::CollisionInfo;
using com::brevant::models::collision::Mask;

// Widening to rt::Object first lets one helper wrap masks of different classes as well as a
// CollisionInfo.
rt::Dynamic maskTestObj(const std::shared_ptr<rt::Object>& o) { return rt::Dynamic(rt::Ref<rt::Object>(o)); }

// Behaviours reach the masks' tests by name; each answers as the movement code's own call does.
class MaskByNameTest : public ActorFixture {
protected:
    // The cast is not checked at run time. It holds for actors made by actor(), whose mask is a
    // list with the hitbox at index 0, and must not be used on a grid from tiles().
    std::shared_ptr<Mask> box(const std::shared_ptr<Actor>& a) {
        return std::static_pointer_cast<Masklist>(a->_mask)->getMask(0);
    }
};

TEST_F(MaskByNameTest, TestsAnswerByName) {
    // A player (group 0) and actors (group 3): the game's table lets players hit actors and terrain.
    auto a = actor(1, 0, 0, 0, 10, 10);
    auto b = actor(2, 3, 5, 5, 10, 10);
    // On x, a spans 0 to 10, b spans 5 to 15 and far spans 40 to 50, so a and b overlap by 5 and
    // far touches neither.
    auto far = actor(3, 3, 40, 0, 10, 10);
    auto plainA = std::make_shared<Mask>();
    plainA->assignTo(a);
    auto plainB = std::make_shared<Mask>();
    plainB->assignTo(b);
    auto plainFar = std::make_shared<Mask>();
    plainFar->assignTo(far);
    // Only the corner cell is filled. The box of b starts at 5, 5 and still reaches into it, while
    // far lies beyond it.
    auto terrain = tiles(4, 4, {{0, 0}});

    struct Case {
        const char* what;
        std::shared_ptr<Mask> self;
        const char* op;
        std::shared_ptr<Mask> other;
        bool expected;
    };
    const Case cases[] = {
        {"boxes overlap", box(a), "collideHitbox", box(b), true},
        {"boxes apart", box(a), "collideHitbox", box(far), false},
        {"no other box", box(a), "collideHitbox", nullptr, false},
        {"whole boxes overlap", plainA, "collideMask", plainB, true},
        {"whole boxes apart", plainA, "collideMask", plainFar, false},
        {"a box against a list", box(b), "collideMasklist", a->_mask, true},
        {"list against list", a->_mask, "collide", b->_mask, true},
        {"list against a far list", a->_mask, "collide", far->_mask, false},
        {"grid cell under the box", terrain->_mask, "collideHitbox", box(b), true},
        {"grid cell away from the box", terrain->_mask, "collideHitbox", box(far), false},
        {"pixel masks never hit", terrain->_mask, "collidePixelmask", nullptr, false},
    };
    // A missing other mask is passed as an empty Dynamic, not as one wrapped around a null
    // reference.
    for (const auto& c : cases)
        EXPECT_EQ(rt::callMethod(c.self, c.op, {c.other ? maskTestObj(c.other) : rt::Dynamic()}).toFlag(), c.expected)
            << c.what;
}

TEST_F(MaskByNameTest, CheckMapNamesTheKindsEachMaskTests) {
    auto a = actor(1, 3, 0, 0, 10, 10);
    auto b = actor(2, 3, 5, 5, 10, 10);
    const std::string prefix = "com.brevant.models.collision.";
    auto plain = rt::getField(std::make_shared<Mask>(), "_check").stringMap();
    // The assertion must stop the test here, because the next lines dereference the map.
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->size(), 2);
    EXPECT_TRUE(plain->exists(prefix + "Mask") && plain->exists(prefix + "Masklist"));

    auto boxChecks = rt::getField(box(a), "_check").stringMap();
    ASSERT_TRUE(boxChecks);
    EXPECT_EQ(boxChecks->size(), 3);
    EXPECT_FALSE(boxChecks->exists(prefix + "Grid"));
    rt::Dynamic test = boxChecks->get(prefix + "Hitbox");
    ASSERT_TRUE(test.isFunction());
    // The table's functions take just the other mask, so each already knows the mask it was read
    // from. A null argument answers false instead of failing.
    EXPECT_EQ(test.function()({maskTestObj(box(b))}), rt::Dynamic(true));
    EXPECT_EQ(test.function()({rt::Dynamic()}), rt::Dynamic(false));

    auto gridChecks = rt::getField(tiles(2, 2, {})->_mask, "_check").stringMap();
    ASSERT_TRUE(gridChecks);
    EXPECT_EQ(gridChecks->size(), 4) << "a grid also tests pixel masks";
}

TEST_F(MaskByNameTest, ProjectionsByName) {
    auto a = actor(1, 3, 0, 0, 10, 20);
    a->originX = 2;
    a->originY = 4;
    auto info = std::make_shared<CollisionInfo>();
    // Corners (-2, -4) to (8, 16): on the x axis from -2 to 8, on (0, 1) from -4 to 16.
    rt::callMethod(a->_mask, "projectMask", {rt::AnonObject::make({{"x", 1.0}, {"y", 0.0}}), maskTestObj(info)});
    EXPECT_EQ(info->min, -2);
    EXPECT_EQ(info->max, 8);
    rt::callMethod(a->_mask, "projectMask", {rt::AnonObject::make({{"x", 0.0}, {"y", 1.0}}), maskTestObj(info)});
    EXPECT_EQ(info->min, -4);
    EXPECT_EQ(info->max, 16);

    auto grid = tiles(2, 2, {})->_mask;
    struct Case {
        double ax, ay, px, py;
    };
    // The larger component stays in place when it is y; otherwise the two swap.
    for (const Case c : {Case{1, 2, 1, 2}, Case{2, 1, 1, 2}, Case{3, 3, 3, 3}}) {
        // The point starts at 0, 0 and is filled in by the call. For 2, 1 the larger component is
        // x, so the result is 1, 2; for 3, 3 a swap could not be seen.
        auto point = rt::AnonObject::make({{"x", 0.0}, {"y", 0.0}});
        rt::callMethod(grid, "squareProjection", {rt::AnonObject::make({{"x", c.ax}, {"y", c.ay}}), point});
        EXPECT_EQ(rt::getProperty(point, "x"), rt::Dynamic(c.px)) << c.ax << "," << c.ay;
        EXPECT_EQ(rt::getProperty(point, "y"), rt::Dynamic(c.py)) << c.ax << "," << c.ay;
    }
}

}  // namespace
