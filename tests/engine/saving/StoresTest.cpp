/*
 * Runs stores through real files in a temporary folder, covering tags saved one at a time and
 * whole maps. Tests either save through the public calls and read the file text back, or plant a
 * damaged file and load it. Failures show up as null values, printed messages or a false flag
 * passed to a callback, so output is captured around many of the calls. The storage directory is
 * shared static state, set before each test and reset afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AttributeSaving.h"
#include "com/brevant/utils/Utils.h"
#include "platform/system/SharedObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/StringMap.h"
#include "TestTempDir.h"

namespace fs = std::filesystem;
using com::brevant::utils::Utils;
using platform::system::SharedObject;

namespace {

class Stores : public ::testing::Test {
protected:
    void SetUp() override {
        SharedObject::setStorageDirectory(dir.string());
        rt::registerClass<AttributeSaving>();
        rt::registerClass<Utils>();
    }
    void TearDown() override {
        SharedObject::setStorageDirectory("");
    }
    // A store with no file gives an empty string, not an error.
    std::string fileText(const std::string& store) {
        std::ifstream in(dir / (store + ".sol"), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void writeFile(const std::string& store, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test loads it.
        std::ofstream(dir / (store + ".sol"), std::ios::binary) << text;
    }
    TestTempDir tmp{"wg-stores"};
    // Initialised from tmp, so it must stay declared after it.
    fs::path dir = tmp.path();
};

TEST_F(Stores, SaveDataWritesTheStoreAndKeepsEarlierTags) {
    testing::internal::CaptureStdout();
    AttributeSaving::saveData("goofy", true, "settings");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(fileText("settings"), "oy5:goofytg");
    EXPECT_NE(out.find("Data saved!"), std::string::npos);

    testing::internal::CaptureStdout();
    AttributeSaving::saveData("zoom1", 2, "settings");
    AttributeSaving::saveData("goofy", false, "settings");
    testing::internal::GetCapturedStdout();
    // Each save merges into what the file already holds: goofy appears once with its new value, f
    // in place of t, and zoom1 is kept as i2.
    EXPECT_EQ(fileText("settings"), "oy5:goofyfy5:zoom1i2g");
    EXPECT_EQ(AttributeSaving::loadData("zoom1", "settings").toInt(), 2);
    EXPECT_TRUE(AttributeSaving::checkData("goofy", "settings"));
}

TEST_F(Stores, MissingAndNullTagsReadAsAbsent) {
    testing::internal::CaptureStdout();
    // Saving null succeeds, but reading cannot tell it from a tag that was never saved.
    AttributeSaving::saveData("test", rt::Dynamic(), "save");
    EXPECT_TRUE(AttributeSaving::loadData("test", "save").isNull());
    EXPECT_FALSE(AttributeSaving::checkData("test", "save"));
    EXPECT_FALSE(AttributeSaving::checkData("never", "other"));
    AttributeSaving::printData("never", "other");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Data is undefined!"), std::string::npos);
}

TEST_F(Stores, ACutShortStoreLoadsEmptyAndIsKeptAside) {
    // The text stops after the key, with neither a value nor the closing g.
    writeFile("settings", "oy5:goofy");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(AttributeSaving::loadData("goofy", "settings").isNull());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Could not unserialize SharedObject: settings"),
              std::string::npos);
    // The damaged file is not lost when the store is written again.
    testing::internal::CaptureStdout();
    AttributeSaving::saveData("goofy", true, "settings");
    testing::internal::GetCapturedStdout();
    bool keptAside = false;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("settings.sol.", 0) == 0) keptAside = true;
    EXPECT_TRUE(keptAside);
}

TEST_F(Stores, MapsRoundTripAndReportFailure) {
    auto map = rt::StringMap::make();
    // The key holds a comma, spaces and a plus sign, and the two values differ in type, so the
    // round trip covers both escaping and number handling.
    map->set("0, +axis 1", "_left");
    map->set("joySensitivity", 0.5);
    int calls = 0;
    bool last = false;
    // The callback's first argument reports success; it is kept in last, while calls shows that a
    // save reports exactly once.
    rt::Function done([&](const std::vector<rt::Dynamic>& a) {
        ++calls;
        last = a.at(0).toFlag();
        return rt::Dynamic();
    });
    Utils::saveMap(map, "_jc-pad", done);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(last);

    auto back = rt::StringMap::make();
    Utils::loadMap(back, "_jc-pad", done);
    EXPECT_TRUE(last);
    EXPECT_EQ(back->get("0, +axis 1").toText(), "_left");
    EXPECT_DOUBLE_EQ(back->get("joySensitivity").toNumber(), 0.5);

    // No file: the map stays as it is and the load still succeeds.
    auto none = rt::StringMap::make();
    Utils::loadMap(none, "_jc-missing", done);
    EXPECT_TRUE(last);
    EXPECT_EQ(none->size(), 0);

    // An unreadable file is a failure, not an empty success.
    writeFile("_jc-bad", "o@@");
    testing::internal::CaptureStdout();
    Utils::loadMap(none, "_jc-bad", done);
    testing::internal::GetCapturedStdout();
    // The flag was true after the previous load, so false must come from this one.
    EXPECT_FALSE(last);

    // A store name that could leave the storage folder is refused.
    testing::internal::CaptureStdout();
    Utils::saveMap(map, "../escape", done);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(last);
    // The parent folder is where the relative name would have put the file.
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.sol"));
}

}  // namespace
