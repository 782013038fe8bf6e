/*
 * Checks overlap tests between plain masks, hitboxes, grids, pixel masks and lists of masks. A
 * mask is attached to an actor with assignTo and then asked to collide, so the answer depends on
 * the actor's position as well as on the mask's own shape. Other tests drive grid rectangles and
 * list edits by name with extreme or null values. The last one covers the static pool of
 * CollisionInfo records, which are reused without being reset.
 */
#include "engine/actors/ActorFixture.h"

#include <limits>

#include "com/brevant/models/collision/CollisionInfo.h"
#include "com/brevant/models/collision/Mask.h"
#include "com/brevant/models/collision/Pixelmask.h"
#include "platform/media/BitmapData.h"
#include "physics/common/math/PhVec2Object.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

using namespace com::brevant::models::collision;

namespace {

class CollisionMaskTest : public ActorFixture {};

// With b at x = 10, its left edge equals a's right edge, 0 + 10, and that is a miss. At (9.5, 9.5)
// the boxes share half a unit on both axes, and at (-9, -9) one unit, so both are hits.
TEST_F(CollisionMaskTest, EveryBoxTestIsStrict) {
    // b's top-left corner against a 10 x 10 box at (0, 0): touching edges never collide.
    struct Case {
        double bx, by;
        bool hit;
    } cases[] = {{10, 0, false}, {0, 10, false}, {-10, 0, false}, {9.5, 9.5, true}, {-9, -9, true}};
    for (const auto& c : cases) {
        auto a = actor(1, 3, 0, 0, 10, 10);
        auto b = actor(2, 3, c.bx, c.by, 10, 10);
        // The plain masks are given no size, so their answer has to come from the 10 by 10 actors,
        // while the hitboxes bring their own 10 by 10. All three pairings must agree.
        auto plainA = std::make_shared<Mask>(), plainB = std::make_shared<Mask>();
        plainA->assignTo(a);
        plainB->assignTo(b);
        auto boxA = std::make_shared<Hitbox>(10, 10), boxB = std::make_shared<Hitbox>(10, 10);
        boxA->assignTo(a);
        boxB->assignTo(b);
        EXPECT_EQ(plainA->collide(plainB), c.hit) << "Mask/Mask at " << c.bx << "," << c.by;
        EXPECT_EQ(boxA->collide(plainB), c.hit) << "Hitbox/Mask at " << c.bx << "," << c.by;
        EXPECT_EQ(boxA->collide(boxB), c.hit) << "Hitbox/Hitbox at " << c.bx << "," << c.by;
        // The next case uses the ids 1 and 2 again, so both actors go at the end of each pass.
        a->destroy();
        b->destroy();
    }
}

TEST_F(CollisionMaskTest, GridScansTheCellsUnderTheBoxFromTheTopLeft) {
    // 64 by 64 with cells of 32 by 32 gives two columns and two rows.
    auto grid = std::make_shared<Grid>(64, 64, 32, 32);
    auto tile = actor(100, 1, 0, 0, 64, 64);
    grid->assignTo(tile);
    auto mover = actor(1, 3, 0, 0, 10, 10);
    auto box = std::make_shared<Hitbox>(10, 10);
    box->assignTo(mover);
    grid->setTile(0, 0);
    mover->colX = -10;  // truncation toward zero puts x = -10 in column 0
    // The box spans -10 to 0 and merely touches the grid, yet this is a hit: the grid goes by cell
    // index, not by the strict edge test used between boxes.
    EXPECT_TRUE(grid->collide(box));
    EXPECT_EQ(box->lastColID, 1);
    grid->clearTile(0, 0);
    grid->setTile(1, 0);
    mover->colX = 22;  // right edge exactly on the boundary at 32: column 1 is not scanned
    EXPECT_FALSE(grid->collide(box));
    // The box now ends at 33, one unit inside column 1, whose cell is set.
    mover->colX = 23;
    EXPECT_TRUE(grid->collide(box));
    grid->setTile(1, 1);
    grid->setTile(0, 1);
    // From (28, 28) the box reaches 38 on both axes and so covers all four cells. Cell (0, 0) is
    // clear and the other three are set. Going row by row meets (1, 0) first, at x = 32 and y = 0;
    // going column by column would have stopped at (0, 1).
    mover->colX = 28;
    mover->colY = 28;
    ASSERT_TRUE(box->collide(grid)) << "a hitbox hands the test to the grid";
    EXPECT_EQ(grid->lastBounds, platform::geom::Rectangle(32, 0, 32, 32)) << "first set cell in row-major order";
    // Columns -1 and 2 are the nearest ones outside the grid, and they read as clear.
    EXPECT_FALSE(grid->getTile(-1, 0));
    EXPECT_FALSE(grid->getTile(2, 0));
}

// A rectangle by name changes only the cells of the grid it covers, however far it reaches: a
// huge one ends at once, and a width near the int range does not wrap column + width.
TEST_F(CollisionMaskTest, GridRectanglesAreClampedToTheGrid) {
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    // For example, {-5, -3, 8, 5} spans columns -5 to 2 and rows -3 to 1, of which columns 0 to 2
    // and rows 0 to 1 lie in the grid. Starting at the lowest int with the highest int as width
    // ends at -1, still left of column 0, so no cell is set.
    struct Case {
        const char* what;
        rt::Args rect;
        int firstColumn, lastColumn, firstRow, lastRow;  // the cells set; first > last: none
    } cases[] = {
        {"1e9 x 1e9 from the corner", {0, 0, 1e9, 1e9}, 0, 9, 0, 9},
        {"starting outside, reaching in", {-5, -3, 8, 5}, 0, 2, 0, 1},
        {"the width and height of the int range", {7, 8, most, most}, 7, 9, 8, 9},
        {"from left of the grid, the int range wide", {-10, 4, most, 1}, 0, 9, 4, 4},
        {"from the int range's far left, ending left of the grid", {least, 4, most, 1}, 1, 0, 1, 0},
        {"past the right edge", {most, 0, most, 1}, 1, 0, 1, 0},
        {"a negative size", {3, 3, -4, 2}, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ten columns and ten rows, the range both pairs of loops walk. A new grid for each case
        // keeps one rectangle's cells out of the next.
        auto grid = std::make_shared<Grid>(100, 100, 10, 10);
        rt::Ref<rt::Object> byName = grid;
        rt::callMethod(byName, "setRect", c.rect);
        for (int r = 0; r < 10; ++r)
            for (int col = 0; col < 10; ++col) {
                const bool inside = col >= c.firstColumn && col <= c.lastColumn && r >= c.firstRow && r <= c.lastRow;
                ASSERT_EQ(grid->getTile(col, r), inside) << "cell " << col << ", " << r;
            }
        // Fills every cell first, so that the clear has something to remove wherever it reaches.
        // The check is then the reverse of the one above.
        grid->setRect(0, 0, 10, 10);
        rt::callMethod(byName, "clearRect", c.rect);
        for (int r = 0; r < 10; ++r)
            for (int col = 0; col < 10; ++col) {
                const bool inside = col >= c.firstColumn && col <= c.lastColumn && r >= c.firstRow && r <= c.lastRow;
                ASSERT_EQ(grid->getTile(col, r), !inside) << "cleared cell " << col << ", " << r;
            }
    }
}

TEST_F(CollisionMaskTest, DispatchTableAndItsErrors) {
    auto a = actor(1, 3, 0, 0, 10, 10);
    auto grid1 = std::make_shared<Grid>(32, 32, 16, 16), grid2 = std::make_shared<Grid>(32, 32, 16, 16);
    grid1->assignTo(a);
    grid2->assignTo(a);
    // Both grids are full and sit on the same actor, so a false answer comes from the pairing of
    // kinds and not from a lack of overlap.
    grid1->setRect(0, 0, 2, 2);
    grid2->setRect(0, 0, 2, 2);
    EXPECT_FALSE(grid1->collide(grid2)) << "grid against grid";
    auto pixels = std::make_shared<Pixelmask>(rt::Dynamic(rt::Ref<rt::Object>(platform::media::BitmapData::create(4, 4))));
    pixels->assignTo(a);
    EXPECT_FALSE(grid1->collide(pixels));
    EXPECT_FALSE(a->_mask->collide(pixels));
    // This mask is not passed to assignTo, so it has no position to test with.
    auto loose = std::make_shared<Mask>();
    try {
        loose->collide(grid1);
        FAIL() << "a mask without a parent must refuse to test";
    } catch (const rt::TextError& e) {
        EXPECT_EQ(e.message(), "Mask must be attached to a parent Entity");
    }
    // A zero in the first argument or in the last is enough by itself for the constructor to
    // refuse.
    for (auto sizes : std::vector<std::vector<int>>{{0, 1, 1, 1}, {1, 1, 1, 0}})
        EXPECT_THROW(Grid(sizes[0], sizes[1], sizes[2], sizes[3]), rt::TextError);
    EXPECT_THROW((void)Pixelmask(rt::Dynamic()), rt::TextError);
}

TEST_F(CollisionMaskTest, MasklistBoundsRemovalAndGroupFilter) {
    auto a = actor(1, 0, 0, 0, 40, 40);
    std::vector<std::shared_ptr<Mask>> members{std::make_shared<Hitbox>(4, 4, 0, 0), std::make_shared<Hitbox>(4, 4, 10, 2),
                                                std::make_shared<Hitbox>(4, 4, 20, 4)};
    auto list = Masklist::make(members, a);
    EXPECT_EQ(list->_x, 0);
    // The bounds enclose all members: 20 + 4 = 24 across and 4 + 4 = 8 down.
    EXPECT_EQ(list->_width, 24);
    EXPECT_EQ(list->_height, 8);
    // The index is past the three members, yet one is taken out: 4 wraps to 4 mod 3 = 1, the
    // middle one.
    list->removeAt(4);
    ASSERT_EQ(list->_masks.size(), 2u);
    EXPECT_EQ(list->_masks[0], members[2]) << "kept members come out reversed";
    EXPECT_EQ(list->_masks[1], members[0]);
    // A count written by name stays within the masks the list holds, so the bounds walk them only.
    for (auto [written, kept] : {std::pair{2147483647, 2}, {-5, 0}, {1, 1}}) {
        // With two masks held, 2147483647 is cut to 2 and -5 is raised to 0. The value 1 comes
        // last because the update below works with the count it leaves.
        rt::setField(list, "_count", written);
        EXPECT_EQ(list->_count, kept) << written;
    }
    list->update();
    // The member now in front is the one at x = 20. With both counted, the width would be 24
    // again.
    EXPECT_EQ(list->_width, 4) << "the first member alone";
    auto empty = Masklist::make({}, a);
    empty->update();
    // Without members the bounds stay inside out, with a far left edge and a negative width, so a
    // reader cannot take the width to be zero or more.
    EXPECT_EQ(empty->_x, 100000);
    EXPECT_EQ(empty->_width, -100000);
    EXPECT_FALSE(empty->collide(a->_mask));
    // Group 2 (doodads) collides with nothing: a member of it skips players, yet meets regions.
    auto doodad = actor(2, 2, 0, 0, 10, 10);
    auto player = actor(3, 0, 0, 0, 10, 10);
    EXPECT_FALSE(doodad->_mask->collide(player->_mask));
    auto region = std::make_shared<Hitbox>(10, 10, 0, 0, false, GameModel::REGION_ID);
    // The region sits on the very player that was just skipped. What lets the doodad meet it is
    // the group given to the hitbox itself.
    region->assignTo(player);
    EXPECT_TRUE(doodad->_mask->collide(region));
    // A list put inside itself, as a script may, meets nothing instead of recursing without end.
    auto loop = Masklist::make({}, a);
    for (int i = 0; i < 3; ++i) loop->add(loop);
    EXPECT_FALSE(loop->collide(region));
    // The list holds shared pointers to itself and would keep itself alive, so the cycle is broken
    // by hand.
    loop->_masks.clear();
}

// A list of masks written by name may hold null entries (an object of another class is kept as
// one): removing null drops them, as removeAt does.
TEST_F(CollisionMaskTest, MasklistRemoveStepsOverNullEntriesWrittenByName) {
    const rt::Dynamic entries[] = {rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<physics::common::math::PhVec2Object>())),
                                   rt::Dynamic()};
    for (const rt::Dynamic& entry : entries) {
        // No argument and an explicit null must both count as a request to remove null.
        for (const rt::Args& args : {rt::Args{}, rt::Args{rt::Dynamic()}}) {
            auto list = rt::createInstance("com.brevant.models.collision.Masklist", {});
            ASSERT_TRUE(list);
            rt::setField(list, "_masks", rt::Dynamic(rt::Array::make({entry})));
            // One entry has to be there first, or the empty list at the end would prove nothing.
            ASSERT_EQ(std::static_pointer_cast<Masklist>(list)->_masks.size(), 1u);
            EXPECT_TRUE(rt::callMethod(list, "remove", args).isNull());
            EXPECT_TRUE(std::static_pointer_cast<Masklist>(list)->_masks.empty());
        }
    }
}

// A reused record keeps what its last user wrote, so solidCollision is sure to be true only on a
// fresh one.
TEST_F(CollisionMaskTest, CollisionInfoPoolReturnsRecordsAsLeft) {
    // The pool is static, so records from earlier tests are dropped to make the first one fresh.
    CollisionInfo::infoArray.clear();
    auto fresh = CollisionInfo::getCollisionInfo();
    EXPECT_TRUE(fresh->solidCollision);
    fresh->max = 7;
    fresh->solidCollision = false;
    CollisionInfo::recycle(fresh);
    auto again = CollisionInfo::getCollisionInfo();
    EXPECT_EQ(again, fresh);
    EXPECT_EQ(again->max, 7);
    EXPECT_FALSE(again->solidCollision);
}

}  // namespace
