/*
 * Feeds Universal::fitScreen made-up stage and display sizes and checks the fit it returns: the
 * engine scale and image folder, the remaining stretch, the offsets, the clip size and the trace
 * lines. The engine scale picks the artwork size first, and scaleX and scaleY then cover what is
 * left between the enlarged stage and the screen. Full-screen cases share one input builder, while
 * windowed cases fill the input by hand. The last tests read the list of enabled scales from XML,
 * including malformed lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Universal.h"
#include "runtime/TextError.h"

namespace {

// The stage stays at 1024 by 704, so a test varies only the display, the enabled scales and the
// mode. Mode 3, the default, selects the letterbox algorithm.
Universal::FitInput fullScreenAt(double w, double h, std::vector<bool> scales, int mode = 3) {
    Universal::FitInput in;
    in.settings.scaleMode = mode;
    in.fullScreen = true;
    in.stageCurrentWidth = 1024;
    in.stageCurrentHeight = 704;
    in.displayWidth = w;
    in.displayHeight = h;
    in.dpi = 96;
    in.enabledScales = std::move(scales);
    return in;
}

// Entries are positional: the first enables 1x, the second 1.5x, the third 2x.
const std::vector<bool> ONLY_1X = {true, false, false, false, false};
const std::vector<bool> UP_TO_1_5X = {true, true, false, false, false};

// The height limits the fit: 1080/704 is about 1.53 against 1920/1024 = 1.875. At 1.5x the stage
// is 1536 by 1056, so a stretch of 1080/1056 remains. The picture is then about 1571 wide, which
// leaves (1920 - 1571) / 2 = 174.5 on each side.
TEST(UniversalScreenFit, LetterboxAt1080pWithOneAndAHalf) {
    auto r = Universal::fitScreen(fullScreenAt(1920, 1080, UP_TO_1_5X));
    EXPECT_EQ(r.scale, 1.5);
    EXPECT_EQ(r.imgBase, "1.5x");
    EXPECT_EQ(r.theoretical, 1.5);
    EXPECT_NEAR(r.scaleX, 1080.0 / 1056.0, 1e-9);
    EXPECT_EQ(r.scaleY, r.scaleX);
    EXPECT_NEAR(r.x, 174.5, 0.1);
    EXPECT_NEAR(r.y, 0, 1e-9);
    EXPECT_EQ(r.clipWidth, 1536);
    EXPECT_EQ(r.clipHeight, 1056);
}

// With only 1x artwork the whole enlargement of about 1.53 moves into scaleX, and the clip size
// stays that of the plain stage.
TEST(UniversalScreenFit, LetterboxAt1080pWithOneAndAHalfDisabled) {
    auto r = Universal::fitScreen(fullScreenAt(1920, 1080, ONLY_1X));
    EXPECT_EQ(r.scale, 1);
    EXPECT_EQ(r.imgBase, "1x");
    EXPECT_NEAR(r.scaleX, 1080.0 / 704.0, 1e-9);
    EXPECT_EQ(r.clipWidth, 1024);
    EXPECT_EQ(r.clipHeight, 704);
}

TEST(UniversalScreenFit, TracesComeInOrder) {
    auto r = Universal::fitScreen(fullScreenAt(1920, 1080, UP_TO_1_5X));
    const std::vector<std::string> expected = {
        "Stage Width: 1024", "Stage Height: 704",     "Screen Width: 1920", "Screen Height: 1080",
        "Screen DPI: 96",    "Theoretical Scale: 1.5", "Max Scale: 1",       "Engine Scale: 1.5x",
        "1920",              "1080",                  "true",               "Algorithm: Scale to Fit (Letterbox)"};
    // Asserted before any indexing, because the loop and the two checks counted from the end would
    // otherwise read past a shorter list.
    ASSERT_GE(r.traces.size(), expected.size() + 2);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(r.traces[i], expected[i]) << i;
    EXPECT_EQ(r.traces[r.traces.size() - 2].rfind("Scale X: 1.02", 0), 0u);
    EXPECT_EQ(r.traces.back().rfind("Scale Y: 1.02", 0), 0u);
}

TEST(UniversalScreenFit, EngineScaleTakesTheLargestEnabledThatFits) {
    struct Case {
        double w, h;
        std::vector<bool> scales;
        double scale;
        const char* folder;
        double theoretical;
    };
    // The two numbers differ when a scale is switched off: theoretical depends on the sizes alone,
    // while scale drops to the next enabled entry, as in 2 against 1.5 in the first row.
    const Case cases[] = {
        {2048, 1408, {true, true, false, true, true}, 1.5, "1.5x", 2},  // 2x disabled
        {2048, 1408, {true, false, false, true, true}, 1, "1x", 2},     // neither
        {2048, 1408, {true, true, true, true, true}, 2, "2x", 2},
        {4096, 2816, {true, true, true, true, true}, 4, "4x", 4},
        {4096, 2816, {true, true}, 1.5, "1.5x", 4},                   // missing entries count as disabled
        {1408, 2048, {true, true, true}, 2, "2x", 2},                  // portrait screen, landscape stage
    };
    for (const Case& c : cases) {
        auto r = Universal::fitScreen(fullScreenAt(c.w, c.h, c.scales));
        EXPECT_EQ(r.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(r.imgBase, c.folder) << c.w << "x" << c.h;
        EXPECT_EQ(r.theoretical, c.theoretical) << c.w << "x" << c.h;
    }
}

// At 800 by 600 the ratio is about 0.78, which rounds down to 0 and has to be raised to 1. At 2200
// by 1500 the smaller ratio is about 2.13, so the factor is 2 and 76 pixels remain on the left.
// Modes without an algorithm of their own, such as 7 and -1, behave like 0.
TEST(UniversalScreenFit, IntegerScalingNeverGoesBelowOne) {
    for (int mode : {0, 7, -1}) {
        auto small = Universal::fitScreen(fullScreenAt(800, 600, ONLY_1X, mode));
        EXPECT_EQ(small.scaleX, 1) << mode;
        EXPECT_EQ(small.traces[small.traces.size() - 3], "Algorithm: No Scaling (Integer Scaling)");
        auto big = Universal::fitScreen(fullScreenAt(2200, 1500, ONLY_1X, mode));
        EXPECT_EQ(big.scaleX, 2) << mode;
        EXPECT_NEAR(big.x, (2200 - 2048) * 0.5, 1e-9);
    }
}

TEST(UniversalScreenFit, StretchFillAndFitFullScreen) {
    auto stretch = Universal::fitScreen(fullScreenAt(1920, 1080, ONLY_1X, 2));
    EXPECT_NEAR(stretch.scaleX, 1920.0 / 1024, 1e-9);
    EXPECT_NEAR(stretch.scaleY, 1080.0 / 704, 1e-9);
    auto fill = Universal::fitScreen(fullScreenAt(1920, 1080, ONLY_1X, 4));
    EXPECT_NEAR(fill.scaleX, 1920.0 / 1024, 1e-9);
    // Filling uses the larger ratio, 1.875, so the picture is 1320 high and y is -120: the
    // overflow is cut equally at top and bottom.
    EXPECT_NEAR(fill.y, (1080 - 704 * fill.scaleY) * 0.5, 1e-9);
    auto fitFull = Universal::fitScreen(fullScreenAt(1920, 1080, ONLY_1X, 5));
    // The logical stage grows to fill the screen instead of being centred.
    EXPECT_NEAR(fitFull.scaleX, 1080.0 / 704, 1e-9);
    EXPECT_EQ(fitFull.x, 0);
    // 1920 / (1080/704) is about 1251.56, and the fraction is dropped, not rounded.
    EXPECT_EQ(fitFull.clipWidth, 1251);
    EXPECT_EQ(fitFull.clipHeight, 704);
}

// The display would allow 1.5x and that scale is enabled, yet gameImageBase decides here. No
// algorithm runs, so no trace may mention one.
TEST(UniversalScreenFit, WindowedAtTheConfiguredWidthUsesTheGameScale) {
    Universal::FitInput in;
    in.stageCurrentWidth = 1024;
    in.stageCurrentHeight = 704;
    in.displayWidth = 1920;
    in.displayHeight = 1080;
    in.enabledScales = UP_TO_1_5X;
    in.settings.gameImageBase = "1x";
    auto r = Universal::fitScreen(in);
    EXPECT_EQ(r.scale, 1);
    EXPECT_EQ(r.imgBase, "1x");
    EXPECT_EQ(r.scaleX, 1);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.clipWidth, 1024);
    EXPECT_EQ(r.clipHeight, 704);
    for (const auto& t : r.traces) EXPECT_EQ(t.find("Algorithm"), std::string::npos);
}

// No display size is given: the window's own 1280 by 720 serves as the screen, and the height
// ratio 720/704 is the smaller one.
TEST(UniversalScreenFit, WindowedAtAnotherWidthFitsToTheStage) {
    Universal::FitInput in;
    in.stageCurrentWidth = 1280;
    in.stageCurrentHeight = 720;
    in.enabledScales = ONLY_1X;
    auto r = Universal::fitScreen(in);
    EXPECT_EQ(r.traces[2], "Screen Width: 1280");
    EXPECT_NEAR(r.scaleX, 720.0 / 704, 1e-9);
}

TEST(UniversalScreenFit, TabletSizedDisplaySetsItsDeviceFlag) {
    auto r = Universal::fitScreen(fullScreenAt(1024, 768, ONLY_1X));
    EXPECT_TRUE(r.tabletIOS);
    EXPECT_FALSE(r.standardIOS);
}

// The entries keep their positions, so a value with a capital letter or a trailing space becomes
// false instead of being skipped.
TEST(UniversalScreenFit, ScaleListReadsOnlyExactTrue) {
    const std::string xml =
        "<game><projectScales/><desktopScales>"
        "<scale enabled=\"true\"/><scale enabled=\"True\"/><scale enabled=\"true \"/><scale enabled=\"true\"/>"
        "</desktopScales></game>";
    EXPECT_EQ(Universal::readEnabledScales(xml, "game.xml"), (std::vector<bool>{true, false, false, true}));
}

// The four inputs lack projectScales, lack desktopScales, lack the enabled attribute, and are not
// well-formed XML.
TEST(UniversalScreenFit, BadScaleListNamesTheFile) {
    const char* bad[] = {"<game><desktopScales/></game>", "<game><projectScales/></game>",
                         "<game><projectScales/><desktopScales><scale/></desktopScales></game>", "<game><unclosed>"};
    for (const char* xml : bad) {
        try {
            Universal::readEnabledScales(xml, "assets/data/game.xml");
            ADD_FAILURE() << "no error for " << xml;
        } catch (const rt::TextError& e) {
            EXPECT_NE(std::string(e.what()).find("assets/data/game.xml"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
