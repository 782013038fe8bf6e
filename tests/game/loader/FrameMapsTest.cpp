#include "FrontEndFixture.h"

#include <fstream>
#include <random>

#include "platform/media/BitmapData.h"
#include "runtime/StringMap.h"
#include "scripts/TextLines.h"
#include "scripts/loader/FrameSheets.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using platform::media::BitmapData;

class FrameMapsTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        smallFrameData();
    }

    // Loads up to the menu; what was traced on the way.
    std::string loadToMenu() {
        ::testing::internal::CaptureStdout();
        start();
        tap(SPACE);
        bool menu = runUntilScene(14, 200);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(menu);
        return out;
    }

};

// One master entry per step with a pause between them, then the rest in one
// call, then the menu; every cell lands under its key.
TEST_F(FrameMapsTest, LoadsEveryMapAndGoesOnToTheMenu) {
    start();
    auto l = loader();
    ASSERT_TRUE(l);
    tap(SPACE);
    EXPECT_TRUE(l->_WAIT);
    EXPECT_TRUE(l->_CONTROLLERDONE);
    std::vector<int> entryFrames;
    int extraFrame = -1;
    for (int f = 0; f < 120 && extraFrame < 0; ++f) {
        double before = l->_NUMLOADING;
        frames(1);
        if (l->_NUMLOADING != before) entryFrames.push_back(f);
        if (map(gameattr::MAP_GrindAnim) && map(gameattr::MAP_GrindAnim)->size() > 0) extraFrame = f;
    }
    ASSERT_EQ(entryFrames.size(), 2u);
    // At least 150 ms (about ten frames of 15.4 ms) between entries and before the rest.
    EXPECT_GE(entryFrames[1] - entryFrames[0], 9);
    EXPECT_GE(extraFrame - entryFrames[1], 9);
    EXPECT_EQ(l->_NUMLOADING, 2);
    EXPECT_FALSE(l->_BIGLOADING);

    EXPECT_EQ(frame(gameattr::MAP_ALLAnim, "rowBdir5"), marker(1, 1, 5));
    EXPECT_EQ(frame(gameattr::MAP_ALLAnim, "rowCdir31"), marker(2, 0, 31));
    EXPECT_EQ(frame(gameattr::MAP_ALLAnim_SWITCH, "rowBdir5"), marker(3, 1, 5));
    EXPECT_EQ(frame(gameattr::MAP_ALLAnim_SWITCH, "rowCdir0"), marker(4, 0, 0));
    // A row in both lists: the switch map keeps the later sheet's frame, the regular map its own.
    EXPECT_EQ(frame(gameattr::MAP_ALLAnim_SWITCH, "rowAdir7"), marker(5, 0, 7));
    EXPECT_EQ(frame(gameattr::MAP_ALLAnim, "rowAdir7"), marker(1, 0, 7));
    EXPECT_EQ(frame(gameattr::MAP_GrindAnim, "grind_none_a_bdir0"), marker(6, 0, 0));
    EXPECT_EQ(frame(gameattr::MAP_GrindAnim, "grind_none_c_edir0"), marker(6, 1, 2));
    EXPECT_EQ(map(gameattr::MAP_GrindAnim)->size(), 6);
    EXPECT_EQ(frame(gameattr::MAP_BoardAnim, "flip3_a6_dir31"), marker(8, 6, 3));
    EXPECT_EQ(frame(gameattr::MAP_BoardAnim, "flip19_a0_dir0"), marker(7, 0, 19));
    EXPECT_EQ(map(gameattr::MAP_BoardAnim)->size(), 32 * 140);
    EXPECT_EQ(frame(gameattr::MAP_ALLAnim, "bailrowdir7"), marker(9, 0, 7));
    EXPECT_FALSE(map(gameattr::MAP_ALLAnim)->exists("bailrowdir8"));
    // The empty last line of the bail list: keys made of "dir" alone, cut from outside the sheet.
    ASSERT_TRUE(map(gameattr::MAP_ALLAnim)->exists("dir0"));
    EXPECT_EQ(map(gameattr::MAP_ALLAnim)->get("dir0").objectAs<BitmapData>()->width(), 1);
    EXPECT_EQ(map(gameattr::MAP_ALLAnim)->size(), 3 * 32 + 2 * 8);
    // Frames are 75 x 75 copies of their cell.
    EXPECT_EQ(map(gameattr::MAP_ALLAnim)->get("rowAdir0").objectAs<BitmapData>()->width(), 75);

    EXPECT_TRUE(runUntilScene(14, 100));
    EXPECT_EQ(map(gameattr::MAP_ALLAnim)->size(), 3 * 32 + 2 * 8);
}

// A missing row list or sheet names its file and the loading goes on.
TEST_F(FrameMapsTest, MissingAndShortFilesAreTracedAndSkipped) {
    writeData("animtext/master.txt", "animtext/t1.txt\nanimtext/gone.txt");
    writeSheet(dataPath("anim/r1.png"), 32, 1, 75, 1);  // one row short of its list
    std::filesystem::remove(dataPath("anim/s1.png"));
    writeData("animtext/anim_bail.txt", "bailrow");
    std::string out = loadToMenu();
    EXPECT_NE(out.find("File does not exist at: "), std::string::npos) << out;
    EXPECT_NE(out.find("assets/data/animtext/gone.txt"), std::string::npos) << out;
    EXPECT_NE(out.find("anim/s1.png"), std::string::npos);
    EXPECT_NE(out.find("anim/r1.png is 2400x75 pixels"), std::string::npos) << out;
    // The missing list still gives one row, named "", from the second sheets.
    EXPECT_EQ(frame(gameattr::MAP_ALLAnim, "dir3"), marker(2, 0, 3));
    EXPECT_EQ(frame(gameattr::MAP_ALLAnim, "rowAdir3"), marker(1, 0, 3));
    EXPECT_EQ(map(gameattr::MAP_ALLAnim)->get("rowBdir3").objectAs<BitmapData>()->width(), 1);
}

// A sheet damaged part way is read a row of cells at a time: its error names
// the file, and every frame is cut from the stand-in, the rows before the damage too.
TEST_F(FrameMapsTest, ASheetDamagedPartWayGivesNoneOfItsFrames) {
    auto sheet = BitmapData::create(32 * 75, 2 * 75);
    std::mt19937 rng(5);
    for (int y = 0; y < sheet->height(); ++y)
        for (int x = 0; x < sheet->width(); ++x) sheet->setPixel32(x, y, rng() | 0xFF000000u);
    auto bytes = sheet->encodePng();
    // Noise does not compress: the first row of cells is whole, the second cut.
    bytes.resize(bytes.size() * 3 / 4);
    std::ofstream(dataPath("anim/r1.png"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::string out = loadToMenu();
    EXPECT_NE(out.find("anim/r1.png: cannot read PNG"), std::string::npos) << out;
    // As from a missing sheet: the first cell is the stand-in's white, the rest 1x1.
    EXPECT_EQ(frame(gameattr::MAP_ALLAnim, "rowAdir0", 40, 40), 0xFFFFFFFFu);
    for (const char* key : {"rowAdir5", "rowBdir31"})
        EXPECT_EQ(map(gameattr::MAP_ALLAnim)->get(key).objectAs<BitmapData>()->width(), 1) << key;
    EXPECT_EQ(frame(gameattr::MAP_ALLAnim_SWITCH, "rowBdir5"), marker(3, 1, 5));
}

// Two grind lists of a few kilobytes once asked for a frame per pair of lines,
// hundreds of megabytes of empty frames: only the cells a sheet can hold are cut.
TEST(FrameListBoundsTest, LongListsCutOnlyWhatASheetCanHold) {
    std::string rowLines, columnLines;
    for (int i = 0; i < 600; ++i) {
        rowLines += "r" + std::to_string(i) + "\r";
        columnLines += "c" + std::to_string(i) + "\r";
    }
    auto rows = scripts::TextLines::list(rowLines);
    auto columns = scripts::TextLines::list(columnLines);
    auto sheet = BitmapData::create(2 * scripts::FrameSheets::SKATER_CELL, scripts::FrameSheets::SKATER_CELL);
    auto frames = rt::StringMap::make();
    ::testing::internal::CaptureStdout();
    scripts::FrameSheets::cutGrind(*frames, sheet, rows, columns, "anim/grind.png");
    scripts::FrameSheets::cutRows(*frames, sheet, rows, scripts::FrameSheets::SKATER_COLUMNS, "anim/rows.png");
    std::string out = ::testing::internal::GetCapturedStdout();
    const int most = 16384 / scripts::FrameSheets::SKATER_CELL;
    EXPECT_EQ(frames->size(), most * most + most * scripts::FrameSheets::SKATER_COLUMNS);
    EXPECT_NE(out.find("anim/grind.png: its frame list names 601 rows, a sheet holds at most 218"), std::string::npos)
        << out;
    EXPECT_NE(out.find("anim/rows.png: its frame list names 601 rows"), std::string::npos) << out;
    EXPECT_TRUE(frames->exists("grind_none_r0c" + std::to_string(most - 1) + "dir0"));
    EXPECT_FALSE(frames->exists("grind_none_r0c" + std::to_string(most) + "dir0"));
}

}  // namespace
