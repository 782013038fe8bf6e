/*
 * Checks the game's settings class by itself, then the loading of a game's data, which runs that
 * class to fill the control map. The first fixture clears the statics these classes share, so that
 * a test does not see what an earlier one left. The second adds a working directory holding a
 * small game, against which the relative asset paths are resolved. Data keeps one instance: the
 * first get() in a test does the load and a later one returns the same object, so a leftover
 * instance would hide the load under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/brevant/Data.h"
#include "com/brevant/Engine.h"
#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/Input.h"
#include "com/brevant/models/Atlas.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/actor/ActorType.h"
#include "platform/media/BitmapData.h"
#include "platform/system/Assets.h"
#include "platform/system/FileSystem.h"
#include "runtime/IntMap.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "scripts/GameClasses.h"
#include "scripts/MyAssets.h"

using com::brevant::Data;
using com::brevant::Input;
using platform::system::FileSystem;

namespace {

// The state cleared here is static and outlives a test object, so it is reset on both sides:
// before, against what other tests left, and after, for those that follow.
class MyAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        com::brevant::Engine::resetStatics();
        Input::resetStatics();
        com::brevant::registerEngineClasses();
        registerRootClasses();
        scripts::registerGameClasses();
        platform::system::Assets::unregisterAll();
        Data::reset();
        com::brevant::models::GameModel::instance = nullptr;
    }
    void TearDown() override {
        platform::system::Assets::unregisterAll();
        Data::reset();
        com::brevant::models::GameModel::instance = nullptr;
        Input::resetStatics();
    }
};

TEST_F(MyAssetsTest, SettingsReadByNameOnly) {
    const rt::Class* cls = rt::findClass("scripts.MyAssets");
    ASSERT_TRUE(cls);
    struct Case {
        const char* name;
        rt::Dynamic value;
    } cases[] = {{"stageWidth", 1024},       {"stageHeight", 704},      {"initSceneID", 4},
                 {"physicsMode", 1},         {"scaleMode", 3},          {"gameImageBase", "1x"},
                 {"startInFullScreen", true}, {"maxScale", 1.0},        {"showConsole", false},
                 {"whirlID", ""},            {"antialias", true},       {"pixelsnap", false}};
    // The comparison is between dynamic values, so each row's literal also states the kind
    // expected: a number, a text or a flag.
    for (const auto& c : cases) EXPECT_EQ(rt::getStatic(*cls, c.name), c.value) << c.name;
    EXPECT_FALSE(rt::setStatic(*cls, "stageWidth", 3));
    // Starts as true so that the lookup itself has to clear it; a call that left the flag alone
    // would fail the test.
    bool found = true;
    rt::getStatic(*cls, "noSuchSetting", &found);
    EXPECT_FALSE(found);
}

TEST_F(MyAssetsTest, CreatingByNameDefinesTheControlsInOrder) {
    // The object is made through its registered name, and making it is what fills the control map
    // read below.
    auto settings = rt::createInstance("scripts.MyAssets", {});
    ASSERT_TRUE(std::dynamic_pointer_cast<com::brevant::AssetLoader>(settings));
    auto controls = Input::getControlMap();
    EXPECT_EQ(controls->size(), 29);
    struct Case {
        const char* name;
        int key;
    } cases[] = {{"up", 38}, {"Key C", 67}, {"KeyEnter", 13}, {"KeyCTRL", 17}, {"Key2", 50},
                 {"Space", 32}, {"Backspace", 8}, {"KeySHIFT", 16}, {"Key K", 75}};
    for (const auto& c : cases) {
        // A control maps to an array of key codes, not to a bare number; here each array holds one
        // code.
        auto keys = controls->get(c.name).array();
        ASSERT_TRUE(keys) << c.name;
        EXPECT_EQ(keys->length(), 1);
        EXPECT_EQ(keys->get(0), rt::Dynamic(c.key)) << c.name;
    }
    // Names are matched exactly: the control is "Key C" with a space, although others such as
    // "Key2" have none.
    EXPECT_FALSE(controls->exists("KeyC"));
}

TEST_F(MyAssetsTest, ScenesReplaceAndMissingImagesStoreNoValue) {
    scripts::MyAssets settings;
    auto scenes = rt::IntMap::make();
    // Scene 4 gets a value beforehand so that the check below can tell replacing from merely
    // adding.
    scenes->set(4, "old");
    settings.loadScenes(scenes);
    EXPECT_EQ(scenes->size(), 9);
    EXPECT_EQ(scenes->get(4), rt::Dynamic("LOADING"));
    EXPECT_EQ(scenes->get(16), rt::Dynamic("Contact"));

    auto images = rt::StringMap::make();
    // The output is captured and dropped to keep the messages about absent images out of the test
    // log.
    testing::internal::CaptureStdout();
    settings.loadResources(images);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(images->size(), 29);
    for (const char* key : {"1-0.png", "76-1.png", "98.fnt", "98.png", "104-4.png", "184-3.png"}) {
        // A key that is present with a null value differs from an absent one, so both are asked:
        // "1-0.png" exists and reads null, while "184-0.png" does not exist at all.
        EXPECT_TRUE(images->exists(key)) << key;
        EXPECT_TRUE(images->get(key).isNull()) << key;
    }
    EXPECT_FALSE(images->exists("184-0.png"));
}

class DataTest : public MyAssetsTest {
protected:
    void SetUp() override {
        // The base goes first, and the old directory is saved before it is changed. The working
        // directory belongs to the whole process, so TearDown has to put it back.
        MyAssetsTest::SetUp();
        previous_ = FileSystem::workingDirectory();
        FileSystem::setWorkingDirectory(std::string(WG_SOURCE_DIR) + "/tests/fixtures/engine-demo");
    }
    void TearDown() override {
        FileSystem::setWorkingDirectory(previous_);
        MyAssetsTest::TearDown();
    }
    std::string previous_;
};

TEST_F(DataTest, FirstGetLoadsTheSampleGameOnce) {
    testing::internal::CaptureStdout();
    auto data = Data::get();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(data);
    // Compares the pointers: a second load would give another object.
    EXPECT_EQ(Data::get(), data);
    EXPECT_TRUE(Data::theLoader);
    // The control map was emptied in SetUp, so finding a control here shows that the load ran the
    // settings class.
    EXPECT_TRUE(Input::getControlMap()->exists("Key C"));
    EXPECT_TRUE(com::brevant::models::GameModel::instance);
    EXPECT_TRUE(data->resourceMap->exists("Sprite_Skater"));
    EXPECT_TRUE(data->resourceMap->exists("Skater"));
    // Scene 4 places the skater; other scenes may add types of their own.
    auto types = data->getAllActorTypes();
    bool skater = false;
    for (int i = 0; i < types->length(); ++i) {
        auto type = types->get(i).objectAs<com::brevant::models::actor::ActorType>();
        ASSERT_TRUE(type) << "only actor types are listed";
        skater = skater || (type->ID == 4 && type->name == "Skater");
    }
    EXPECT_TRUE(skater);
    // An unknown type gives an empty list rather than null, so the length can be read directly.
    EXPECT_EQ(data->getResourcesOfType(nullptr)->length(), 0);
    EXPECT_TRUE(data->behaviors);
    EXPECT_FALSE(data->resourceListXML);
    // At least the 29 keys of the settings class are there; the loaded game may add more.
    EXPECT_GE(data->resourceAssets->size(), 29);
    EXPECT_TRUE(data->resourceAssets->exists("98.fnt"));
    EXPECT_FALSE(data->readText("assets/data/nothing.xml"));
}

TEST_F(DataTest, GraphicAssetsAreCachedByKeyAndReadAgainOnceRemoved) {
    testing::internal::CaptureStdout();
    auto data = Data::get();
    auto preloaded = platform::media::BitmapData::create(2, 2);
    data->resourceAssets->set("76-1.png", preloaded);
    // While the key is filed, the stored picture is returned and the path is not used. Once the
    // key is removed, the same call reads the path and gives a different object.
    EXPECT_EQ(data->getGraphicAsset("76-1.png", "assets/graphics/1x/sprite-3-0.png"), preloaded);
    data->resourceAssets->remove("76-1.png");
    auto read = data->getGraphicAsset("76-1.png", "assets/graphics/1x/sprite-3-0.png");
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(read);
    EXPECT_NE(read, preloaded);
}

TEST_F(DataTest, AtlasLoadsOnceAndUnloadOfAnInactiveAtlasOnlyTraces) {
    testing::internal::CaptureStdout();
    auto data = Data::get();
    auto model = com::brevant::models::GameModel::instance;
    ASSERT_FALSE(model->atlases.empty());
    // The id is taken from the loaded model, so the test does not depend on how the sample numbers
    // its atlases.
    int id = model->atlases.begin()->first;
    data->unloadAtlas(id);
    // The repeated calls and the unknown id 12345 must pass without an error. The last call for
    // the real id is a load, so its atlas ends active.
    data->unloadAtlas(id);
    data->loadAtlas(id);
    data->loadAtlas(id);
    data->loadAtlas(12345);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(model->atlases.begin()->second->active);
    EXPECT_NE(out.find("Data:347: Unload Atlas: " + std::to_string(id)), std::string::npos);
    EXPECT_NE(out.find("Data:324: Load Atlas: 12345"), std::string::npos);
}

TEST_F(DataTest, MissingGameDescriptionNamesTheFileAndLeavesNoInstance) {
    // A directory without game data makes the load fail; TearDown restores the real one even if an
    // expectation fails.
    FileSystem::setWorkingDirectory(::testing::TempDir());
    testing::internal::CaptureStdout();
    try {
        Data::get();
        ADD_FAILURE() << "no error";
    } catch (const rt::TextError& e) {
        std::string text = e.what();
        // Searching backwards from position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(text.rfind("Data - Could not load game. Check your logs", 0), 0u);
        EXPECT_NE(text.find("assets/data/game.xml"), std::string::npos);
        EXPECT_NE(text.find("manifest"), std::string::npos);
    }
    testing::internal::GetCapturedStdout();
    // A failed load must not leave a half-built instance for the next get() to return.
    EXPECT_FALSE(Data::instance);
}

}  // namespace
