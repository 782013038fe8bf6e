#include "FrontEndFixture.h"

#include "platform/media/BitmapData.h"
#include "runtime/StringMap.h"

namespace {

using platform::media::BitmapData;

// A sheet of w x h cells of `cell` pixels whose top-left pixel tells the
// sheet (tag), the row and the column apart.
void writeSheet(const std::string& path, int columns, int rows, int cell, uint32_t tag) {
    auto im = BitmapData::create(columns * cell, rows * cell, true, 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) im->setPixel32(c * cell, r * cell, 0xFF000000u | tag << 16 | r << 8 | c);
    auto bytes = im->encodePng();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class FrameMapsTest : public FrontEndFixture {
protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        writeData("animtext/master.txt", "animtext/t1.txt\nanimtext/t2.txt");
        writeData("animtext/t1.txt", "rowA\nrowB");
        writeData("animtext/t2.txt", "rowC");
        writeData("animtext/img_reg.txt", "anim/r1.png\nanim/r2.png");
        writeData("animtext/img_swi.txt", "anim/s1.png\nanim/s2.png");
        writeSheet(dataPath("anim/r1.png"), 32, 2, 75, 1);
        writeSheet(dataPath("anim/r2.png"), 32, 1, 75, 2);
        writeSheet(dataPath("anim/s1.png"), 32, 2, 75, 3);
        writeSheet(dataPath("anim/s2.png"), 32, 1, 75, 4);
        writeData("animtext/anim_nolland.txt", "rowA");
        writeSheet(dataPath("anim/anim_nolland.png"), 32, 1, 75, 5);
        writeData("animtext/anim_grind_all.txt", "a_\nc_");
        writeData("animtext/anim_grind1.txt", "b\nd\ne");
        writeSheet(dataPath("anim/allgrind2.png"), 3, 2, 75, 6);
        std::string boards;
        for (int b = 0; b < 32; ++b) {
            if (b) boards += '\n';
            boards += b == 31 ? "last" : "b";
        }
        writeData("animtext/anim_board.txt", boards);
        writeSheet(dataPath("board/b.png"), 20, 7, 50, 7);
        writeSheet(dataPath("board/last.png"), 20, 7, 50, 8);
        // A list ending in a line break has one more, empty, row.
        writeData("animtext/anim_bail.txt", "bailrow\n");
        writeSheet(dataPath("anim/bail_all.png"), 8, 1, 75, 9);
    }

    static rt::Ref<rt::StringMap> map(const char* name) { return Script::getGameAttribute(name).stringMap(); }
    // The marker pixel of the frame under key, or 0 when the key is missing.
    static uint32_t frame(const char* mapName, const std::string& key) {
        auto m = map(mapName);
        auto im = m ? m->get(key).objectAs<BitmapData>() : nullptr;
        return im ? im->getPixel32(0, 0) : 0;
    }
    static uint32_t marker(uint32_t tag, int r, int c) { return 0xFF000000u | tag << 16 | r << 8 | c; }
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
        if (map("MAP_GrindAnim") && map("MAP_GrindAnim")->size() > 0) extraFrame = f;
    }
    ASSERT_EQ(entryFrames.size(), 2u);
    // At least 150 ms (about ten frames of 15.4 ms) between entries and before the rest.
    EXPECT_GE(entryFrames[1] - entryFrames[0], 9);
    EXPECT_GE(extraFrame - entryFrames[1], 9);
    EXPECT_EQ(l->_NUMLOADING, 2);
    EXPECT_FALSE(l->_BIGLOADING);

    EXPECT_EQ(frame("MAP_ALLAnim", "rowBdir5"), marker(1, 1, 5));
    EXPECT_EQ(frame("MAP_ALLAnim", "rowCdir31"), marker(2, 0, 31));
    EXPECT_EQ(frame("MAP_ALLAnim_SWITCH", "rowBdir5"), marker(3, 1, 5));
    EXPECT_EQ(frame("MAP_ALLAnim_SWITCH", "rowCdir0"), marker(4, 0, 0));
    // A row in both lists: the switch map keeps the later sheet's frame, the regular map its own.
    EXPECT_EQ(frame("MAP_ALLAnim_SWITCH", "rowAdir7"), marker(5, 0, 7));
    EXPECT_EQ(frame("MAP_ALLAnim", "rowAdir7"), marker(1, 0, 7));
    EXPECT_EQ(frame("MAP_GrindAnim", "grind_none_a_bdir0"), marker(6, 0, 0));
    EXPECT_EQ(frame("MAP_GrindAnim", "grind_none_c_edir0"), marker(6, 1, 2));
    EXPECT_EQ(map("MAP_GrindAnim")->size(), 6);
    EXPECT_EQ(frame("MAP_BoardAnim", "flip3_a6_dir31"), marker(8, 6, 3));
    EXPECT_EQ(frame("MAP_BoardAnim", "flip19_a0_dir0"), marker(7, 0, 19));
    EXPECT_EQ(map("MAP_BoardAnim")->size(), 32 * 140);
    EXPECT_EQ(frame("MAP_ALLAnim", "bailrowdir7"), marker(9, 0, 7));
    EXPECT_FALSE(map("MAP_ALLAnim")->exists("bailrowdir8"));
    // The empty last line of the bail list: keys made of "dir" alone, cut from outside the sheet.
    ASSERT_TRUE(map("MAP_ALLAnim")->exists("dir0"));
    EXPECT_EQ(map("MAP_ALLAnim")->get("dir0").objectAs<BitmapData>()->width(), 1);
    EXPECT_EQ(map("MAP_ALLAnim")->size(), 3 * 32 + 2 * 8);
    // Frames are 75 x 75 copies of their cell.
    EXPECT_EQ(map("MAP_ALLAnim")->get("rowAdir0").objectAs<BitmapData>()->width(), 75);

    EXPECT_TRUE(runUntilScene(14, 100));
    EXPECT_EQ(map("MAP_ALLAnim")->size(), 3 * 32 + 2 * 8);
}

// A missing row list or sheet names its file and the loading goes on.
TEST_F(FrameMapsTest, MissingAndShortFilesAreTracedAndSkipped) {
    writeData("animtext/master.txt", "animtext/t1.txt\nanimtext/gone.txt");
    writeSheet(dataPath("anim/r1.png"), 32, 1, 75, 1);  // one row short of its list
    std::filesystem::remove(dataPath("anim/s1.png"));
    writeData("animtext/anim_bail.txt", "bailrow");
    ::testing::internal::CaptureStdout();
    start();
    tap(SPACE);
    bool menu = runUntilScene(14, 200);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(menu);
    EXPECT_NE(out.find("File does not exist at: "), std::string::npos) << out;
    EXPECT_NE(out.find("assets/data/animtext/gone.txt"), std::string::npos) << out;
    EXPECT_NE(out.find("anim/s1.png"), std::string::npos);
    EXPECT_NE(out.find("anim/r1.png is 2400x75 pixels"), std::string::npos) << out;
    // The missing list still gives one row, named "", from the second sheets.
    EXPECT_EQ(frame("MAP_ALLAnim", "dir3"), marker(2, 0, 3));
    EXPECT_EQ(frame("MAP_ALLAnim", "rowAdir3"), marker(1, 0, 3));
    EXPECT_EQ(map("MAP_ALLAnim")->get("rowBdir3").objectAs<BitmapData>()->width(), 1);
}

}  // namespace
