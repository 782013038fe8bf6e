/*
 * Checks autotiles from corner table to screen. A table of 256 corner sets, one for each value of
 * the neighbour flags, goes into an AutotileFormat, which numbers the distinct sets as looks. A
 * Tile builds one animation strip per look out of quarter tiles, and a TileLayer picks the look of
 * a placed autotile from its neighbours and draws the cells in view. The fixtures write static
 * Engine sizes and do not put them back.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/scene/AutotileFormat.h"
#include "com/brevant/models/scene/Tile.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "com/brevant/models/scene/Tileset.h"
#include "platform/media/BitmapData.h"

using com::brevant::Engine;
using com::brevant::models::Scene;
using namespace com::brevant::models::scene;
using Corner = std::shared_ptr<Corners>;

namespace {

Corner corners(int tlx, int tly, int trx, int try_, int blx, int bly, int brx, int bry) {
    return std::make_shared<Corners>(platform::geom::Point(tlx, tly), platform::geom::Point(trx, try_),
                                     platform::geom::Point(blx, bly), platform::geom::Point(brx, bry));
}

std::vector<Corner> table(const std::function<Corner(int)>& pick) {
    std::vector<Corner> out;
    for (int f = 0; f < 256; ++f) out.push_back(pick(f));
    return out;
}

TEST(AutotileFormatTest, LooksAreNumberedByFirstUseAndToldApartByIdentity) {
    auto a = corners(0, 0, 1, 0, 0, 1, 1, 1), b = corners(0, 0, 1, 0, 0, 1, 1, 1);
    AutotileFormat one("one", 1, 1, 1, table([&](int) { return a; }));
    EXPECT_EQ(one.autotileArrayLength, 1);
    EXPECT_EQ(one.defaultAnimationIndex, 0);
    EXPECT_EQ(one.animIndex[200], 0);

    // Only flags 255 get b, so b is met last and becomes look 1. The default index is the look of
    // flags 255, which is why it moves from 0 to 1 here.
    AutotileFormat two("two", 2, 1, 1, table([&](int f) { return f == 255 ? b : a; }));
    EXPECT_EQ(two.autotileArrayLength, 2) << "equal points, different objects: two looks";
    EXPECT_EQ(two.animIndex[254], 0);
    EXPECT_EQ(two.defaultAnimationIndex, 1);
    EXPECT_EQ(two.animCorners[1], b);

    // A table of one entry covers flags 0 alone; flags 1 to 255 have no corner set and share look
    // 1, whose corners are null.
    AutotileFormat gaps("gaps", 3, 1, 1, {a});
    EXPECT_EQ(gaps.autotileArrayLength, 2) << "the unset flags form one more look";
    EXPECT_EQ(gaps.animCorners[1], nullptr);
}

class AutotileTilesTest : public testing::Test {
protected:
    void SetUp() override { Engine::SCALE = 1; }
    std::shared_ptr<Tileset> set =
        std::make_shared<Tileset>(3, -99, "T", 1, 1, 32, 32, std::vector<std::shared_ptr<Tile>>{});
};

TEST_F(AutotileTilesTest, StripsAreBuiltFromQuarters) {
    // With identity each quarter is read from its own place. With swapped the top left reads (1,
    // 1), the top right (0, 1) and so on, so each quarter comes from the diagonally opposite one.
    auto identity = corners(0, 0, 1, 0, 0, 1, 1, 1), swapped = corners(1, 1, 0, 1, 1, 0, 0, 0);
    auto format = std::make_shared<AutotileFormat>("F", 1, 1, 1, table([&](int f) { return f < 128 ? identity : swapped; }));
    Tile tile(5, -1, "", 0, {100, 100}, format, std::nullopt, set);
    ASSERT_EQ(tile.autotiles.size(), 2u);
    // A 2-frame template of one 32 x 32 tile: each quarter of each frame a colour of its own.
    auto image = platform::media::BitmapData::create(64, 32, true, 0);
    // Gives each quarter a distinct opaque value, so a strip pixel tells which frame and quarter
    // it was copied from: frame 1, qx 1, qy 0 gives 64 + 0 + 1 + 1 = 66.
    auto colour = [](int frame, int qx, int qy) { return 0xFF000000u + uint32_t(frame * 64 + qy * 2 + qx + 1); };
    for (int k = 0; k < 2; ++k)
        for (int qy = 0; qy < 2; ++qy)
            for (int qx = 0; qx < 2; ++qx)
                image->fillRect({double(k * 32 + qx * 16), double(qy * 16), 16, 16}, colour(k, qx, qy));
    auto strips = tile.createAutotileAnimations(image, *format);
    ASSERT_EQ(strips.size(), 2u);
    for (int k = 0; k < 2; ++k)
        for (int qy = 0; qy < 2; ++qy)
            for (int qx = 0; qx < 2; ++qx) {
                EXPECT_EQ(strips[0]->getPixel32(k * 32 + qx * 16 + 3, qy * 16 + 3), colour(k, qx, qy)) << "identity";
                EXPECT_EQ(strips[1]->getPixel32(k * 32 + qx * 16 + 3, qy * 16 + 3), colour(k, 1 - qx, 1 - qy));
            }
    // The quarter of point (1, 1) in frame 1 is read from (48, 16).
    EXPECT_EQ(tile.sourceRect(platform::geom::Point(1, 1), 32).x, 48);
    // The call above leaves its result in the static Tile::rect, so these two checks must stay in
    // this order.
    EXPECT_EQ(Tile::rect.y, 16);
}

class TileLayerTest : public AutotileTilesTest {
protected:
    void SetUp() override {
        AutotileTilesTest::SetUp();
        scene.tileWidth = scene.tileHeight = 32;
        Engine::screenWidth = Engine::screenHeight = 320;
        // Returns a new object on each call. Although f % 2 gives only two sets of points, the
        // format therefore holds 256 looks whose numbers equal the flags, and flagsAt needs this
        // to turn a look back into one flag value.
        auto look = [](int f) { return corners(f % 2, 0, 1, 0, 0, 1, 1, 1); };
        std::vector<Corner> looks = table(look);
        format = std::make_shared<AutotileFormat>("F", 1, 1, 1, looks);
        auto_ = std::make_shared<Tile>(1, -1, "", 0, std::vector<int>{0}, format, std::nullopt, set);
        twin = std::make_shared<Tile>(1, -1, "", 0, std::vector<int>{0}, format, std::nullopt, set);
        plain = std::make_shared<Tile>(0, -1, "", 0, std::vector<int>{0}, nullptr, std::nullopt, set);
        set->tiles = {plain, auto_};
    }
    int flagsAt(TileLayer& layer, int row, int col) {
        int look = layer.autotileAt(row, col);
        for (int f = 0; f < 256; ++f)
            if (format->animIndex[static_cast<size_t>(f)] == look) return f;
        return -1;
    }
    Scene scene{4, "S"};
    std::shared_ptr<AutotileFormat> format;
    std::shared_ptr<Tile> auto_, twin, plain;
};

TEST_F(TileLayerTest, NeighbourFlagsPickTheLook) {
    auto layer = TileLayer::create(1, 0, &scene, 5, 5);
    layer->setTileAt(2, 2, auto_);
    EXPECT_EQ(flagsAt(*layer, 2, 2), 255) << "alone: no neighbour joins";
    layer->setTileAt(0, 0, auto_);
    // A set bit stands for a neighbour that does not join. Cell (0, 0) has three neighbours inside
    // the grid, all empty, and 196 = 128 + 64 + 4 has just those three bits set.
    EXPECT_EQ(flagsAt(*layer, 0, 0), 196) << "off-grid neighbours count as joined";

    layer->setTileAt(2, 3, auto_);
    EXPECT_EQ(flagsAt(*layer, 2, 2), 255 - 64) << "the same tile object to the right joins";
    layer->setTileAt(2, 1, twin);
    EXPECT_EQ(flagsAt(*layer, 2, 2), 255 - 64) << "another object with the same id does not";

    layer->setTileAt(2, 3, nullptr);
    EXPECT_EQ(flagsAt(*layer, 2, 2), 255) << "removing an autotile recomputes its neighbours";
    layer->setTileAt(2, 3, auto_);
    layer->setTileAt(1, 2, plain, false);
    EXPECT_EQ(layer->autotileAt(1, 2), 0);
    EXPECT_EQ(flagsAt(*layer, 2, 2), 255 - 64) << "placing without updates changes no neighbour";
}

TEST_F(TileLayerTest, NeighboursOfACellAtTheEndsOfTheIntegersAreOutsideTheLayer) {
    auto layer = TileLayer::create(1, 0, &scene, 3, 3);
    layer->setTileAt(0, 0, auto_);
    const int lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    // One less than the lowest int or one more than the highest would overflow, so the neighbour
    // range must be bounded before it is walked. The pair (-1, -1) differs: its neighbour (0, 0)
    // is a real cell, whose look must still come out as 196.
    for (auto [row, col] : {std::pair{lowest, lowest}, {highest, highest}, {lowest, 0}, {0, highest}, {-1, -1}})
        layer->updateAutotilesNear(row, col);
    EXPECT_EQ(flagsAt(*layer, 0, 0), 196) << "the cell at the corner keeps its look";
}

TEST_F(TileLayerTest, FileLookOutsideTheFormatUsesTheDefault) {
    auto layer = TileLayer::create(1, 0, &scene, 3, 3);
    layer->setTileAt(1, 1, auto_, false);
    layer->setAutotileAt(1, 1, format->autotileArrayLength + 5);
    EXPECT_EQ(layer->autotileAt(1, 1), format->defaultAnimationIndex);
    layer->setAutotileAt(1, 1, 1);
    EXPECT_EQ(layer->autotileAt(1, 1), 1);
}

TEST_F(TileLayerTest, DrawCoversTheVisibleWindowOnly) {
    set->pixels = platform::media::BitmapData::create(32, 32);
    set->tiles = {plain};
    set->setupTilesheet();
    auto layer = TileLayer::create(1, 0, &scene, 10, 10);
    layer->draw(0, 0);
    EXPECT_TRUE(layer->graphics()->empty()) << "a layer that never got a tile is not drawn";
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) layer->setTileAt(r, c, plain, false);
    struct Case { int viewX; int cells; };
    // The view offset goes negative as the view moves right. At -100 three whole 32-pixel columns
    // are off screen, so columns 3 to 9 remain: 7 x 10 = 70 cells. At -5000 the 320-pixel layer is
    // wholly out of view.
    for (const Case& c : {Case{0, 100}, Case{-100, 70}, Case{-5000, 0}}) {
        layer->draw(c.viewX, 0);
        EXPECT_EQ(layer->drawnCells(), c.cells) << c.viewX;
    }
    EXPECT_TRUE(layer->graphics()->empty()) << "a view beyond the layer leaves the graphics cleared";
}

TEST_F(TileLayerTest, SourceCacheKeyDoesNotWrapForLargeTilesetIds) {
    set->ID = 5000;
    set->pixels = platform::media::BitmapData::create(32, 32);
    set->tiles = {plain};
    set->setupTilesheet();
    auto layer = TileLayer::create(1, 0, &scene, 2, 2);
    layer->setTileAt(0, 0, plain, false);
    layer->draw(0, 0);
    // The expected key is computed in 64 bits as well; an int product could wrap and miss the
    // entry that draw stored.
    EXPECT_TRUE(TileLayer::cacheSource.count(std::int64_t(5000) * TileLayer::TILESET_CACHE_MULTIPLIER));
}

}  // namespace
