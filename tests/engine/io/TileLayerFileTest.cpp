/*
 * Checks how a scene decodes the binary tile-layer format into layers of tiles, autotile values
 * and a collision grid. Each test packs records into bytes, and the fixture wraps them in a
 * big-endian reader and hands them to the scene together with in-memory game data. Decoding also
 * fills the scene's list of animated tiles, so the tests inspect both the returned table and the
 * scene. The later tests cover records whose lengths do not match their content, files that end
 * too early, and a tile size of zero.
 */
#include <gtest/gtest.h>

#include "com/brevant/io/BigEndianReader.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/collision/Grid.h"
#include "com/brevant/models/scene/Tile.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "com/brevant/models/scene/Tileset.h"
#include "engine/io/MemoryGameData.h"
#include "runtime/TextError.h"

using namespace com::brevant::models;
using com::brevant::io::BigEndianReader;

namespace {

// Given to the reader purely as a label for error messages; no file is opened under this name.
const std::string FILE_NAME = "assets/data/scene-4.scn";

// Sets up one tileset with two tiles and a grid of 10 by 2 cells, built afresh for each test so
// that animated tiles found in one do not appear in another.
class TileLayerFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tile 0 is solid, tile 1 animated and not solid.
        tileset = std::make_shared<scene::Tileset>(1, 0, "Ground", 2, 1, 32, 32,
                                                   std::vector<std::shared_ptr<scene::Tile>>{});
        // The tileset is created with no tiles and filled afterwards, because a tile needs its
        // tileset as parent. The second argument is 0 for the solid tile and -1 for the one
        // without collision.
        tileset->tiles.push_back(std::make_shared<scene::Tile>(0, 0, "", 0, std::vector<int>{0}, nullptr,
                                                               std::nullopt, tileset));
        tileset->tiles.push_back(std::make_shared<scene::Tile>(1, -1, "", 1, std::vector<int>{100, 100}, nullptr,
                                                               std::nullopt, tileset));
        // Runs name their tileset by resource id, so the key 1 is what the test data refers to.
        data.resources[1] = tileset;
        scene.sceneWidth = 320;  // 10 columns
        scene.sceneHeight = 64;  // 2 rows
        scene.tileWidth = 32;
        scene.tileHeight = 32;
    }

    std::shared_ptr<Scene::TileLayerTable> read(const std::vector<std::uint8_t>& bytes, int count) {
        BigEndianReader reader(bytes, FILE_NAME);
        return scene.readRawLayers(data, reader, count);
    }

    // Returns an empty text when nothing is thrown, so an unexpected success fails the caller's
    // comparison. Exceptions of other types pass through.
    std::string errorOf(const std::vector<std::uint8_t>& bytes, int count) {
        try {
            read(bytes, count);
        } catch (const rt::TextError& e) {
            return e.message();
        }
        return "";
    }

    MemoryGameData data;
    Scene scene{4, "Test"};
    std::shared_ptr<scene::Tileset> tileset;
};

TEST_F(TileLayerFileTest, RunsWrapIntoTheNextRow) {
    // 28 bytes: one length, a record header and two runs. The first run of 12
    // fills row 0 and the first two cells of row 1; the second leaves three empty.
    auto bytes = scnBytes({{7, 2, {{3, 1, 0, 12}, {-1, -1, -1, 3}}}});
    ASSERT_EQ(bytes.size(), 28u);
    auto table = read(bytes, 1);
    ASSERT_EQ(table->size(), 1);
    auto layer = table->get(7);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->zOrder, 2);
    EXPECT_EQ(layer->numCols, 10);
    EXPECT_EQ(layer->numRows, 2);
    for (int col = 0; col < 10; ++col) {
        EXPECT_EQ(layer->getTileAt(0, col), tileset->tiles[0]) << col;
        EXPECT_EQ(layer->autotileAt(0, col), 3);
        // The grid takes column before row, the reverse of getTileAt and autotileAt.
        EXPECT_TRUE(layer->grid->getTile(col, 0));
    }
    for (int col = 0; col < 2; ++col) EXPECT_EQ(layer->getTileAt(1, col), tileset->tiles[0]);
    // Columns 2 to 4 are covered by the empty run and 5 to 9 by no run at all. Both must look the
    // same: no tile, autotile 0 and no collision.
    for (int col = 2; col < 10; ++col) {
        EXPECT_EQ(layer->getTileAt(1, col), nullptr) << col;
        EXPECT_EQ(layer->autotileAt(1, col), 0);
        EXPECT_FALSE(layer->grid->getTile(col, 1));
    }
}

TEST_F(TileLayerFileTest, AutotileFlagsDecodeNegativesAsComplement) {
    struct Case {
        int stored, decoded;
    };
    // Negative values are stored as a bitwise complement: ~(-1) is 0, ~(-256) is 255 and ~(-32768)
    // is 32767. Zero and positive values are taken as they are.
    for (Case c : {Case{-1, 0}, Case{-256, 255}, Case{5, 5}, Case{0, 0}, Case{-32768, 32767}}) {
        auto table = read(scnBytes({{1, 0, {{c.stored, 1, 0, 1}, {c.stored, -1, 0, 1}}}}), 1);
        auto layer = table->get(1);
        EXPECT_EQ(layer->autotileAt(0, 0), c.decoded) << c.stored;
        EXPECT_EQ(layer->autotileAt(0, 1), 0) << "an empty cell keeps 0 whatever its run says";
    }
}

TEST_F(TileLayerFileTest, CellsPastTheLastRowAreIgnored) {
    // The grid has 20 cells, so the first run fills it and its other 29980 are dropped. The second
    // run starts beyond the grid and places nothing.
    auto table = read(scnBytes({{1, 0, {{9, 1, 0, 30000}, {9, 1, 1, 5}}}}), 1);
    auto layer = table->get(1);
    EXPECT_EQ(layer->getTileAt(1, 9), tileset->tiles[0]);
    EXPECT_EQ(layer->autotileAt(1, 9), 9);
    EXPECT_EQ(layer->getTileAt(2, 0), nullptr);
    ASSERT_EQ(scene.animatedTiles->size(), 1u) << "an animated run past the grid is still listed";
    EXPECT_EQ(scene.animatedTiles->front(), tileset->tiles[1]);
}

TEST_F(TileLayerFileTest, EmptyRunsAndZeroCountsMoveTheCursorAsWritten) {
    // The empty run moves the cursor to column 5, and the counts 0 and -3 leave it there. The next
    // tile lands in 5; the unknown tileset and unknown tile use up 6 and 7 as empty cells, so the
    // last run lands in 8.
    auto table = read(scnBytes({{1, 0, {{0, -1, -1, 5}, {0, 1, 0, 0}, {0, 1, 0, -3}, {0, 1, 0, 1},
                                        {0, 7, 0, 1}, {0, 1, 99, 1}, {0, 1, 0, 1}}}}),
                      1);
    auto layer = table->get(1);
    for (int col = 0; col < 5; ++col) EXPECT_EQ(layer->getTileAt(0, col), nullptr);
    EXPECT_EQ(layer->getTileAt(0, 5), tileset->tiles[0]);
    EXPECT_EQ(layer->getTileAt(0, 6), nullptr) << "tileset 7 does not exist";
    EXPECT_EQ(layer->getTileAt(0, 7), nullptr) << "tile 99 does not exist";
    EXPECT_EQ(layer->getTileAt(0, 8), tileset->tiles[0]);
}

TEST_F(TileLayerFileTest, AnimatedTilesAreListedOnceAndAreNotSolid) {
    // The same animated tile occurs in three runs over two layers and must be listed once.
    auto table = read(scnBytes({{1, 0, {{0, 1, 1, 3}}}, {2, 1, {{0, 1, 1, 2}, {0, 1, 1, 1}}}}), 2);
    ASSERT_EQ(scene.animatedTiles->size(), 1u);
    EXPECT_EQ(scene.animatedTiles->front(), tileset->tiles[1]);
    EXPECT_EQ(table->get(1)->getTileAt(0, 0), tileset->tiles[1]);
    EXPECT_FALSE(table->get(1)->grid->getTile(0, 0));
}

TEST_F(TileLayerFileTest, RepeatedLayerIdKeepsBothAndFindsTheFirst) {
    auto table = read(scnBytes({{3, 10, {}}, {3, 20, {}}}), 2);
    // Size counts both records, while a lookup by id stops at the first, so the layer with z-order
    // 20 cannot be reached through get.
    EXPECT_EQ(table->size(), 2);
    EXPECT_EQ(table->get(3)->zOrder, 10);
}

TEST_F(TileLayerFileTest, TheNextRecordStartsAfterTheRunsRead) {
    // A declared length of 20 gives one run (12 bytes of runs would be 1.5 runs); the
    // next record starts right after that run, not at the declared boundary.
    std::vector<std::uint8_t> bytes;
    // Both lengths come first: 20 for the record with one run, then 8 for a record that is just a
    // header.
    putInt(bytes, 20);
    putInt(bytes, 8);
    putInt(bytes, 1);
    putInt(bytes, 0);
    for (int v : {0, 1, 0, 1}) putShort(bytes, v);
    putInt(bytes, 2);
    putInt(bytes, 5);
    auto table = read(bytes, 2);
    ASSERT_TRUE(table->get(2));
    EXPECT_EQ(table->get(2)->zOrder, 5);
}

TEST_F(TileLayerFileTest, BadFilesFailWithTheFileNamed) {
    auto oneRecord = scnBytes({{1, 0, {{0, 1, 0, 1}}}});
    auto promisesMore = oneRecord;
    // Index 3 is the lowest byte of the first length, which was 16. With 40, the 8 header bytes
    // leave 32, enough for four runs.
    promisesMore[3] = 40;  // the length now promises four runs where one is stored
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int count;
        const char* expected;
    };
    // With a count of 2 the record's own id is taken for a second length, which shifts the rest by
    // four bytes and leaves the first run incomplete. The count of 1000000 has a message of its
    // own.
    for (const auto& c : {Case{"truncated", oneRecord, 2, "unexpected end of file"},
                          Case{"cut in a run", std::vector<std::uint8_t>(oneRecord.begin(), oneRecord.end() - 3), 1,
                               "unexpected end of file"},
                          Case{"length beyond the data", promisesMore, 1, "unexpected end of file"},
                          Case{"absurd count", oneRecord, 1000000, "promises 1000000 tile layers"}}) {
        std::string error = errorOf(c.bytes, c.count);
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the file name.
        EXPECT_EQ(error.rfind(FILE_NAME, 0), 0u) << c.name << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(TileLayerFileTest, LengthsBelowTheHeaderGiveRecordsWithoutRuns) {
    // Lengths 4 and -20 promise no runs: each record is its 8-byte header, and the next follows it.
    std::vector<std::uint8_t> bytes;
    // Three lengths, then the id and z-order pairs 1, 3 and 2, 4 and 3, 5. The third length, 16,
    // leaves room for the one run written next, which puts tile 0 in the first two cells.
    for (int v : {4, -20, 16, 1, 3, 2, 4, 3, 5}) putInt(bytes, v);
    for (int v : {0, 1, 0, 2}) putShort(bytes, v);
    auto table = read(bytes, 3);
    ASSERT_EQ(table->size(), 3);
    EXPECT_EQ(table->get(1)->zOrder, 3);
    EXPECT_EQ(table->get(2)->zOrder, 4);
    EXPECT_EQ(table->get(1)->getTileAt(0, 0), nullptr);
    EXPECT_EQ(table->get(3)->zOrder, 5);
    EXPECT_EQ(table->get(3)->getTileAt(0, 1), tileset->tiles[0]);
}

// The layer has no runs, so the error comes from building its grid and not from placing tiles. The
// message is compared whole and, unlike those for bad files, has no file name in front.
TEST_F(TileLayerFileTest, ZeroTileSizeFailsWhenTheGridIsMade) {
    scene.tileWidth = 0;
    EXPECT_EQ(errorOf(scnBytes({{1, 0, {}}}), 1), "Illegal Grid, sizes cannot be 0.");
}

}  // namespace
