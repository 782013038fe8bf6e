/*
 * Checks that the cursor statics on Script change what the headless backend reports, both when
 * called directly and when called by name through reflection. The first hide is made before any
 * window exists. The remaining calls run inside the ready callback given to createWindow, where
 * each reading goes into a vector that is compared once the run is over.
 */
#include <gtest/gtest.h>

#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "com/brevant/behavior/Script.h"
#include "platform/backend/Application.h"
#include "platform/backend/Backend.h"
#include "platform/system/FrameClock.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"

using com::brevant::behavior::Script;
using platform::backend::Application;

namespace {

class CursorTest : public ::testing::Test {
protected:
    void TearDown() override {
        Application::reset();
        platform::system::FrameClock::useRealClock();
    }
    static void run(const std::function<void()>& onReady) {
        // A headless launch of one frame is enough, because the readings are all taken in onReady.
        platform::backend::LaunchOptions o;
        o.headless = true;
        o.frames = 1;
        Application::init(o);
        Application::createWindow(320, 240, 65, 0, 0, "cursor", onReady);
    }
};

// The statics switch the backend's cursor, directly and by name; a choice made
// before the window opens holds once it is open.
TEST_F(CursorTest, ShowAndHideSwitchTheBackendsCursor) {
    com::brevant::registerEngineClasses();
    registerRootClasses();
    const rt::Class* script = rt::findClass("com.brevant.behavior.Script");
    ASSERT_TRUE(script);
    Script::hideCursor();
    EXPECT_FALSE(Application::cursorVisible());
    std::vector<bool> seen;
    run([&] {
        platform::backend::Backend* backend = Application::backend();
        ASSERT_TRUE(backend && backend->isHeadless());
        // This first reading is false because of the hide made before launch, and the calls below
        // then flip it to true, false and true.
        seen.push_back(backend->cursorVisible());
        Script::showCursor();
        seen.push_back(backend->cursorVisible());
        rt::callStatic(*script, "hideCursor", {});
        seen.push_back(backend->cursorVisible());
        rt::callStatic(*script, "showCursor", {});
        seen.push_back(backend->cursorVisible());
    });
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
}

}  // namespace
