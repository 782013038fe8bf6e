#include <filesystem>
#include <fstream>
#include <string>

#include "AttributeSaving.h"
#include "game/scoring/MapSelectFixture.h"
#include "platform/system/SharedObject.h"
#include "scripts/scoring/ProgressRecords.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using platform::system::SharedObject;

// The progress records as the map select loads them from the store "game",
// applies earned gap unlocks and recognises the end of the game.
class ProgressRecordsTest : public MapSelectFixture {
protected:
    void store(const char* tag, const rt::Dynamic& v) { AttributeSaving::saveData(tag, v, "game"); }
    rt::Dynamic stored(const char* tag) { return AttributeSaving::loadData(tag, "game"); }
    std::string storeFile() { return SharedObject::getFilePath("game"); }
    std::string fileText() {
        std::ifstream in(storeFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The states of one map's ten gaps as digits.
    std::string gapsOf(int map) {
        std::string s;
        for (int g = 0; g < 10; ++g) s += gameList(gameattr::LIST_BOOLGAP)->get(map * 10 + g).toText();
        return s;
    }
};

TEST_F(ProgressRecordsTest, WithoutAStoreEveryRecordGetsItsDefault) {
    Script::setGameAttribute(gameattr::PTS, 3);
    ASSERT_TRUE(enter());
    struct Row {
        const char* attribute;
        int length;
        const char* first;
        const char* second;
    } rows[] = {{gameattr::LIST_MapUnlockState, 10, "1", "0"}, {gameattr::LIST_MAP_PTS, 10, "0", "0"}, {gameattr::LIST_TARGET, 10, "0", "0"},
                {gameattr::LIST_BOOLGAP, 100, "0", "0"},      {gameattr::LIST_TRICKGAP, 100, "aceg", "aceg"},
                {gameattr::LIST_HIGHSCORE, 10, "0", "0"},     {gameattr::LIST_PTS, 10, "0", "0"}};
    for (const Row& r : rows) {
        auto list = gameList(r.attribute);
        ASSERT_TRUE(list) << r.attribute;
        EXPECT_EQ(list->length(), r.length) << r.attribute;
        EXPECT_EQ(list->get(0).toText(), r.first) << r.attribute;
        EXPECT_EQ(list->get(r.length - 1).toText(), r.second) << r.attribute;
    }
    EXPECT_EQ(Script::getGameAttribute(gameattr::PTS).toNumber(), 3) << "no stored points: the run's own stay";
    EXPECT_FALSE(std::filesystem::exists(storeFile())) << "loading saves nothing";
    EXPECT_FALSE(get("_ENDGAME").toFlag());
}

// A stored record replaces the empty list, whatever its length; the others get their defaults.
TEST_F(ProgressRecordsTest, StoredRecordsAreTakenAsTheyStand) {
    store("gap", rt::Array::make({rt::Dynamic(2), rt::Dynamic(1)}));
    store("gamepts", 17);
    store("score", "not a list");
    ASSERT_TRUE(enter());
    EXPECT_EQ(gameList(gameattr::LIST_BOOLGAP)->length(), 2);
    EXPECT_EQ(gameList(gameattr::LIST_BOOLGAP)->get(0).toNumber(), 2);
    EXPECT_EQ(gameList(gameattr::LIST_TRICKGAP)->length(), 100);
    EXPECT_EQ(Script::getGameAttribute(gameattr::PTS).toNumber(), 17);
    EXPECT_EQ(gameList(gameattr::LIST_HIGHSCORE)->length(), 10);
    EXPECT_NE(traces.find("Progress record \"score\" of the store \"game\" is not a list"), std::string::npos)
        << traces;
}

// Earned unlocks go to the lowest locked gaps of their map; those beyond the
// map's locked gaps stay earned. Both records are saved together, once.
TEST_F(ProgressRecordsTest, EarnedUnlocksOpenTheLowestLockedGaps) {
    auto states = filled(100, 0);
    states->set(30, 1);
    states->set(32, 2);
    auto earned = filled(10, 0);
    earned->set(3, 3);
    earned->set(5, 12);
    store("gap", states);
    store("pts", earned);
    ASSERT_TRUE(enter());
    EXPECT_EQ(gapsOf(3), "1121100000");
    EXPECT_EQ(gapsOf(5), "1111111111");
    EXPECT_EQ(gameList(gameattr::LIST_PTS)->get(3).toNumber(), 0);
    EXPECT_EQ(gameList(gameattr::LIST_PTS)->get(5).toNumber(), 2);
    EXPECT_EQ(gapsOf(4), "0000000000");
    EXPECT_EQ(stored("gap").array()->get(33).toNumber(), 1);
    EXPECT_EQ(stored("pts").array()->get(5).toNumber(), 2);
    std::string::size_type saves = 0;
    for (auto at = traces.find("Data saved!"); at != std::string::npos; at = traces.find("Data saved!", at + 1)) ++saves;
    EXPECT_EQ(saves, 1u) << traces;
}

TEST_F(ProgressRecordsTest, WithNoSaveTheUnlocksShowButTheFileStays) {
    auto earned = filled(10, 0);
    earned->set(0, 1);
    store("pts", earned);
    std::string before = fileText();
    Script::setGameAttribute(gameattr::NOSAVE, true);
    ASSERT_TRUE(enter());
    EXPECT_EQ(gapsOf(0), "1000000000");
    EXPECT_EQ(fileText(), before);
}

// The game ends when all four tasks of each of map 0's ten gaps are done.
TEST_F(ProgressRecordsTest, EveryTaskOfTheFirstMapEndsTheGame) {
    for (bool allDone : {true, false}) {
        auto tasks = filled(100, "bdfh");
        if (!allDone) tasks->set(3, "bdfg");
        store("trickgap", tasks);
        Script::setGameAttribute(gameattr::LIST_TRICKGAP, rt::Array::make());
        ASSERT_TRUE(enter());
        EXPECT_EQ(get("_ENDGAME").toFlag(), allDone);
        EXPECT_EQ(get("_targetNumber").toNumber(), allDone ? 10 : 3);
        auto end = get("_ImgInstEndGame").objectAs<com::brevant::graphics::BitmapWrapper>();
        ASSERT_TRUE(end);
        EXPECT_EQ(end->alpha, allDone ? 1 : 0);
    }
}

// Every record makes the round trip: saved by the writers, read back whole by
// the first visit of the next run, the points included.
TEST_F(ProgressRecordsTest, EveryRecordComesBackInTheNextRun) {
    ASSERT_TRUE(enter());
    struct Row {
        const char* tag;
        const char* attribute;
        rt::Dynamic value;
    } rows[] = {
        {"lock", gameattr::LIST_MapUnlockState, rt::Array::make({rt::Dynamic(1), rt::Dynamic(1), rt::Dynamic(0)})},
        {"ptsgap", gameattr::LIST_MAP_PTS, rt::Array::make({rt::Dynamic(4), rt::Dynamic(1)})},
        {"target", gameattr::LIST_TARGET, rt::Array::make({rt::Dynamic(2), rt::Dynamic(0)})},
        {"gap", gameattr::LIST_BOOLGAP, filled(100, 2)},
        {"trickgap", gameattr::LIST_TRICKGAP, rt::Array::make({rt::Dynamic("bdeg"), rt::Dynamic("aceh")})},
        {"score", gameattr::LIST_HIGHSCORE, rt::Array::make({rt::Dynamic(7), rt::Dynamic(3)})},
        {"pts", gameattr::LIST_PTS, rt::Array::make({rt::Dynamic(2), rt::Dynamic(0)})},
        {"gamepts", gameattr::PTS, rt::Dynamic(12)},
    };
    for (const Row& r : rows) Script::setGameAttribute(r.attribute, r.value);
    EXPECT_TRUE(scripts::ProgressRecords::saveAll());
    EXPECT_TRUE(scripts::ProgressRecords::save({"lock"}));
    // A new run: the data's empty lists and its own points.
    for (const Row& r : rows) Script::setGameAttribute(r.attribute, r.value.array() ? rt::Array::make() : rt::Dynamic(0));
    ASSERT_TRUE(enter());
    for (const Row& r : rows) {
        rt::Dynamic now = Script::getGameAttribute(r.attribute);
        if (!r.value.array()) {
            EXPECT_EQ(now.toNumber(), r.value.toNumber()) << r.tag;
            continue;
        }
        ASSERT_TRUE(now.array()) << r.tag;
        ASSERT_EQ(now.array()->length(), r.value.array()->length()) << r.tag;
        for (int i = 0; i < now.array()->length(); ++i)
            EXPECT_EQ(now.array()->get(i).toText(), r.value.array()->get(i).toText()) << r.tag << " " << i;
    }
}

// Records in memory are never replaced by older stored ones: a second visit
// keeps what play changed, the points included.
TEST_F(ProgressRecordsTest, ASecondVisitKeepsWhatPlayChanged) {
    store("gamepts", 5);
    ASSERT_TRUE(enter());
    EXPECT_EQ(Script::getGameAttribute(gameattr::PTS).toNumber(), 5);
    Script::setGameAttribute(gameattr::PTS, 9);
    gameList(gameattr::LIST_BOOLGAP)->set(7, 2);
    ASSERT_TRUE(enter());
    EXPECT_EQ(Script::getGameAttribute(gameattr::PTS).toNumber(), 9);
    EXPECT_EQ(gameList(gameattr::LIST_BOOLGAP)->get(7).toNumber(), 2);
}

// A store that cannot be read is set aside and traced; the records start
// from their defaults, and saving writes a new store beside the kept one.
TEST_F(ProgressRecordsTest, AnUnreadableStoreIsKeptAsideNotOverwritten) {
    store("gamepts", 5);
    { std::ofstream(storeFile(), std::ios::binary | std::ios::trunc) << "o{gap\x01"; }
    ASSERT_TRUE(enter());
    EXPECT_NE(traces.find("is unreadable"), std::string::npos) << traces;
    EXPECT_TRUE(std::filesystem::exists(storeFile() + ".corrupt"));
    EXPECT_EQ(gameList(gameattr::LIST_BOOLGAP)->length(), 100);
    EXPECT_TRUE(scripts::ProgressRecords::saveAll());
    std::ifstream kept(storeFile() + ".corrupt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "o{gap\x01");
    EXPECT_EQ(stored("trickgap").array()->length(), 100);
}

// Nothing is saved before the records were loaded in this run; once loaded,
// one save writes all seven records together.
TEST_F(ProgressRecordsTest, SavingWaitsForTheLoadAndWritesTheRecordsTogether) {
    store("gap", filled(100, 2));
    EXPECT_FALSE(scripts::ProgressRecords::saveAll());
    EXPECT_EQ(stored("gap").array()->get(0).toNumber(), 2);
    ASSERT_TRUE(enter());
    gameList(gameattr::LIST_HIGHSCORE)->set(0, 12);
    traces.clear();
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(scripts::ProgressRecords::saveAll());
    traces = ::testing::internal::GetCapturedStdout();
    for (const char* tag : {"gap", "trickgap", "ptsgap", "gamepts", "score", "pts", "target"})
        EXPECT_FALSE(stored(tag).isNull()) << tag;
    EXPECT_TRUE(stored("lock").isNull()) << "the unlock state is the map select's to save";
    EXPECT_EQ(stored("score").array()->get(0).toNumber(), 12);
    EXPECT_EQ(traces.find("Data saved!"), traces.rfind("Data saved!")) << "one write";
    EXPECT_NE(traces.find("Data saved!"), std::string::npos);
}

}  // namespace
