/*
 * Checks how run-length map tables become cell lists and how the map select's play event loads
 * them. The first test calls MapTable::expand directly on lists of lines. The MapLoadTest cases
 * write a small map into a temporary working directory, fire the play event and read the results
 * back from the game attributes, the task list and the captured output. The last test reads the
 * sample data through MapTable::read. Working directory, engine and game attributes are shared by
 * the whole process, so set-up and tear-down have to bracket each case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "com/brevant/behavior/Script.h"
#include "com/brevant/behavior/TimedTask.h"
#include "engine/actors/ActorFixture.h"
#include "platform/system/FileSystem.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "scripts/GameClasses.h"
#include "scripts/scoring/Design_113_113_DemoLevel.h"
#include "scripts/scoring/MapTable.h"
#include "TestTempDir.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using com::brevant::behavior::Script;
using platform::system::FileSystem;
using scripts::MapTable;

std::vector<std::string> mapLines(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

// Expanding one table: the runs must cover exactly the map's cells, with
// whole-number values and counts, line for line.
TEST(MapTableTest, RunsExpandOnlyWhenTheyCoverTheMapExactly) {
    // The same list is passed to every call below, so each result also shows that expand drops
    // what an earlier call left in it.
    std::vector<std::string> out;
    EXPECT_EQ(MapTable::expand(mapLines({"0", "12", "0", ""}), mapLines({"150", "3", "5847", ""}), 6000, "v", "c", out), "");
    // 150 + 3 + 5847 = 6000, so cells 150 to 152 hold 12 and the rest 0. The empty last line, as a
    // final line end leaves it, is not counted as a run in either list.
    ASSERT_EQ(out.size(), 6000u);
    EXPECT_EQ(out[149], "0");
    EXPECT_EQ(out[150], "12");
    EXPECT_EQ(out[152], "12");
    EXPECT_EQ(out[153], "0");
    // A run of 0 cells adds nothing; negative values are levels and rail ids.
    EXPECT_EQ(MapTable::expand(mapLines({"-1", "7", "3"}), mapLines({"4", "0", "2"}), 6, "v", "c", out), "");
    EXPECT_EQ(out, std::vector<std::string>({"-1", "-1", "-1", "-1", "3", "3"}));
    // A count is the number its text starts with, cut to a whole number; none,
    // or one below 1, adds nothing.
    EXPECT_EQ(MapTable::expand(mapLines({"1", "2", "3", "4", "5", "6"}), mapLines({"3x", "2.9", " 1", "-1", "", "x1"}), 6, "v",
                               "c", out),
              "");
    // The counts read as 3, 2, 1, 0, 0 and 0, which makes 6 cells; the values 4, 5 and 6 never
    // appear.
    EXPECT_EQ(out, std::vector<std::string>({"1", "1", "1", "2", "2", "3"}));

    // Each case gives the two line lists and a part of the expected message. Counts are cut before
    // they are summed: 5999 with "2x" makes 6001, one too many, while 5998 with "1.9" makes 5999,
    // one too few. An empty line is refused as a value but counts as 0 cells as a count.
    struct Bad {
        std::vector<std::string> values, counts;
        const char* says;
    } cases[] = {
        {mapLines({"0"}), mapLines({"5999"}), "assets/data/c: its runs cover 5999 cells, the map has 6000"},
        {mapLines({"0"}), mapLines({"6001"}), "assets/data/c: its runs cover more than the map's 6000 cells"},
        {mapLines({"0"}), mapLines({"99999999999999999999"}), "more than the map's 6000 cells"},
        {mapLines({"0", "1"}), mapLines({"5999", "2x"}), "assets/data/c: its runs cover more than the map's 6000 cells"},
        {mapLines({"0", "1"}), mapLines({"5998", "1.9"}), "assets/data/c: its runs cover 5999 cells, the map has 6000"},
        {mapLines({"0", "1"}), mapLines({"5999", "-1"}), "its runs cover 5999 cells, the map has 6000"},
        {mapLines({"0", "1"}), mapLines({"", "5999"}), "its runs cover 5999 cells, the map has 6000"},
        {mapLines({"0", "x"}), mapLines({"1", "5999"}), "assets/data/v: line 2 is \"x\", not a whole number"},
        {mapLines({"", "1"}), mapLines({"1", "5999"}), "assets/data/v: line 1 is \"\", not a whole number"},
        {mapLines({" 1"}), mapLines({"6000"}), "line 1 is \" 1\", not a whole number"},
        {mapLines({"0", "1"}), mapLines({"6000"}), "assets/data/c: 1 runs, but v has 2"},
        {mapLines({"0"}), mapLines({"3000", "3000"}), "assets/data/c: 2 runs, but v has 1"},
        {mapLines({""}), mapLines({"6000"}), "assets/data/v: missing or empty"},
        {mapLines({"0"}), mapLines({""}), "assets/data/c: missing or empty"},
    };
    for (const Bad& b : cases) {
        std::string wrong = MapTable::expand(b.values, b.counts, 6000, "v", "c", out);
        EXPECT_NE(wrong.find(b.says), std::string::npos) << wrong;
        EXPECT_EQ(wrong.rfind("Map table ", 0), 0u) << wrong;
        // A refused table must leave the list empty, never partly filled, even when the error
        // comes at a later line.
        EXPECT_TRUE(out.empty()) << b.says;
    }
}

// The map select's start of play over a data folder of its own: the selected
// map's eight files are read, its four tables filled, and the play scene follows.
class MapLoadTest : public ActorFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below use its engine, and the statics are
        // reset before Script::engine is assigned.
        ActorFixture::SetUp();
        Script::resetStatics();
        scripts::registerGameClasses();
        engine->tasks = rt::Array::make();
        engine->gameAttributes = rt::StringMap::make();
        Script::engine = engine;
        // The loader's paths are relative to the working directory, so it is pointed at the
        // temporary folder. The old one has to be read before the change, as TearDown returns to
        // it.
        previousDir = FileSystem::workingDirectory();
        FileSystem::setWorkingDirectory(dir.string());
        // 10 x 2 gives the 20 cells that every table of these tests must cover.
        Script::setGameAttribute(gameattr::Scene_Width, 10);
        Script::setGameAttribute(gameattr::Scene_Height, 2);
        // LIST_Gap_NUMBER gets no array here, so the load has to make that one itself.
        for (const char* t : {gameattr::MAP_TileSET, gameattr::MAP_TileID, gameattr::MAP_TileID_RAIL})
            Script::setGameAttribute(t, rt::Array::make());
        select = std::make_shared<scripts::Design_113_113_DemoLevel>();
        select->fillNameMapFromClass();
    }
    void TearDown() override {
        select.reset();
        // The temporary folder stops being the working directory before the members, dirTmp among
        // them, are destroyed.
        FileSystem::setWorkingDirectory(previousDir);
        Script::resetStatics();
        ActorFixture::TearDown();
    }

    // One file of map M under the data folder.
    void file(const std::string& map, const std::string& suffix, const std::string& text) {
        auto folder = dir / "assets/data/maptext" / map;
        std::filesystem::create_directories(folder);
        // Binary mode keeps the line ends exactly as given, on Windows too. The stream is a
        // temporary, so the file is flushed and closed when the statement ends, and a second call
        // for the same name overwrites it.
        std::ofstream(folder / (map + suffix), std::ios::binary) << text;
    }
    // A whole 10 x 2 map with the given line end: one run of each code, then 0.
    void map(const std::string& name, const std::string& eol, int set = 27, int gap = 4) {
        auto two = [&](int v) { return std::to_string(v) + eol + "0" + eol; };
        // The two counts always sum to 20: counts(3) gives 3 and 17, so the code fills cells 0 to
        // 2 and 0 fills the rest.
        auto counts = [&](int n) { return std::to_string(n) + eol + std::to_string(20 - n) + eol; };
        file(name, "_set.txt", two(set));
        file(name, "_xset.txt", counts(3));
        file(name, "_id.txt", two(2));
        file(name, "_xid.txt", counts(5));
        // The rail pair has no final line end, unlike the other files, so both endings are
        // covered. 19 cells of -1 put the 6 in cell 19, the last.
        file(name, "_rail.txt", "-1" + eol + "6");
        file(name, "_xrail.txt", "19" + eol + "1");
        file(name, "_gap.txt", two(gap));
        file(name, "_xgap.txt", counts(1));
    }
    // Fires the play event with the selector on the given map and returns what it printed; an
    // empty result means that no error was traced.
    std::string play(double selector) {
        select->_SelectorY = selector;
        select->_MaxMAP = 10;
        ::testing::internal::CaptureStdout();
        select->_customEvent_play();
        return ::testing::internal::GetCapturedStdout();
    }
    rt::Ref<rt::Array> table(const char* name) { return Script::getGameAttribute(name).array(); }
    std::vector<std::string> texts(const char* name) {
        std::vector<std::string> out;
        // A missing attribute gives an empty list here, so a caller can't tell it from an empty
        // table.
        if (auto t = table(name))
            for (const auto& v : *t) out.push_back(v.toText());
        return out;
    }

    std::string previousDir;
    // Must stay above dir, which is initialised from it; members are initialised in the order they
    // are declared.
    TestTempDir dirTmp{"map-load"};
    std::filesystem::path dir = dirTmp.path();
    std::shared_ptr<scripts::Design_113_113_DemoLevel> select;
};

TEST_F(MapLoadTest, AnyLineEndGivesTheSameTablesAndPlayFollowsAfterAPause) {
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        map("map2", eol);
        // A fresh list for each line end, so that the length of 1 checked below counts this pass
        // alone.
        engine->tasks = rt::Array::make();
        auto heldBefore = table(gameattr::MAP_TileID);
        EXPECT_EQ(play(2), "") << "no trace expected";
        EXPECT_EQ(Script::getGameAttribute(gameattr::MAP_CHOOSER).toText(), "map2");
        auto set = texts(gameattr::MAP_TileSET);
        ASSERT_EQ(set.size(), 20u);
        EXPECT_EQ(set[2], "27");
        EXPECT_EQ(set[3], "0");
        auto id = texts(gameattr::MAP_TileID);
        EXPECT_EQ(id[4], "2");
        EXPECT_EQ(id[5], "0");
        EXPECT_EQ(texts(gameattr::MAP_TileID_RAIL)[19], "6");
        auto gaps = texts(gameattr::LIST_Gap_NUMBER);
        ASSERT_EQ(gaps.size(), 20u) << "a missing table is made";
        EXPECT_EQ(gaps[0], "4");
        EXPECT_EQ(table(gameattr::MAP_TileID), heldBefore) << "the list is refilled, never replaced";
        EXPECT_EQ(select->_LOOPITEM, 0);
        ASSERT_TRUE(select->_MAPxRAIL);
        EXPECT_EQ(select->_MAPxRAIL->length(), 2);
        // The text is the same for all three line ends, so they are turned into "\r" before the
        // text is kept.
        EXPECT_EQ(select->_gettext, "1\r19\r") << "the last file read";
        ASSERT_EQ(engine->tasks->length(), 1);
        auto task = engine->tasks->get(0).objectAs<com::brevant::behavior::TimedTask>();
        EXPECT_EQ(task->interval, 100);
        EXPECT_FALSE(task->repeats);
    }
}

TEST_F(MapLoadTest, LoadingAgainReplacesTheContentsAndTheSelectorNamesTheMap) {
    map("map2", "\n");
    map("map3", "\n", 31, 7);
    play(2);
    auto held = table(gameattr::MAP_TileSET);
    play(2);
    // Still 20 after the second load, not 40: the old cells are cleared before the new ones go in.
    EXPECT_EQ(texts(gameattr::MAP_TileSET).size(), 20u);
    play(3);
    EXPECT_EQ(Script::getGameAttribute(gameattr::MAP_CHOOSER).toText(), "map3");
    // Read through the reference taken before map3 was loaded, so code that holds the list sees
    // the new map.
    EXPECT_EQ(held->get(0).toText(), "31");
    EXPECT_EQ(held->length(), 20);
    EXPECT_EQ(texts(gameattr::LIST_Gap_NUMBER)[0], "7");
}

TEST_F(MapLoadTest, ASelectorPastTheMapsOnlyStopsTheSounds) {
    map("map0", "\n");
    Script::setGameAttribute(gameattr::MAP_CHOOSER, "map0");
    // With _MaxMAP at 10 the first selector value refused is 10 itself. The files of map0 exist
    // and its name is already chosen, so a load by mistake would show up as filled tables.
    for (double s : {10.0, 11.0}) {
        EXPECT_EQ(play(s), "");
        EXPECT_EQ(Script::getGameAttribute(gameattr::MAP_CHOOSER).toText(), "map0");
        EXPECT_TRUE(texts(gameattr::MAP_TileSET).empty());
        EXPECT_EQ(engine->tasks->length(), 0);
    }
}

// A table that does not fit the map is refused whole: the tables of the map
// played before stay, the chosen name goes back, and play does not start.
TEST_F(MapLoadTest, ATableThatDoesNotFitTheMapIsAnErrorAndNothingChanges) {
    map("map1", "\n");
    play(1);
    // The successful load of map1 has queued its own task; a new list lets the checks for 0 see
    // only the refused loads.
    engine->tasks = rt::Array::make();
    struct Case {
        const char* suffix;
        const char* text;
        const char* says;
    } cases[] = {
        {"_xid.txt", "5\n14\n", "map2/map2_xid.txt: its runs cover 19 cells, the map has 20"},
        {"_xgap.txt", "1\n", "map2/map2_xgap.txt: 1 runs, but maptext/map2/map2_gap.txt has 2"},
        {"_set.txt", "27\nramp\n", "map2/map2_set.txt: line 2 is \"ramp\", not a whole number"},
        {"_xrail.txt", "19\nx1\n", "map2/map2_xrail.txt: its runs cover 19 cells, the map has 20"},
    };
    for (const Case& c : cases) {
        // All of map2 is rewritten before one file is spoilt, so each case has a single bad table.
        // Its 40 and 9 differ from map1's 27 and 4, which shows whose cells are in the tables. The
        // gap case matters most: the tile set is sound there and still must not be taken over.
        map("map2", "\n", 40, 9);
        file("map2", c.suffix, c.text);
        std::string out = play(2);
        EXPECT_NE(out.find("ERROR: Map table assets/data/maptext/" + std::string(c.says)), std::string::npos) << out;
        EXPECT_NE(out.find("Map map2 cannot be played"), std::string::npos) << out;
        EXPECT_EQ(Script::getGameAttribute(gameattr::MAP_CHOOSER).toText(), "map1");
        EXPECT_EQ(texts(gameattr::MAP_TileSET)[0], "27");
        EXPECT_EQ(texts(gameattr::LIST_Gap_NUMBER)[0], "4");
        EXPECT_EQ(engine->tasks->length(), 0);
    }
    std::filesystem::remove(dir / "assets/data/maptext/map2/map2_id.txt");
    std::string out = play(2);
    EXPECT_NE(out.find("File does not exist"), std::string::npos) << out;
    EXPECT_NE(out.find("map2/map2_id.txt: missing or empty"), std::string::npos) << out;
    EXPECT_EQ(engine->tasks->length(), 0);
}

// The sample data's maps fit the map's 100 x 60 cells.
TEST(SampleMapsTest, EveryTableOfBothMapsFits) {
    std::string previous = FileSystem::workingDirectory();
    // The sample maps are found relative to the build folder.
    FileSystem::setWorkingDirectory(WG_BINARY_DIR);
    for (const char* m : {"map0", "map1"}) {
        // The first entry spells out std::pair because the loop's element type is deduced from it;
        // the bare braces after it are converted to that type.
        for (auto [v, c] : {std::pair{"_set.txt", "_xset.txt"}, {"_id.txt", "_xid.txt"}, {"_rail.txt", "_xrail.txt"},
                            {"_gap.txt", "_xgap.txt"}}) {
            std::vector<std::string> out;
            EXPECT_EQ(MapTable::read(m, v, c, 6000, out), "") << m << v;
        }
    }
    // Later tests in the same process would otherwise run in the build folder. The checks above
    // are EXPECTs, so a failure still reaches this line.
    FileSystem::setWorkingDirectory(previous);
}

}  // namespace
