/*
 * Runs the headless game on a copy of the demo whose scene data was cut short, and checks that a
 * scene loaded from inside a script's function still stops the run with the reader's DataError.
 * One test crosses two damaged files, four call sites and two loading methods, sixteen games in
 * all. Each game gets its own copy; the function is installed or fired first, then frames are
 * driven until the error comes out of one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "TestTempDir.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/io/DataError.h"
#include "engine/scenes/HeadlessSample.h"
#include "runtime/Array.h"

// A script's function that loads a scene by name onto damaged data: the reader's error is
// the data's, not the script's, so it ends the run as a switch onto that scene does.
namespace {

using com::brevant::Engine;

class SceneDataErrorInCallOutTest : public ::testing::Test {
protected:
    // Copies the demo into the temp directory and keeps only the first bytes of one data file. The
    // copy does not overwrite, so an earlier "demo" folder has to be gone before the next call.
    std::string damagedDemo(const std::string& file, std::size_t keep) {
        std::filesystem::copy(std::string(WG_SOURCE_DIR) + "/tests/fixtures/engine-demo", dir.path() / "demo",
                              std::filesystem::copy_options::recursive);
        const auto path = dir.path() / "demo/assets/data" / file;
        std::string text;
        {
            // This scope closes the reader before the same path is opened again for truncation.
            std::ifstream in(path, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        EXPECT_GT(text.size(), keep) << file;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, keep);
        return (dir.path() / "demo").string();
    }

    TestTempDir dir{"wg-scene-callout"};
};

// Where a script's function is called, and what it does there by name.
struct Site {
    const char* name;
    std::function<void(HeadlessSample&, const rt::Function&)> file;
};

TEST_F(SceneDataErrorInCallOutTest, ADamagedSceneLoadedByNameInAScriptsFunctionEndsTheRun) {
    const Site sites[] = {
        {"an update listener", [](HeadlessSample& g, const rt::Function& f) {
             g.engine->whenUpdatedListeners->push(rt::Dynamic(f));
         }},
        {"a drawing listener", [](HeadlessSample& g, const rt::Function& f) {
             g.engine->whenDrawingListeners->push(rt::Dynamic(f));
         }},
        {"a task run later", [](HeadlessSample&, const rt::Function& f) {
             com::brevant::behavior::Script::runLater(0, f, rt::Dynamic());
         }},
        // Between frames: the next frame ends the run before it runs anything.
        {"a focus listener", [](HeadlessSample& g, const rt::Function& f) {
             if (!g.engine->whenFocusChangedListeners) g.engine->whenFocusChangedListeners = rt::Array::make();
             g.engine->whenFocusChangedListeners->push(rt::Dynamic(f));
             // This runs outside the try block below, so an error thrown straight out of it would
             // fail the test; the error has to wait for the next frame.
             g.engine->focusChanged(true);
         }},
    };
    const char* actions[] = {"loadScene", "switchScene"};
    struct Damage {
        const char* file;
        std::size_t keep;
        const char* error;
    };
    const Damage damages[] = {
        {"scene-5.xml", 200, "assets/data/scene-5.xml: malformed XML"},
        {"scene-5.scn", 10, "assets/data/scene-5.scn: unexpected end of file"},
    };
    for (const Damage& d : damages)
        for (const Site& site : sites)
            for (const char* action : actions) {
                SCOPED_TRACE(std::string(d.file) + ", " + site.name + ", " + action);
                HeadlessSample game(damagedDemo(d.file, d.keep));
                ASSERT_TRUE(game.engine && game.engine->scene);
                game.engine->enter = nullptr;
                std::string act = action;
                auto engine = game.engine;
                rt::Function f([engine, act](const rt::Args&) {
                    // loadScene reads the data during the call, while switchScene only asks for
                    // the switch, which a later frame carries out.
                    if (act == "loadScene")
                        rt::callMethod(rt::Ref<rt::Object>(engine), "loadScene", {rt::Dynamic(5)});
                    else
                        rt::callMethod(rt::Ref<rt::Object>(engine), "switchScene",
                                       {rt::Dynamic(5), rt::Dynamic(), rt::Dynamic()});
                    return rt::Dynamic();
                });
                testing::internal::CaptureStdout();
                site.file(game, f);
                int updates = 0;
                const bool betweenFrames = std::string(site.name) == "a focus listener";
                if (betweenFrames && !game.engine->whenUpdatedListeners) game.engine->whenUpdatedListeners = rt::Array::make();
                // Pushed after the focus listener has fired, this counter shows whether update
                // listeners ran on the scene the failed load left.
                if (betweenFrames)
                    game.engine->whenUpdatedListeners->push(rt::Dynamic(rt::Function([&updates](const rt::Args&) {
                        ++updates;
                        return rt::Dynamic();
                    })));
                bool ended = false;
                try {
                    // Six frames bound the wait, so an error that is swallowed ends in a failed
                    // expectation and not an endless loop.
                    for (int i = 0; i < 6 && !ended; ++i) game.frame();
                } catch (const com::brevant::io::DataError& e) {
                    ended = true;
                    // A position of 0 from rfind with start 0 means the message begins with the
                    // expected text; what follows it is free.
                    EXPECT_EQ(e.message().rfind(d.error, 0), 0u) << e.message();
                }
                const std::string out = testing::internal::GetCapturedStdout();
                EXPECT_TRUE(ended) << "the damaged scene was traced and the game went on:\n" << out;
                if (betweenFrames && act == "loadScene") EXPECT_EQ(updates, 0) << "a frame ran on the half-loaded scene";
                engine = nullptr;
                std::filesystem::remove_all(dir.path() / "demo");
            }
}

}  // namespace
