#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "com/brevant/EngineClasses.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"

// Whatever a script made by name stays in the class-wide fields when the
// process ends; their destructors run among the other statics' and must find
// what they use still there. Each case runs in a child that returns normally
// with the objects left in place: under the sanitizer a read of freed memory
// at exit ends the child with a non-zero status.
namespace {

rt::Ref<rt::Object> engineByName(bool awayFromData = true) {
    com::brevant::registerEngineClasses();
    const rt::Class* cls = rt::findClass("com.brevant.Engine");
    if (!cls) std::abort();
    // Away from the game data the engine fails to load it, but keeps itself in
    // Engine.engine first, as a script's engine does.
    if (awayFromData && chdir("/") != 0) std::abort();
    try {
        cls->create({});
    } catch (const rt::TextError&) {
    }
    auto engine = rt::getStatic(*cls, "engine").object();
    if (!engine) std::abort();
    return engine;
}

// A post-process pass in the engine's list, and a tween running when the process ends.
void engineWithPassAndTween() {
    auto engine = engineByName();
    auto pass = rt::createInstance("com.brevant.graphics.shaders.PostProcess",
                                   {"void main() { gl_FragColor = vec4(1.0); }", true});
    rt::callMethod(engine, "addShader", {pass});
    rt::callMethod(pass, "tweenUniform", {"uTime", 1.0, 60.0});
    auto script = rt::createInstance("com.brevant.behavior.Script", {});
    rt::callMethod(script, "tweenNumber", {"alpha", 1.0, 60.0});
}

struct ExitCase {
    const char* name;
    std::function<void()> make;
};

class EngineExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(EngineExit, TheProcessEndsCleanlyWithWhatAScriptLeft) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ExitCase& c = GetParam();
    EXPECT_EXIT(
        {
            c.make();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(ClassWideObjects, EngineExit,
                         ::testing::Values(ExitCase{"engine", [] { engineByName(); }},
                                           // Where the tests run beside the sample data, it loads.
                                           ExitCase{"engineWithWhatItFinds", [] { engineByName(false); }},
                                           ExitCase{"engineWithPassAndTween", engineWithPassAndTween}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

}  // namespace
