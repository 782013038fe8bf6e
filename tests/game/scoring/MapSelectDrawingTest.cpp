#include <map>
#include <set>
#include <string>
#include <vector>

#include "com/brevant/graphics/G.h"
#include "game/scoring/MapSelectFixture.h"
#include "platform/media/PngCodec.h"
#include "scripts/scoring/Design_113_113_DemoLevel.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using com::brevant::graphics::G;

// A canvas that notes what is drawn on it, in order.
class NotingCanvas : public G {
public:
    void drawString(const std::string& text, double x, double y) override {
        calls.push_back("text " + text + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    void fillRect(double x, double y, double w, double h) override {
        calls.push_back("fill " + std::to_string(fillColor) + " " + std::to_string(int(x)) + "," +
                        std::to_string(int(y)) + " " + std::to_string(int(w)) + "x" + std::to_string(int(h)));
    }
    std::vector<std::string> calls;
};

class MapSelectDrawingTest : public MapSelectFixture {
protected:
    std::vector<std::string> draw() {
        auto screen = std::make_shared<scripts::Design_113_113_DemoLevel>();
        for (const char* a : {"_SelectorY", "_SelectorGAP", "_SHOWOVER", "_txtboxstate", "_txtGAPSTATE", "_TXTTrickGap",
                              "_ListunlockPTS", "_XposgapInfo"})
            rt::setField(rt::Ref<rt::Object>(screen), a, get(a));
        NotingCanvas g;
        screen->drawScreen(g);
        return g.calls;
    }
    static bool has(const std::vector<std::string>& calls, const std::string& call) {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }
};

// The points move left as they grow a digit.
TEST_F(MapSelectDrawingTest, PointsStepLeftWithEachDigit) {
    ASSERT_TRUE(enter());
    for (auto [points, x] : std::vector<std::pair<int, int>>{{9, 370}, {10, 350}, {99, 350}, {100, 330}}) {
        Script::setGameAttribute(gameattr::PTS, points);
        auto calls = draw();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], "text " + std::to_string(points) + " " + std::to_string(x) + ",90");
    }
}

// Browser closed: the points, the two selector marks and, with a box open,
// the price; nothing of the gap.
TEST_F(MapSelectDrawingTest, ClosedBrowserDrawsPointsMarksAndThePrice) {
    ASSERT_TRUE(enter());
    put("_SelectorY", 1);
    auto calls = draw();
    EXPECT_EQ(calls, std::vector<std::string>({"text 0 370,90", "fill 0 135,188 10x10", "fill 0 183,188 10x10"}));
    put("_txtboxstate", "lock");
    calls = draw();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3], "text 40 565,260");
}

// A locked gap shows its number, state, high score and a target above 0, no
// task marks; an open gap's tasks are grey while open and green once done.
TEST_F(MapSelectDrawingTest, GapTextsAndTaskMarks) {
    ASSERT_TRUE(enter());
    gameList(gameattr::LIST_HIGHSCORE)->set(0, 7);
    gameList(gameattr::LIST_TARGET)->set(0, 3);
    tap("Key Q");
    tap("Key T");
    auto calls = draw();
    for (const char* c : {"text 7 520,605", "text 2 393,520", "text LOCKED 465,520", "text 3 500,565"})
        EXPECT_TRUE(has(calls, c)) << c;
    EXPECT_EQ(calls.size(), 7u);

    gameList(gameattr::LIST_TARGET)->set(0, 0);
    gameList(gameattr::LIST_BOOLGAP)->set(1, 1);
    gameList(gameattr::LIST_TRICKGAP)->set(1, "bcfg");
    frames(2);
    calls = draw();
    EXPECT_FALSE(has(calls, "text 0 500,565")) << "no target running";
    const int frame = 0x333333, open = 0xCCCCCC, done = 0x99FF66;
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(has(calls, "fill " + std::to_string(frame) + " 640," + std::to_string(520 + 30 * k) + " 20x20")) << k;
    int marks[] = {done, open, done, open};
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(has(calls, "fill " + std::to_string(marks[k]) + " 642," + std::to_string(522 + 30 * k) + " 16x16"))
            << k;
}

// The real screen with the browser open on a gap with two tasks done: a
// picture with the task colours in it, kept beside the build for a person to look at.
TEST_F(MapSelectDrawingTest, TheScreenShowsTheGapAndItsTasks) {
    ASSERT_TRUE(enter());
    Script::setGameAttribute(gameattr::PTS, 120);
    gameList(gameattr::LIST_BOOLGAP)->set(2, 2);
    gameList(gameattr::LIST_TRICKGAP)->set(2, "bcfg");
    gameList(gameattr::LIST_HIGHSCORE)->set(0, 14);
    tap("Key Q");
    tap("Key T");
    tap("Key T");
    frames(40);
    auto shot = Script::captureScreenshot();
    ASSERT_TRUE(shot);
    platform::media::PngCodec::encodeFile(*shot, std::string(WG_BINARY_DIR) + "/map_select_screen.png");
    std::map<uint32_t, int> colours;
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x) ++colours[shot->getPixel(x, y)];
    EXPECT_GT(colours.size(), 50u) << "not a blank screen";
    EXPECT_GT(colours[0x99FF66], 100) << "done tasks";
    EXPECT_GT(colours[0xCCCCCC], 100) << "open tasks";
    EXPECT_EQ(traces.find("does not exist"), std::string::npos) << traces;
}

}  // namespace
