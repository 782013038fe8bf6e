/*
 * Checks the geometry of tile sheets and the frame timing of animated tiles against worked pixel
 * positions and step counts. A set is built in memory, tiles are put into its slots by id, and the
 * tests then ask it for padded pixels, source rectangles or a tilesheet. Timing tests drive a tile
 * directly with elapsed times and watch its current frame and its update flag. Scale and pause are
 * engine-wide statics that these results depend on, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"

#include "com/brevant/Engine.h"
#include "com/brevant/models/scene/Tile.h"
#include "com/brevant/models/scene/Tileset.h"
#include "platform/display/Tilesheet.h"
#include "platform/media/BitmapData.h"

using com::brevant::Engine;
using com::brevant::models::scene::Tile;
using com::brevant::models::scene::Tileset;

namespace {

class TilesetTest : public testing::Test {
protected:
    void SetUp() override { Engine::SCALE = 1; Engine::paused = false; }
    void TearDown() override { Engine::SCALE = 1; Engine::paused = false; }

    static std::shared_ptr<Tileset> tileset(int across, int tw, int th) {
        // The fixed 2 is the number of rows, so three tiles across at 16 x 16 match the 48 x 32
        // images used below.
        return std::make_shared<Tileset>(7, -99, "T", across, 2, tw, th, std::vector<std::shared_ptr<Tile>>{});
    }
    static std::shared_ptr<Tile> addTile(const std::shared_ptr<Tileset>& set, int id, int frameIndex,
                                         std::vector<int> durations = {0}) {
        auto tile = std::make_shared<Tile>(id, -1, "", frameIndex, std::move(durations), nullptr, std::nullopt, set);
        // Slots are indexed by id, so a gap in the ids leaves null entries: adding 0, 2 and 5
        // leaves 1, 3 and 4 empty.
        if (set->tiles.size() <= static_cast<size_t>(id)) set->tiles.resize(static_cast<size_t>(id) + 1);
        set->tiles[static_cast<size_t>(id)] = tile;
        return tile;
    }
};

TEST_F(TilesetTest, PaddedSheetCopiesEachTileEdgeIntoItsBorder) {
    auto set = tileset(3, 16, 16);
    // Each tile a colour of its own, its top-left pixel marked, so the border copies show.
    auto image = platform::media::BitmapData::create(48, 32, true, 0);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            // Tile n, counted from 1 along the rows, gets n * 0x101010, so the tile at row 1,
            // column 2 is the sixth, 0xFF606060.
            image->fillRect({double(col * 16), double(row * 16), 16, 16}, 0xFF000000u + (row * 3 + col + 1) * 0x101010u);
            image->setPixel32(col * 16, row * 16, 0xFFFF0000u);
        }
    auto padded = set->convertPixels(*image);
    ASSERT_TRUE(padded);
    // A one-pixel border on both sides makes each cell 18 wide and high: 3 * 18 = 54 and 2 * 18 =
    // 36.
    EXPECT_EQ(padded->width(), 54);
    EXPECT_EQ(padded->height(), 36);
    // Tile (row 1, column 2) sits at (37, 19) inside its 18 x 18 cell.
    EXPECT_EQ(padded->getPixel32(37, 19), 0xFFFF0000u);
    EXPECT_EQ(padded->getPixel32(36, 19), 0xFFFF0000u) << "left border repeats the edge";
    EXPECT_EQ(padded->getPixel32(37, 18), 0xFFFF0000u) << "top border repeats the edge";
    // The cell starts at x = 36, so the tile covers 37 to 52 and 53 is its border; y = 25 keeps
    // clear of the marked pixel.
    EXPECT_EQ(padded->getPixel32(53, 25), 0xFF000000u + 6 * 0x101010u) << "right border";
    EXPECT_EQ(padded->getPixel32(40, 35), 0xFF000000u + 6 * 0x101010u) << "bottom border";
    EXPECT_EQ(padded->getPixel32(36, 18), 0u) << "corners stay transparent";
}

TEST_F(TilesetTest, SheetRectanglesFollowTheScale) {
    struct Case { double scale; double x, y, size; };
    for (const Case& c : {Case{1, 37, 19, 16}, Case{2, 69, 35, 32}}) {
        Engine::SCALE = c.scale;
        auto set = tileset(4, 16, 16);
        // Frame 6 with four across is column 2, row 1. The tile size scales but the border does
        // not: x is 2 * 18 + 1 = 37 at scale 1 and 2 * 34 + 1 = 69 at scale 2.
        addTile(set, 3, 6);
        auto r = set->getImageSourceForTile(3, 16, 16);
        EXPECT_EQ(r.x, c.x) << c.scale;
        EXPECT_EQ(r.y, c.y) << c.scale;
        EXPECT_EQ(r.width, c.size);
        EXPECT_EQ(r.height, c.size);
        auto none = set->getImageSourceForTile(42, 16, 16);
        EXPECT_EQ(none.x, 0);
        EXPECT_EQ(none.width, c.size) << "an id without a tile gives the corner rectangle";
    }
    // Frame indices and sizes by name at their largest give a far rectangle, not a wrapped one.
    auto set = tileset(1, 16, 16);
    // With one tile across, the frame index is also the row. No 32-bit integer reaches 1e10, so
    // the bound below fails if the product wraps.
    addTile(set, 5, 1073741823);
    EXPECT_GT(set->getImageSourceForTile(5, 32, 32).y, 1e10);
}

TEST_F(TilesetTest, SheetIndicesSkipEmptySlotsAndZeroTileSizeIsGuarded) {
    auto set = tileset(3, 16, 16);
    for (int id : {0, 2, 5}) addTile(set, id, id);
    set->pixels = platform::media::BitmapData::create(48, 32);
    set->setupTilesheet();
    ASSERT_TRUE(set->tilesheet);
    EXPECT_EQ(set->tilesheet->numTiles(), 3);
    // The map turns a tile id into its position among the tiles that exist, so ids 0, 2 and 5
    // become 0, 1 and 2.
    EXPECT_EQ(set->sheetMap->get(0).toInt(), 0);
    EXPECT_EQ(set->sheetMap->get(2).toInt(), 1);
    EXPECT_EQ(set->sheetMap->get(5).toInt(), 2);

    auto flat = tileset(3, 0, 16);
    addTile(flat, 0, 0);
    flat->pixels = platform::media::BitmapData::create(48, 32);
    flat->setupTilesheet();
    EXPECT_FALSE(flat->tilesheet) << "a tile size of 0 draws nothing instead of dividing by it";
}

TEST_F(TilesetTest, AnimatedTileFrameTiming) {
    auto set = tileset(2, 16, 16);
    auto tile = addTile(set, 1, 1, {30, 20});
    // Steps (1-based) after which the frame changed, and the frame shown then.
    std::vector<std::pair<int, int>> changes;
    for (int step = 1; step <= 14; ++step) {
        // Cleared before each step, so a true flag afterwards can only come from this update.
        tile->updateSource = false;
        tile->update(10);
        if (tile->updateSource) changes.push_back({step, tile->currFrame});
    }
    // Exactly 30 elapsed at step 3 does not yet change the frame; 40 at step 4 does. The extra 10
    // counts towards the next frame, so the later gaps are 2 and 3 steps, matching 20 and 30.
    std::vector<std::pair<int, int>> expected = {{4, 1}, {6, 0}, {9, 1}, {11, 0}, {14, 1}};
    EXPECT_EQ(changes, expected);

    // A single frame has nothing to advance to: 500 elapsed is five times its duration, yet the
    // time stays at 0.
    auto still = addTile(set, 2, 2, {100});
    for (int i = 0; i < 50; ++i) still->update(10);
    EXPECT_EQ(still->currFrame, 0);
    EXPECT_EQ(still->currTime, 0);

    // Elapsed times come by name too: the largest ones clamp instead of wrapping.
    auto busy = addTile(set, 3, 3, {30, 20});
    busy->update(2147483647);
    busy->update(2147483647);
    EXPECT_GT(busy->currTime, 0);

    // A frame written by name outside the strip, the largest integers too, starts it again.
    rt::registerClass<Tile>();
    for (int written : {2147483647, 2, -1, -2147483647 - 1}) {
        SCOPED_TRACE(written);
        auto moved = addTile(set, 4, 4, {30, 20});
        rt::setField(moved, "currFrame", written);
        // 40 is past the first duration of 30, so a tile on frame 0 would move to 1; ending on 0
        // shows that the strip was restarted instead.
        moved->update(40);
        EXPECT_EQ(moved->currFrame, 0);
        EXPECT_TRUE(moved->updateSource);
        const auto source = moved->getSource(16, 16);
        EXPECT_EQ(source.x, 0);
    }

    Engine::paused = true;
    int before = tile->currTime;
    tile->update(10);
    EXPECT_EQ(tile->currTime, before) << "paused tiles do not advance";
}

TEST_F(TilesetTest, TileStripGetsOneRectanglePerFrame) {
    auto set = tileset(2, 16, 16);
    auto tile = addTile(set, 1, 1, {30, 20, 10});
    tile->loadAnimationPixels(platform::media::BitmapData::create(48, 16));
    ASSERT_TRUE(tile->data);
    EXPECT_EQ(tile->data->numTiles(), 3);
    // Strip frames lie side by side without a border, so frame 2 starts at 2 * 16 = 32.
    EXPECT_EQ(tile->data->getTileRect(2).x, 32);
    tile->unloadGraphics();
    EXPECT_FALSE(tile->data);
    EXPECT_FALSE(tile->pixels);
}

}  // namespace
