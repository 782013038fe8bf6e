#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/brevant/behavior/Behavior.h"
#include "game/menus/ScreenFixture.h"
#include "runtime/StringMap.h"
#include "scripts/menus/ScreenSheet.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using com::brevant::behavior::Behavior;

// A sheet with one selector over 0..4 moved by "left" (on press) and "right"
// (on release), and a count of drawn frames.
class ProbeSheet : public scripts::ScreenSheet {
public:
    void init() override {
        onKey("left", Edge::Press, &ProbeSheet::previous);
        onKey("right", Edge::Release, &ProbeSheet::next);
        onKey("Key T", Edge::Release, &ProbeSheet::next);
        drawWith(&ProbeSheet::draw);
    }
    void previous() { stepSelector("_Selector", selector, -1, 4); }
    void next() { stepSelector("_Selector", selector, +1, 4); }
    void draw(com::brevant::graphics::G&) { ++drawn; }
    double selector = 0;
    int drawn = 0;
};

class ScreenSheetTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (!engine) return;
        enter(3);
        probe = std::make_shared<ProbeSheet>();
        probe->wrapper = std::make_shared<Behavior>(rt::Dynamic(), engine, 999, "Probe", "ProbeSheet", true, false,
                                                    rt::StringMap::make(), "scene", false);
        probe->wrapper->enabled = true;
        probe->init();
        probe->addPropertyChangeListener("_Selector", rt::Dynamic(), rt::Function([this](const rt::Args& a) {
                                             seen.push_back(a[0].toNumber());
                                             return rt::Dynamic();
                                         }));
    }
    void TearDown() override {
        probe.reset();
        ScreenFixture::TearDown();
    }
    std::shared_ptr<ProbeSheet> probe;
    std::vector<double> seen;
};

// A wrap announces the out-of-range value first, then the wrapped one.
TEST_F(ScreenSheetTest, SelectorWrapsWithTwoNotices) {
    step({"+left"});
    EXPECT_EQ(probe->selector, 4);
    EXPECT_EQ(seen, (std::vector<double>{-1, 4}));
    seen.clear();
    step({"-left", "+right"});
    step({"-right"});
    EXPECT_EQ(probe->selector, 0);
    EXPECT_EQ(seen, (std::vector<double>{5, 0}));
}

// Handlers keep to their edge: holding "right" does nothing until it comes
// up; a press and release inside one step fire both edges; both controls of
// a pair in one step move twice; a disabled sheet neither acts nor draws.
TEST_F(ScreenSheetTest, EdgesPairsAndTheEnabledGuard) {
    step({"+right"});
    step();
    EXPECT_EQ(probe->selector, 0);
    step({"-right"});
    EXPECT_EQ(probe->selector, 1);

    step({"+left", "-left"});
    EXPECT_EQ(probe->selector, 0);

    step({"+right", "+Key T"});
    step({"-right", "-Key T"});
    EXPECT_EQ(probe->selector, 2);

    frames(2);
    EXPECT_GT(probe->drawn, 0);
    probe->wrapper->enabled = false;
    int drawn = probe->drawn;
    step({"+left"});
    step({"-left"});
    frames(2);
    EXPECT_EQ(probe->selector, 2);
    EXPECT_EQ(probe->drawn, drawn);
}

TEST_F(ScreenSheetTest, KeyboardVariantAndSceneSwitch) {
    setGame(gameattr::KEYBOARD, true);
    EXPECT_EQ(scripts::ScreenSheet::variant("menu/feedback.png"), "menu/k_feedback.png");
    EXPECT_EQ(scripts::ScreenSheet::variant("x.png"), "k_x.png");
    setGame(gameattr::KEYBOARD, false);
    EXPECT_EQ(scripts::ScreenSheet::variant("menu/feedback.png"), "menu/feedback.png");

    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(scripts::ScreenSheet::switchWithFades(42, 0.1, 0.1));
    EXPECT_TRUE(scripts::ScreenSheet::switchWithFades(16, 0.1, 0.1));
    // A second switch while the first fade runs is ignored.
    EXPECT_TRUE(scripts::ScreenSheet::switchWithFades(14, 0.1, 0.1));
    traces += ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(traced("the game has no scene 42"));
    ASSERT_TRUE(reach(16)) << traces;
    frames(20);
    EXPECT_EQ(sceneID(), 16);
}

}  // namespace
