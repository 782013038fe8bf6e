#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TestTempDir.h"
#include "com/brevant/io/DataError.h"
#include "engine/scenes/HeadlessSample.h"
#include "physics/dynamics/PhDestructionListener.h"
#include "physics/dynamics/PhWorld.h"

// What a scene switch does with an error: one from reading the next scene's data ends the
// run as it leaves the frame; one a script raised while the old scene goes is traced, and
// the new scene is played.
namespace {

using com::brevant::Engine;

class SceneSwitchErrorsTest : public ::testing::Test {
protected:
    // A copy of the engine's demo data, to damage.
    std::string demoCopy() {
        std::filesystem::copy(std::string(WG_SOURCE_DIR) + "/tests/fixtures/engine-demo", dir.path() / "demo",
                              std::filesystem::copy_options::recursive);
        return (dir.path() / "demo").string();
    }
    // Keeps the first `bytes` bytes of a data file of the copy.
    void truncate(const std::string& file, std::size_t bytes) {
        const auto path = dir.path() / "demo/assets/data" / file;
        std::string text;
        {
            std::ifstream in(path, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        ASSERT_GT(text.size(), bytes) << file;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, bytes);
    }
    // A switch with no transitions, run by the next frame as the window runs it.
    static void switchInNextFrame(HeadlessSample& game, int sceneID) {
        game.engine->enter = nullptr;
        game.engine->switchScene(sceneID, nullptr, nullptr);
        game.frame();
    }

    TestTempDir dir{"wg-scene-switch"};
};

TEST_F(SceneSwitchErrorsTest, UnreadableSceneDataEndsTheRun) {
    struct Row {
        const char* file;
        std::size_t keep;
        const char* error;
    };
    const Row rows[] = {
        {"scene-5.xml", 200, "assets/data/scene-5.xml: malformed XML"},
        {"scene-5.scn", 10, "assets/data/scene-5.scn: unexpected end of file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string data = demoCopy();
        truncate(row.file, row.keep);
        HeadlessSample game(data);
        ASSERT_TRUE(game.engine && game.engine->scene);
        try {
            switchInNextFrame(game, 5);
            ADD_FAILURE() << "the switch went on past the damaged scene";
        } catch (const com::brevant::io::DataError& e) {
            EXPECT_EQ(e.message().rfind(row.error, 0), 0u) << e.message();
        }
        std::filesystem::remove_all(dir.path() / "demo");
    }
}

// A destruction listener that refuses each goodbye, as a script's can.
class RefusingListener : public physics::dynamics::PhDestructionListener {
public:
    void sayGoodbyeFixture(physics::dynamics::PhFixture*) override { throw rt::TextError("goodbye refused"); }
};

TEST_F(SceneSwitchErrorsTest, AScriptsErrorAsTheOldSceneGoesIsTracedAndTheNextSceneIsPlayed) {
    HeadlessSample game;
    ASSERT_TRUE(game.engine && game.engine->scene);
    // The demo's actors with bodies: its first scene again, played with physics.
    Engine::NO_PHYSICS = false;
    switchInNextFrame(game, game.engine->scene->ID);
    auto world = std::dynamic_pointer_cast<physics::dynamics::PhWorld>(game.engine->world);
    ASSERT_TRUE(world);
    ASSERT_GT(world->getBodyCount(), 0) << "no body to say goodbye to";
    world->holdDestructionListener(std::make_shared<RefusingListener>());
    world = nullptr;
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(switchInNextFrame(game, 5));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Engine:0: goodbye refused\n"), std::string::npos) << out;
    ASSERT_TRUE(game.engine->scene);
    EXPECT_EQ(game.engine->scene->ID, 5);
    EXPECT_TRUE(game.engine->world);
    EXPECT_NO_THROW(game.frame());
}

}  // namespace
