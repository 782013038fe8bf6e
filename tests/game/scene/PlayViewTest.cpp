#include <cmath>
#include <cstdint>
#include <string>

#include "DataUtils.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "game/menus/ScreenFixture.h"
#include "scripts/TextLines.h"
#include "scripts/loader/FrameSheets.h"
#include "scripts/scoring/Design_113_113_DemoLevel.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

namespace {

using com::brevant::models::Actor;
using scripts::FrameSheets;

// The skater's flat palette colours, as the sample's sheets draw him.
constexpr uint32_t SHIRT = 0xE1E6E3;
constexpr uint32_t PANTS = 0x6BA4E6;

// The real game from the map select's start of map0 into the play scene, with
// the frame maps holding the sample's frames for the first facings, as the
// loading scene leaves them; the player rides, and the frame is looked at.
class PlayViewTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (!engine) return;
        auto s = game(gameattr::GameSETTINGS).array();
        for (auto [i, v] : std::initializer_list<std::pair<int, double>>{
                 {0, 0.12}, {1, 0.02}, {2, 0.5},  {3, 0.02},  {4, 0.03}, {5, 0},   {6, 600}, {7, 100},
                 {10, 30},  {11, 0.3}, {12, 40},  {20, 1.5},  {21, 0.2}, {22, 0.05}, {23, 1}, {30, 15},
                 {31, 10},  {33, 0.5}, {40, 0.05}, {41, 4},   {42, 2},   {43, 40}, {44, 6},   {45, 1},
                 {52, 2},   {53, 1.5}})
            s->set(i, v);
        setGame(gameattr::Scene_Width, 100);
        setGame(gameattr::Scene_Height, 60);
        // Four facings of the riding, ramp, airborne and bail frames keep the maps small.
        auto all = FrameSheets::gameMap(FrameSheets::ALL);
        auto masters = scripts::TextLines::list(DataUtils::getTextData("animtext/master.txt"));
        auto sheets = scripts::TextLines::list(DataUtils::getTextData("animtext/img_reg.txt"));
        for (int i = 0; i < masters->length(); ++i) {
            auto rows = scripts::TextLines::list(DataUtils::getTextData(FrameSheets::line(masters, i)));
            std::string file = FrameSheets::line(sheets, i);
            FrameSheets::cutRows(*all, DataUtils::getImageData(file), rows, 4, file);
        }
        FrameSheets::cutRows(*all, DataUtils::getImageData("anim/bail_all.png"),
                             scripts::TextLines::list(DataUtils::getTextData("animtext/anim_bail.txt")), 8, "bail");
    }

    std::shared_ptr<Actor> player() {
        auto list = Script::getActorsOfType(Script::getActorType(0)).array();
        for (int i = 0; list && i < list->length(); ++i) {
            auto a = list->get(i).objectAs<Actor>();
            if (a && a->isAlive() && !a->recycled) return a;
        }
        return nullptr;
    }
    std::string anim(const char* attribute) { return player()->getValue("ANIM", attribute).toText(); }
    bool rideUntil(const std::function<bool()>& done, int n) {
        for (int i = 0; i < n; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    // Where the skater's shirt and trousers lie on the screen: their centre and how many pixels.
    struct Figure {
        double x = 0, y = 0;
        int pixels = 0;
    };
    static Figure skaterIn(const platform::media::BitmapData& frame) {
        Figure f;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                uint32_t c = frame.getPixel(x, y);
                if (c != SHIRT && c != PANTS) continue;
                f.x += x;
                f.y += y;
                ++f.pixels;
            }
        if (f.pixels) {
            f.x /= f.pixels;
            f.y /= f.pixels;
        }
        return f;
    }
};

TEST_F(PlayViewTest, TheSkaterRidesMap0OnHisBoardAtHisPlace) {
    enter(5);
    auto select = sheet<scripts::Design_113_113_DemoLevel>("DemoLevel");
    ASSERT_TRUE(select);
    ::testing::internal::CaptureStdout();
    select->_customEvent_play();
    traces += ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(reach(0)) << traces;
    for (int i = 0; i < 30 && !player(); ++i) frames(1);
    ASSERT_TRUE(player()) << traces;
    frames(20);
    auto layer0 = engine->getLayer(0).objectAs<com::brevant::models::scene::layers::RegularLayer>();
    ASSERT_TRUE(layer0);
    EXPECT_EQ(layer0->alpha, 1);
    EXPECT_GE(layer0->numChildren(), 30);

    // Standing beside the board, then on it, pushing and rolling east.
    ASSERT_TRUE(rideUntil([&] { return anim("_CurrentACTOR") == "flat_none_onspot0dir0"; }, 60));
    tap("Space");
    ASSERT_TRUE(rideUntil([&] { return anim("_CurrentACTOR") == "flat_none_ridenoriding0dir0"; }, 80));
    tap("Key E");
    ASSERT_TRUE(rideUntil([&] { return anim("_CurrentACTOR").rfind("flat_none_push", 0) == 0; }, 40));
    ASSERT_TRUE(rideUntil([&] { return anim("_CurrentACTOR") == "flat_none_ridenoriding0dir0"; }, 200));
    frames(2);
    auto frame = shot("play_ride");
    EXPECT_GT(colours(*frame), 40u);
    // The camera keeps the skater in the middle of the screen, drawn from his frame.
    Figure f = skaterIn(*frame);
    EXPECT_GT(f.pixels, 150);
    EXPECT_NEAR(f.x, frame->width() / 2.0, 60);
    EXPECT_NEAR(f.y, frame->height() / 2.0, 80);
    EXPECT_FALSE(player()->getValue("ANIM", "_imgAnimFrame").isNull());

    // Up the fun box's ramp: the ramp frames, then into the air and down again.
    ASSERT_TRUE(rideUntil([&] { return anim("_CurrentACTOR").rfind("trans_left_", 0) == 0; }, 600)) << anim("_CurrentACTOR");
    EXPECT_FALSE(player()->getValue("ANIM", "_imgAnimFrame").isNull());
    shot("play_ramp");
    ASSERT_TRUE(rideUntil([&] { return anim("_CurrentACTOR").rfind("flat_none_ride", 0) == 0; }, 200));
    step({"+Space"});
    for (int i = 0; i < 30; ++i) step();
    step({"-Space"});
    ASSERT_TRUE(rideUntil([&] { return anim("_CurrentACTOR").rfind("air_none_", 0) == 0; }, 60)) << anim("_CurrentACTOR");
    EXPECT_FALSE(player()->getValue("ANIM", "_imgAnimFrame").isNull());
    frame = shot("play_air");
    f = skaterIn(*frame);
    EXPECT_GT(f.pixels, 150);
    // Not caught in the fall: the skater bails and lies on the ground.
    ASSERT_TRUE(rideUntil([&] { return anim("_debugcheckMAP") == "bailend"; }, 300)) << anim("_CurrentACTOR");
    EXPECT_FALSE(player()->getValue("ANIM", "_imgAnimFrame").isNull()) << anim("_CurrentACTOR");
    shot("play_bail");
    EXPECT_FALSE(traced("ERROR")) << traces;
}

}  // namespace
