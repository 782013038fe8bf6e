/*
 * Checks the readers for backgrounds, sounds and tilesets, and the folder class that reads the
 * resource list and opens files by path. A reader returns a general resource pointer, so the tests
 * cast it to the expected type and treat a null result as the wrong kind. Much of the checking
 * concerns unusual input: missing colour components, gaps and excess in tile ids, unknown resource
 * kinds, and paths that lead out of the folder.
 */
#include <gtest/gtest.h>

#include "com/brevant/io/BackgroundReader.h"
#include "com/brevant/io/GameDataFolder.h"
#include "com/brevant/io/SoundReader.h"
#include "com/brevant/io/TilesetReader.h"
#include "com/brevant/models/Font.h"
#include "com/brevant/models/Sound.h"
#include "com/brevant/models/background/ColorBackground.h"
#include "com/brevant/models/background/GradientBackground.h"
#include "com/brevant/models/background/ScrollingBackground.h"
#include "com/brevant/models/scene/Tile.h"
#include "com/brevant/models/scene/Tileset.h"
#include "engine/io/MemoryGameData.h"
#include "runtime/TextError.h"

using namespace com::brevant;
using namespace com::brevant::models::background;

namespace {

TEST(BackgroundReaderTest, ColourGradientImageAndScrolling) {
    io::BackgroundReader reader;
    // The cast gives null if the reader returns another kind of background.
    auto colour = [&](const char* r, const char* g, const char* b) {
        return std::dynamic_pointer_cast<ColorBackground>(reader.read(
            0, 0, "color-bg", "", xmlRoot(std::string("<c red=\"") + r + "\" green=\"" + g + "\" blue=\"" + b + "\"/>")));
    };
    // Colours are packed as alpha, red, green, blue with full alpha, so 255, 0, 0 becomes
    // FFFF0000. The casts compare the bit patterns as unsigned numbers.
    EXPECT_EQ(static_cast<std::uint32_t>(colour("255", "0", "0")->bgColor), 0xFFFF0000u);
    EXPECT_FALSE(colour("255", "0", "0")->transparent);
    // A single -1, here in green, makes the whole colour transparent although red and blue have
    // values.
    auto none = colour("9", "-1", "9");
    EXPECT_EQ(static_cast<std::uint32_t>(none->bgColor), static_cast<std::uint32_t>(ColorBackground::TRANSPARENT));
    EXPECT_TRUE(none->transparent) << "a missing component draws nothing, not near-white";
    // The first colour has a missing component, and the gradient must still be created. The
    // second, 0, 0, 255, is checked as the bottom colour.
    auto gradient = std::dynamic_pointer_cast<GradientBackground>(reader.read(
        0, 0, "grad-bg", "", xmlRoot("<g r1=\"-1\" g1=\"0\" b1=\"0\" r2=\"0\" g2=\"0\" b2=\"255\"/>")));
    ASSERT_TRUE(gradient);
    EXPECT_EQ(static_cast<std::uint32_t>(gradient->bottomColor), 0xFF0000FFu);
    // Varies the vertical speed and frame count; dx stays 0, so dy alone decides whether the
    // background scrolls.
    auto image = [&](const char* dy, const char* frames) {
        return reader.read(2, 1, "background", "B",
                           xmlRoot(std::string("<b dx=\"0\" dy=\"") + dy + "\" xpf=\"1\" ypf=\"1\" numframes=\"" + frames +
                                   "\" durations=\"10,15\" repeats=\"true\"/>"));
    };
    EXPECT_TRUE(std::dynamic_pointer_cast<ScrollingBackground>(image("0.5", "2")));
    auto still = std::dynamic_pointer_cast<ImageBackground>(image("0", "2"));
    ASSERT_TRUE(still);
    // The cast to ImageBackground would also succeed for a derived type, so this second cast is
    // needed to rule out a scrolling background.
    EXPECT_FALSE(std::dynamic_pointer_cast<ScrollingBackground>(still));
    EXPECT_EQ(still->durations, (std::vector<int>{10, 15})) << "background durations are not rounded";
    // With no frames the durations text "10,15" is ignored.
    EXPECT_TRUE(std::dynamic_pointer_cast<ImageBackground>(image("0", "0"))->durations.empty());
}

TEST(SoundReaderTest, AlwaysOggAndKeepsItsAtlas) {
    io::SoundReader reader;
    EXPECT_TRUE(reader.accepts("music"));
    EXPECT_FALSE(reader.accepts("Sound"));
    auto sound = std::dynamic_pointer_cast<models::Sound>(reader.read(
        5, 3, "sound", "Click", xmlRoot("<s stream=\"false\" loop=\"true\" pan=\"0\" volume=\"0.5\" type=\"MP3\"/>")));
    ASSERT_TRUE(sound);
    // The type attribute says MP3, yet the extension is ogg: the attribute does not decide it.
    EXPECT_EQ(sound->ext, "ogg");
    EXPECT_EQ(sound->atlasID, 3);
    EXPECT_TRUE(sound->looping);
}

TEST(TilesetReaderTest, TilesByIdWithGapsAndOutOfRangeIds) {
    io::TilesetReader reader;
    // Skipped tiles are reported on standard output, so the capture has to start before the read
    // and end straight after it.
    testing::internal::CaptureStdout();
    auto tileset = std::dynamic_pointer_cast<models::scene::Tileset>(reader.read(
        1, 0, "tileset", "T",
        xmlRoot("<t across=\"2\" down=\"2\" tw=\"32\" th=\"32\">"
                "<tile id=\"2\" collision=\"0\" data=\"m\" frames=\"1\" durations=\"125,9\" autotileMerge=\"4,5\"/>"
                "<tile id=\"-1\" collision=\"0\" data=\"\" frames=\"0\" durations=\"0\"/>"
                "<tile id=\"70000\" collision=\"0\" data=\"\" frames=\"0\" durations=\"0\"/>"
                "<tile id=\"0\" collision=\"-1\" data=\"\" frames=\"0\" durations=\"\"/></t>")));
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(tileset);
    // The list reaches up to the highest accepted id, not to across times down: ids 0 and 2 give
    // three slots, with slot 1 null.
    ASSERT_EQ(tileset->tiles.size(), 3u);
    EXPECT_FALSE(tileset->tiles[1]);
    auto tile = tileset->tiles[2];
    // Tile durations are rounded down to a multiple of 10, so 125 becomes 120 and 9 becomes 0.
    EXPECT_EQ(tile->durations, (std::vector<int>{120, 0}));
    EXPECT_TRUE(tile->isAnimated());
    EXPECT_FALSE(tile->autotileFormat);
    // The parent link is weak, so a tile does not keep its tileset alive.
    EXPECT_EQ(tile->parent.lock(), tileset);
    // An empty durations text yields one zero entry rather than an empty list.
    EXPECT_EQ(tileset->tiles[0]->durations, std::vector<int>{0});
    EXPECT_NE(out.find("skipped tile 70000"), std::string::npos);
    EXPECT_NE(out.find("skipped tile -1"), std::string::npos) << "negative ids trace like ids above the range";
}

TEST(ResourceListTest, ReadersByKindAndUnknownKinds) {
    auto resources = io::GameDataFolder::readResourceList(xmlRoot(
        "<resources><font id=\"1\" name=\"F\"/><thing id=\"2\" name=\"T\"/><font id=\"3\" name=\"G\" atlasID=\"4\"/>"
        "<font id=\"1\" name=\"Later\"/></resources>"));
    // Four elements share three ids; the second font with id 1 replaces the first.
    EXPECT_EQ(resources.size(), 3u);
    EXPECT_EQ(resources.at(1)->name, "Later");
    EXPECT_FALSE(resources.at(2)) << "a kind no reader accepts leaves a null entry";
    EXPECT_EQ(resources.at(3)->atlasID, 4);
    EXPECT_TRUE(std::dynamic_pointer_cast<models::Font>(resources.at(3)));
    try {
        io::GameDataFolder::readResourceList(xmlRoot("<resources><font id=\"1\"/></resources>"));
        FAIL();
    } catch (const rt::TextError& e) {
        EXPECT_EQ(e.message(), "font is missing attribute name");
    }
}

TEST(GameDataFolderTest, PathsStayInsideTheFolder) {
    // WG_SOURCE_DIR has to be a string literal macro, because it is joined to the path by literal
    // concatenation.
    io::GameDataFolder folder(WG_SOURCE_DIR "/tests/fixtures/engine-demo");
    // Covers an absolute path, a leading parent step, parent steps after a valid folder, and a
    // path that resolves to the folder itself. These throw, while a missing file inside the folder
    // gives an empty result.
    for (const char* path : {"/etc/passwd", "../CMakeLists.txt", "assets/../../CMakeLists.txt", "assets/.."})
        EXPECT_THROW(folder.readText(path), rt::TextError) << path;
    EXPECT_TRUE(folder.readText("assets/data/game.xml"));
    EXPECT_FALSE(folder.readText("assets/data/none.xml"));
}

}  // namespace
