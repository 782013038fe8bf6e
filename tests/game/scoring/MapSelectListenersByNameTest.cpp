/*
 * Calls the map select's onDraw and onUpdate through the runtime's lookup by name, on the script
 * that the running engine holds. Drawing is observed through a canvas that records its calls,
 * updating through a scene attribute that the step fills in. Both are tried with the behavior
 * enabled and then disabled, and the screen must have been entered first.
 */
#include <memory>
#include <string>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/behavior/BehaviorManager.h"
#include "com/brevant/graphics/G.h"
#include "game/scoring/MapSelectFixture.h"
#include "runtime/Array.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "scripts/GameAttributes.h"

namespace {

// A canvas that notes the texts and squares drawn on it.
class ListeningCanvas : public com::brevant::graphics::G {
public:
    void drawString(const std::string& text, double x, double y) override {
        calls.push_back(text + "@" + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    // The size is left out of the note, so these tests check only where a square is drawn.
    void fillRect(double x, double y, double, double) override {
        calls.push_back("square@" + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    std::vector<std::string> calls;
};

// The map select's two listener bodies, reached by name on the running screen.
class MapSelectListenersByNameTest : public MapSelectFixture {
protected:
    // Null until the scene holding the behavior is entered, which is why the tests assert on it
    // before calling.
    rt::Ref<com::brevant::behavior::Script> screen() {
        auto b = sample->engine->behaviors->find("DemoLevel");
        return b ? b->script : nullptr;
    }
    // The argument and the recorder are passed separately, so that a value which is no canvas can
    // be sent while the recorder shows that nothing was drawn. Notes add up over calls on one
    // recorder.
    std::vector<std::string> drawByName(const rt::Dynamic& canvasOrNot, const std::shared_ptr<ListeningCanvas>& c) {
        rt::callMethod(screen(), "onDraw", {canvasOrNot, 0, 0});
        return c->calls;
    }
};

TEST_F(MapSelectListenersByNameTest, OnDrawAndOnUpdateAreMembers) {
    const rt::Class* c = rt::findClass("scripts.Design_113_113_DemoLevel");
    ASSERT_TRUE(c);
    for (const char* m : {"onDraw", "onUpdate"}) EXPECT_TRUE(c->findMethod(m)) << m;
}

TEST_F(MapSelectListenersByNameTest, OnDrawDrawsTheScreenOnTheCanvasItIsGiven) {
    ASSERT_TRUE(enter());
    ASSERT_TRUE(screen());
    Script::setGameAttribute(gameattr::PTS, 42);
    auto canvas = std::make_shared<ListeningCanvas>();
    auto calls = drawByName(rt::Dynamic(rt::Ref<rt::Object>(canvas)), canvas);
    ASSERT_FALSE(calls.empty());
    // The points are drawn first; two digits put them at x 350.
    EXPECT_EQ(calls[0], "42@350,90");

    // Anything but a canvas draws nothing, and so does the screen switched off.
    auto other = std::make_shared<ListeningCanvas>();
    EXPECT_TRUE(drawByName(rt::Dynamic(7), other).empty());
    Script::disableBehaviorForScene("DemoLevel");
    // This time the argument is a real canvas, so only the disabled behavior can keep the notes
    // empty.
    EXPECT_TRUE(drawByName(rt::Dynamic(rt::Ref<rt::Object>(other)), other).empty());
}

TEST_F(MapSelectListenersByNameTest, OnUpdateRunsTheScreensStepWhileEnabled) {
    ASSERT_TRUE(enter());
    ASSERT_TRUE(screen());
    // The frames run by enter may have set the text already, so it is cleared to show that this
    // call fills it.
    put("_txtGAPSTATE", "");
    rt::callMethod(screen(), "onUpdate", {10});
    EXPECT_EQ(get("_txtGAPSTATE").toText(), "LOCKED");  // the first gap of a fresh record
    Script::disableBehaviorForScene("DemoLevel");
    // Cleared after disabling, so text found below could only come from the call by name.
    put("_txtGAPSTATE", "");
    rt::callMethod(screen(), "onUpdate", {10});
    EXPECT_EQ(get("_txtGAPSTATE").toText(), "");
}

}  // namespace
