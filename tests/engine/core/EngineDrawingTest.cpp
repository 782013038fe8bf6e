/*
 * Checks the drawing side of the engine: the list of shader passes, the order of the display
 * layers, the scene's drawing listeners and the flags for drawing tile sheets. Shader tests use a
 * pass that writes its calls to the fixture's log, so the order and number of calls can be
 * compared without a graphics context. addShader creates or extends the engine's list,
 * resetShaders rebuilds its passes, draw captures the first one and clearShaders empties it. The
 * layer and listener tests build just the sprites they need.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Universal.h"
#include "com/brevant/Engine.h"
#include "com/brevant/graphics/shaders/PostProcess.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilesheet.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/TextError.h"

using com::brevant::Engine;
using platform::display::Tilesheet;

namespace {

// A post-processing pass that logs what the engine asks of it instead of touching GL.
class LoggingPass : public com::brevant::graphics::shaders::PostProcess {
public:
    // The log is borrowed, not owned: it belongs to the fixture and is shared by the passes of a
    // test, so it shows their calls in sequence.
    explicit LoggingPass(std::vector<std::string>* out) : PostProcess("void main() {}", true), log(out) {}
    void capture() override { log->push_back("capture"); }
    void rebuild() override {
        // Logged before the throw, so a refused rebuild still counts as an attempt.
        log->push_back("rebuild");
        if (!refusal.empty()) throw rt::TextError(refusal);
    }
    std::vector<std::string>* log;
    std::string refusal;  // raised by rebuild when set, as a size the driver cannot take is
};

class EngineDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::resetStatics();
        engine = std::make_shared<Engine>();
    }
    void TearDown() override { Engine::resetStatics(); }

    // A renderTo of 0 makes a pass that draws to the screen; another value makes one that draws
    // into a buffer. addShader treats the two differently.
    std::shared_ptr<LoggingPass> pass(unsigned renderTo = 0) {
        auto p = std::make_shared<LoggingPass>(&log);
        p->renderTo = renderTo;
        return p;
    }

    std::shared_ptr<Engine> engine;
    std::vector<std::string> log;
};

// The buffer pass is appended, giving 2. The second screen pass clears both earlier passes, not
// just the first screen pass, so 1 is left.
TEST_F(EngineDrawingTest, ASecondScreenPassReplacesTheFirstAndBufferPassesStack) {
    testing::internal::CaptureStdout();
    engine->addShader(pass());
    engine->addShader(pass(1));  // renders into another pass's buffer
    EXPECT_EQ(engine->shaders->length(), 2);
    engine->addShader(pass());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(engine->shaders->length(), 1);
    std::string message = "Enabling a shader over an existing shader. Clearing existing shader first.";
    ASSERT_NE(out.find(message), std::string::npos);
    // The first and last places of the message agree, so it was printed exactly once: by the third
    // addShader and not by the buffer pass.
    EXPECT_EQ(out.find(message), out.rfind(message));
}

TEST_F(EngineDrawingTest, ResetRebuildsEveryPassAndDrawCapturesTheFirst) {
    engine->resetShaders();  // nothing added yet: nothing to do
    // The list does not exist until the first addShader, so resetShaders has to cope with null.
    // After clearShaders, by contrast, the list exists and is empty.
    EXPECT_FALSE(engine->shaders);
    engine->addShader(pass(1));
    engine->addShader(pass(2));
    engine->resetShaders();
    EXPECT_EQ(log, (std::vector<std::string>{"rebuild", "rebuild"}));
    log.clear();
    engine->draw();
    // Only the first of the two passes is captured, although both were rebuilt.
    EXPECT_EQ(log, (std::vector<std::string>{"capture"}));
    engine->clearShaders();
    EXPECT_EQ(engine->shaders->length(), 0);
}

// Passes that refuse their new size leave the others to be rebuilt, and the first refusal comes out.
TEST_F(EngineDrawingTest, ResetRebuildsEveryPassThenRaisesTheFirstRefusal) {
    // The empty text marks a pass that accepts its size. Placed between two refusals, it shows
    // that the loop goes on after a throw and that the later error does not replace the first.
    for (const char* refusal : {"first too large", "", "second too large"}) {
        // Buffer passes, because screen passes would replace one another and leave a single pass
        // in the list.
        auto p = pass(1);
        p->refusal = refusal;
        engine->addShader(p);
    }
    ASSERT_EQ(engine->shaders->length(), 3);
    try {
        engine->resetShaders();
        ADD_FAILURE() << "the refusal is raised";
    } catch (const rt::TextError& e) {
        EXPECT_STREQ(e.what(), "first too large");
    }
    // All three were tried before the error came out.
    EXPECT_EQ(log, (std::vector<std::string>{"rebuild", "rebuild", "rebuild"}));
}

// The toggle swaps the HUD layer and the shader layer, at indexes 2 and 5, and leaves the other
// four in place. A second toggle swaps them back, so the two calls cancel out.
TEST_F(EngineDrawingTest, ToggleShadersForHUDTwiceRestoresTheOrder) {
    auto root = std::make_shared<Universal>();
    engine->root = root;
    engine->colorLayer = std::make_shared<platform::display::Shape>();
    engine->master = std::make_shared<platform::display::Sprite>();
    engine->hudLayer = std::make_shared<platform::display::Sprite>();
    engine->transitionLayer = std::make_shared<platform::display::Sprite>();
    engine->debugLayer = std::make_shared<platform::display::Sprite>();
    engine->shaderLayer = std::make_shared<platform::display::Sprite>();
    std::vector<std::shared_ptr<platform::display::DisplayObject>> start{
        engine->colorLayer, engine->master, engine->hudLayer, engine->transitionLayer, engine->debugLayer,
        engine->shaderLayer};
    for (const auto& child : start) root->addChild(child);
    // Reads the children afresh from the root on every call, so it can be compared before and
    // after a toggle.
    auto order = [&] {
        std::vector<std::shared_ptr<platform::display::DisplayObject>> now;
        for (int i = 0; i < root->numChildren(); ++i) now.push_back(root->getChildAt(i));
        return now;
    };
    engine->toggleShadersForHUD();
    EXPECT_EQ(order(), (std::vector<std::shared_ptr<platform::display::DisplayObject>>{
                           engine->colorLayer, engine->master, engine->shaderLayer, engine->transitionLayer,
                           engine->debugLayer, engine->hudLayer}));
    engine->toggleShadersForHUD();
    EXPECT_EQ(order(), start);
}

TEST_F(EngineDrawingTest, SceneListenersDrawEveryFrameOnTheClearedTransitionLayer) {
    engine->transitionLayer = std::make_shared<platform::display::Sprite>();
    engine->transitionBitmapLayer = std::make_shared<platform::display::Sprite>();
    // Something is drawn beforehand so that the final check means something: the listener draws
    // nothing, so an empty layer can only come from the engine clearing it.
    engine->transitionLayer->graphics()->beginFill(0xFF0000);
    engine->transitionLayer->graphics()->drawRect(0, 0, 10, 10);
    engine->whenDrawingListeners = rt::Array::make();
    int calls = 0;
    // The listener gets four arguments: the second and third are 0, and the last is the listener
    // list itself, through which a script can take itself out.
    engine->whenDrawingListeners->push(rt::Function([&](const rt::Args& a) {
        ++calls;
        EXPECT_EQ(a.size(), 4u);
        EXPECT_EQ(a.at(1), rt::Dynamic(0));
        EXPECT_EQ(a.at(2), rt::Dynamic(0));
        EXPECT_EQ(a.at(3).array(), engine->whenDrawingListeners);
        return rt::Dynamic();
    }));
    Engine::elapsedTime = 0;
    engine->acc = 0;
    engine->postUpdate(0);  // no step is due; the frame still draws
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(engine->transitionLayer->graphics()->empty());
}

// The flags are a sum that starts from TILE_RGB, and a known blend name adds its own flag. Names
// are case sensitive, so "add" adds nothing, and neither does an unlisted name such as "NORMAL".
// With a tint even "ADD" is dropped. The function is static, so no engine is set up.
TEST(EngineSheetFlags, TintIgnoresTheBlendAndNamesMatchExactly) {
    const int rgb = Tilesheet::TILE_RGB;
    struct Case {
        bool tint;
        const char* blend;
        int flags;
    } cases[] = {
        {false, "ADD", rgb + Tilesheet::TILE_BLEND_ADD},
        {false, "MULTIPLY", rgb + Tilesheet::TILE_BLEND_MULTIPLY},
        {false, "SCREEN", rgb + Tilesheet::TILE_BLEND_SCREEN},
        {false, "add", rgb},
        {false, "NORMAL", rgb},
        {true, "ADD", rgb},
    };
    for (const Case& c : cases) EXPECT_EQ(Engine::sheetDrawFlags(c.tint, c.blend), c.flags) << c.blend;
}

}  // namespace
