/*
 * Draws through a G onto two in-memory sprites and judges the result by the pixels that come out.
 * The fixture resets the Engine statics and moves to the demo project's directory before it makes
 * the G, because the constructor loads the default font by a path relative to that directory. Each
 * drawing test sets fields on the G, calls its draw methods and then renders both sprites into one
 * bitmap to look at single pixels or count the inked ones. Other checks read the G's own position,
 * data and font. Ink stays on the sprites between calls, so a test that draws twice clears them
 * itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "com/brevant/Engine.h"
#include "com/brevant/graphics/G.h"
#include "com/brevant/graphics/GraphicsClasses.h"
#include "com/brevant/graphics/fonts/BitmapFont.h"
#include "com/brevant/models/Font.h"
#include "platform/display/Sprite.h"
#include "platform/media/BitmapData.h"
#include <cstdlib>
#include <unistd.h>
#include "platform/system/FileSystem.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "TestTempDir.h"

using com::brevant::Engine;
using com::brevant::graphics::G;
using platform::display::Sprite;
using platform::media::BitmapData;
using platform::system::FileSystem;

namespace {

// Just the actor fields the canvas reads.
class FakeActor : public rt::Object {
public:
    // Pairs each name with its member, so that code holding only an rt::Object can look these
    // values up by name.
    static void describe(rt::ClassBuilder<FakeActor>& c) {
        c.name("test.graphics.FakeActor")
            .field("isHUD", &FakeActor::isHUD)
            .field("smoothMove", &FakeActor::smoothMove)
            .field("colX", &FakeActor::colX)
            .field("colY", &FakeActor::colY)
            .field("drawX", &FakeActor::drawX)
            .field("drawY", &FakeActor::drawY)
            .field("cacheWidth", &FakeActor::cacheWidth)
            .field("cacheHeight", &FakeActor::cacheHeight)
            .field("currOffset", &FakeActor::currOffset);
    }
    bool isHUD = false;
    bool smoothMove = false;
    double colX = 0, colY = 0, drawX = 0, drawY = 0, cacheWidth = 0, cacheHeight = 0;
    // Holds an object with x and y in the smooth-move test and stays unset in the camera test, so
    // the canvas has to cope with both.
    rt::Dynamic currOffset;
};

class GTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::resetStatics();
        // Set after the reset, which would otherwise overwrite it.
        Engine::SCALE = 1;
        // Remembered so that TearDown can go back, even after a test has moved on to a directory
        // of its own.
        previousDir_ = FileSystem::workingDirectory();
        FileSystem::setWorkingDirectory(std::string(WG_SOURCE_DIR) + "/tests/fixtures/engine-demo");
        com::brevant::graphics::registerGraphicsClasses();
        rt::registerClass<com::brevant::models::Font>();
        rt::registerClass<FakeActor>();
        // Made only after the directory change, because construction reads the default font's
        // files and throws when one is missing.
        g = std::make_shared<G>();
        g->setTarget(layer->graphics(), canvas);
    }
    void TearDown() override {
        FileSystem::setWorkingDirectory(previousDir_);
        Engine::resetStatics();
    }

    // Starts from a fully transparent bitmap and puts canvas over layer, so a pixel is nonzero
    // only where something was drawn. Ink outside w by h is cut off and can't be counted.
    std::shared_ptr<BitmapData> picture(int w = 40, int h = 30) {
        auto frame = BitmapData::create(w, h, true, 0);
        frame->draw(*layer);
        frame->draw(*canvas);
        return frame;
    }
    // Counts pixels that are not wholly zero. Opaque black is 0xFF000000 and therefore counts as
    // ink.
    static int inked(const BitmapData& b) {
        int n = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) n += b.getPixel32(x, y) != 0;
        return n;
    }
    // Leaves smoothMove off and drawX and drawY at 0, so the canvas has to place such an actor by
    // colX and colY.
    std::shared_ptr<FakeActor> actor(double colX, double colY, bool hud) {
        auto a = std::make_shared<FakeActor>();
        a->colX = colX;
        a->colY = colY;
        a->isHUD = hud;
        return a;
    }

    std::string previousDir_;
    std::shared_ptr<Sprite> layer = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> canvas = std::make_shared<Sprite>();
    std::shared_ptr<G> g;
};

TEST_F(GTest, OutlinesShowOnlyWithAStroke) {
    // Each shape is a function of the canvas, so the same call can be repeated with and without a
    // stroke. All of them fit into the 40 by 30 picture.
    const std::pair<const char*, std::function<void(G&)>> shapes[] = {
        {"line", [](G& c) { c.drawLine(2, 2, 30, 20); }},
        {"rect", [](G& c) { c.drawRect(2, 2, 20, 10); }},
        {"round rect", [](G& c) { c.drawRoundRect(2, 2, 20, 10, 4); }},
        {"circle", [](G& c) { c.drawCircle(15, 15, 8); }},
        {"polygon",
         [](G& c) {
             c.beginDrawPolygon();
             c.addPointToPolygon(2, 2);
             c.addPointToPolygon(20, 2);
             c.addPointToPolygon(10, 20);
             c.endDrawingPolygon();
         }},
    };
    for (const auto& [name, draw] : shapes) {
        for (int stroke : {0, 1}) {
            // Without this the ink of the previous shape would still be there and the pass with
            // stroke 0 would see it.
            layer->graphics()->clear();
            g->strokeSize = stroke;
            g->strokeColor = 0xFF0000;
            draw(*g);
            // Compares two truths: stroke 0 must leave no pixel at all, not even a hairline, and
            // stroke 1 must leave some.
            EXPECT_EQ(inked(*picture()) > 0, stroke > 0) << name << " stroke " << stroke;
        }
    }
}

TEST_F(GTest, FilledShapesTakeFillColourAndAnOutlineOnlyWithAStroke) {
    g->fillColor = 0x00FF00;
    g->fillRect(2, 2, 10, 10);
    auto p = picture();
    EXPECT_EQ(p->getPixel32(2, 2), 0xFF00FF00u);
    EXPECT_EQ(p->getPixel32(7, 7), 0xFF00FF00u);
    // Exactly 10 times 10 pixels, so no outline has widened the rectangle while no stroke is set.
    EXPECT_EQ(inked(*p), 100);

    layer->graphics()->clear();
    // A stroke of 2 centred on radius 10 covers distances 9 to 11 from (15, 15). The centre of
    // pixel (15, 5) is about 9.5 away and that of (25, 15) about 10.5, so both lie in the blue
    // ring.
    g->strokeSize = 2;
    g->strokeColor = 0x0000FF;
    g->fillCircle(15, 15, 10);
    p = picture();
    EXPECT_EQ(p->getPixel32(15, 15), 0xFF00FF00u);
    EXPECT_EQ(p->getPixel32(15, 5), 0xFF0000FFu);
    EXPECT_EQ(p->getPixel32(25, 15), 0xFF0000FFu);
}

TEST_F(GTest, RoundRectCornersAreNotScaledButFillPixelUsesTheEngineScale) {
    Engine::SCALE = 2;
    g->scaleX = g->scaleY = 2;
    // The rectangle scales to 20 by 20. With a corner radius of 5 the centre of pixel (1, 3) is
    // about 3.8 from the corner's centre (5, 5) and is filled. With a radius of 10 it would be
    // about 10.7 from (10, 10) and stay empty.
    g->fillRoundRect(0, 0, 10, 10, 10);
    // A 10-pixel corner ellipse covers (1, 3); a scaled 20-pixel one would not.
    EXPECT_NE(picture()->getPixel32(1, 3), 0u);

    layer->graphics()->clear();
    Engine::SCALE = 1;
    // Engine::SCALE and the canvas's own scale differ here, so the size and place of the pixel
    // show which one is used. The position (3.7, 1.2) loses its fractions and lands on (3, 1), and
    // the stroke of 4 adds nothing around it.
    g->scaleX = g->scaleY = 5;
    g->strokeSize = 4;
    g->fillColor = 0xFFFFFF;
    g->fillPixel(3.7, 1.2);
    auto p = picture();
    EXPECT_EQ(inked(*p), 1);
    EXPECT_EQ(p->getPixel32(3, 1), 0xFFFFFFFFu);
}

TEST_F(GTest, ActorShiftAddsTheCameraExceptOnTheHud) {
    // With this camera an actor at (20, 10) shows at (10, 5), while one on the HUD stays at (20,
    // 10).
    Engine::cameraX = -10;
    Engine::cameraY = -5;
    for (bool hud : {false, true}) {
        layer->graphics()->clear();
        g->translateToActor(actor(20, 10, hud));
        // The pen holds the actor's own place. The camera is added only while a shape is drawn, so
        // it must not show up in x here.
        EXPECT_EQ(g->x, 20);
        g->fillColor = 0xFFFFFF;
        g->fillRect(0, 0, 1, 1);
        // The circle has no stroke and the polygon has a single point, so neither leaves ink. They
        // are called to prove that each takes the camera shift back off the pen, or x and y would
        // drift.
        g->drawCircle(0, 0, 3);
        g->beginFillPolygon();
        g->addPointToPolygon(0, 0);
        g->endDrawingPolygon();
        EXPECT_EQ(g->x, 20);
        EXPECT_EQ(g->y, 10);
        auto p = picture();
        EXPECT_EQ(inked(*p), 1);
        EXPECT_NE(p->getPixel32(hud ? 20 : 10, hud ? 10 : 5), 0u) << "hud " << hud;
    }
}

TEST_F(GTest, ActorOriginFollowsSmoothMoveAndMoveToOffsetsFromIt) {
    auto a = actor(3, 4, false);
    // With smoothMove on, drawX and drawY decide the place and the values 3 and 4 in colX and colY
    // are ignored.
    a->smoothMove = true;
    a->drawX = 30;
    a->drawY = 20;
    a->cacheWidth = 5;
    a->cacheHeight = 7;
    auto offset = rt::AnonObject::make();
    offset->set("x", 1);
    offset->set("y", 2);
    a->currOffset = offset;
    g->scaleX = g->scaleY = 2;
    g->translateToActor(a);
    // Half of the width 5 counts as 2 and half of the height 7 as 3, both rounded down. The offset
    // is then taken off and the scale applied last: 2 * 27 = 54 and 2 * 15 = 30.
    EXPECT_EQ(g->x, 2 * (30 - 2 - 1));
    EXPECT_EQ(g->y, 2 * (20 - 3 - 2));
    g->moveTo(1, 1);
    // The step of 1 is scaled too and starts at the actor's origin: 54 + 2 = 56.
    EXPECT_EQ(g->x, 2 * 27 + 2);
    // Drops the actor as origin, so the same moveTo now counts from the screen's corner and gives
    // 2 * 1 = 2.
    g->translateToScreen();
    g->moveTo(1, 1);
    EXPECT_EQ(g->x, 2);
    EXPECT_FALSE(g->drawActor);
}

TEST_F(GTest, PolygonsCloseBackToTheFirstPoint) {
    g->strokeSize = 1;
    g->strokeColor = 0xFFFFFF;
    // Moves the corners to (5, 5), (25, 5) and (5, 25). Only the first two edges are given as
    // points, so ink at (5, 15) can come only from the closing edge.
    g->translate(5, 5);
    g->beginDrawPolygon();
    g->addPointToPolygon(0, 0);
    g->addPointToPolygon(20, 0);
    g->addPointToPolygon(0, 20);
    g->endDrawingPolygon();
    auto p = picture();
    // The closing edge runs down the left side.
    EXPECT_NE(p->getPixel32(5, 15), 0u);
    EXPECT_NE(p->getPixel32(15, 5), 0u);

    layer->graphics()->clear();
    g->fillColor = 0xFFFFFF;
    g->beginFillPolygon();
    // One point encloses no area, so ending the polygon must draw nothing and still leave the pen
    // where translate put it.
    g->addPointToPolygon(3, 3);
    g->endDrawingPolygon();
    EXPECT_EQ(inked(*picture()), 0);
    EXPECT_EQ(g->x, 5);
}

TEST_F(GTest, PackedColourAddsTheOpacityOnTop) {
    EXPECT_EQ(g->toARGB(0x123456, 255), static_cast<int>(0xFF123456u));
    EXPECT_LT(g->toARGB(0x123456, 255), 0);
    // Opacity is added, not combined bit by bit: 0x1000000 + 0x1000000 = 0x2000000, where an OR
    // would give 0x1000000.
    EXPECT_EQ(g->toARGB(0x1000000, 1), 0x2000000);
}

TEST_F(GTest, ImagesDrawAtTheScaledPointWithOptionalRotation) {
    auto image = BitmapData::create(4, 2, true, 0xFFFF0000);
    g->scaleX = g->scaleY = 2;
    g->alpha = 0.5;
    g->drawImage(image, 3, 4);
    // The point (3, 4) is scaled to (6, 8) and the alpha comes last. The image itself keeps its
    // size, so 4 by 2 gives the 8 inked pixels below.
    EXPECT_EQ(g->data, (std::vector<double>{6, 8, 0, 0.5}));
    auto p = picture();
    EXPECT_EQ(inked(*p), 8);
    EXPECT_NE(p->getPixel32(6, 8), 0u);
    // Turned a quarter about its top-left corner, it hangs down from there.
    g->drawImage(image, 10, 2, 1.5707963267948966);
    // The angle goes in at index 3 and makes the list one longer. The corner is at (20, 4), so the
    // turned image covers x from 18 to 20 and y from 4 to 8, which includes (19, 6).
    EXPECT_EQ(g->data.size(), 5u);
    EXPECT_DOUBLE_EQ(g->data[3], 1.5707963267948966);
    EXPECT_NE(picture()->getPixel32(19, 6), 0u);
}

TEST_F(GTest, FontFallsBackToTheDefaultAndNullIsIgnored) {
    ASSERT_TRUE(g->defaultFont);
    EXPECT_TRUE(g->defaultFont->isDefault);
    ASSERT_TRUE(g->bitmapFontOf(g->defaultFont));
    // No font has been chosen yet, so drawing text has to settle on the default one.
    g->drawString("A", 0, 0);
    EXPECT_EQ(g->font, g->defaultFont);
    auto other = std::make_shared<com::brevant::models::Font>(-1, 0, "other", true);
    g->setFont(other);
    // Null leaves the chosen font alone. Going back to the default takes resetGraphicsSettings.
    g->setFont(nullptr);
    EXPECT_EQ(g->font, other);
    g->resetGraphicsSettings();
    EXPECT_EQ(g->font, g->defaultFont);
}

TEST_F(GTest, AMissingDefaultFontFileStopsTheStartNamingIt) {
    TestTempDir tmp("gtest-font");
    const std::string dir = tmp.str();
    FileSystem::createDirectory(dir + "/assets/graphics");
    // Only the description is copied, so the image is the one file that can be missing and the
    // error has to name it.
    FileSystem::writeText(dir + "/" + G::DEFAULT_FONT_DESCRIPTION,
                          FileSystem::readText(std::string(WG_SOURCE_DIR) + "/tests/fixtures/engine-demo/" + G::DEFAULT_FONT_DESCRIPTION));
    FileSystem::setWorkingDirectory(dir);
    try {
        // Construction alone loads the font. This local canvas hides the fixture's sprite of the
        // same name.
        G canvas;
        ADD_FAILURE() << "started without the font's image";
    } catch (const rt::TextError& e) {
        EXPECT_NE(std::string(e.what()).find(G::DEFAULT_FONT_IMAGE), std::string::npos) << e.what();
    }
}

// The default font's text lands where it is asked to, pixel for pixel.
TEST_F(GTest, TextWithTheDefaultFontMatchesTheExpectedPicture) {
    g->alpha = 1;
    g->drawString("Hi 42!", 2, 3);
    auto p = picture(40, 12);
    const std::string expected = std::string(WG_TEST_DIR) + "/engine/graphics/fixtures/default-font-text.png";
    // With the variable set to anything but an empty text, the expected file is rewritten first.
    // The comparison below then reads back what this run drew, so it tells nothing about a change
    // in the text.
    if (const char* update = std::getenv("WG_UPDATE_PICTURES"); update && *update) {
        auto png = p->encodePng();
        FileSystem::writeBytes(expected, png.data(), png.size());
    }
    auto want = BitmapData::fromPngFile(expected);
    // The sizes must agree first, because the loop reads both pictures at the same coordinates. It
    // stops at the first pixel that differs.
    ASSERT_EQ(want->width(), p->width());
    ASSERT_EQ(want->height(), p->height());
    for (int y = 0; y < p->height(); ++y)
        for (int x = 0; x < p->width(); ++x)
            ASSERT_EQ(p->getPixel32(x, y), want->getPixel32(x, y)) << x << "," << y;
    // "H" starts at the pen and nothing is drawn left of or above it.
    EXPECT_NE(p->getPixel32(2, 3), 0u);
    for (int y = 0; y < 12; ++y) EXPECT_EQ(p->getPixel32(1, y), 0u);
}

// A script's scale, position or font settings may be any number: the pen and
// the glyphs stay within the font's reach instead of converting out of range.
TEST_F(GTest, AbsurdScriptValuesDrawTextWithinReach) {
    using com::brevant::graphics::fonts::BitmapFont;
    // The last two are the ends of the 32-bit integer range; the others can't be converted to an
    // int at all.
    const double absurd[] = {1e30, -1e30, std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                             2147483647.0, -2147483648.0};
    // Walks the glyph data in groups of nine numbers and checks those at 0, 1 and 3. Empty data
    // fails as well, so text may not simply be skipped. The picture is thrown away, since
    // rendering only has to finish.
    auto expectWithinReach = [&](double v) {
        ASSERT_FALSE(g->drawData.empty()) << v;
        for (std::size_t i = 0; i < g->drawData.size(); i += 9)
            for (std::size_t k : {i, i + 1, i + 3}) {
                EXPECT_TRUE(std::isfinite(g->drawData[k])) << v << " at " << k;
                EXPECT_LE(std::abs(g->drawData[k]), BitmapFont::REACH) << v << " at " << k;
            }
        picture();
    };
    auto font = g->defaultFont;
    for (double v : absurd) {
        g->scaleX = v;
        g->scaleY = -v;
        g->drawString("Hi", 1, 1);
        expectWithinReach(v);
        g->scaleX = g->scaleY = 1;
        g->drawString("Hi", v, -v);
        expectWithinReach(v);
        // The font is shared with the canvas, so these settings act on the next drawString and
        // have to be put back before the next value's turn.
        font->fontScale = v;
        font->letterSpacing = rt::intPart(v);
        g->drawString("Hi", 1, 1);
        expectWithinReach(v);
        font->fontScale = 1;
        font->letterSpacing = 0;
    }
}

// What a draw event's script may give every member of the canvas by name:
// each shape ends drawn, clipped or refused, never in a loop or an allocation
// the numbers size, and the picture renders.
TEST_F(GTest, HugeNumbersByNameEndDrawnClippedOrRefused) {
    // The lowest 32-bit integer is written as a difference because 2147483648 doesn't fit an int.
    const rt::Dynamic numbers[] = {1e9, 2147483647, -2147483647 - 1, 1e300, std::numeric_limits<double>::quiet_NaN(), -1};
    auto picture4 = rt::Dynamic(rt::Ref<rt::Object>(BitmapData::create(4, 4, true, 0xFF336699u)));
    const rt::Class* cls = g->getClass();
    ASSERT_TRUE(cls);
    // Swallows whatever the calls print; the text is fetched at the end only to close the capture.
    testing::internal::CaptureStdout();
    for (const rt::Dynamic& n : numbers) {
        // The names come from the registered class, so a newly registered method is tried without
        // a change here.
        for (const std::string& m : cls->methodNames()) {
            // Form 0 passes the number everywhere, form 1 starts with two ordinary values so that
            // the later ones are reached, and form 2 puts a real bitmap first for methods that
            // want an image.
            for (int form = 0; form < 3; ++form) {
                rt::Args a(6, n);
                if (form == 1) a[0] = a[1] = rt::Dynamic(1);
                if (form == 2) a[0] = picture4;
                if (m == "drawString") a[0] = rt::Dynamic("Hi");
                // A TextError counts as a proper refusal. An exception of another type escapes and
                // fails the test.
                try {
                    rt::callMethod(g, m, a);
                } catch (const rt::TextError&) {
                }
            }
        }
        // A polygon of points at the number, and the canvas's own settings at it.
        for (const char* f : {"x", "y", "scaleX", "scaleY", "alpha", "strokeSize", "pointCounter", "firstX", "firstY"}) {
            // Kept and restored so that each setting is tried alone, with the others at ordinary
            // values.
            rt::Dynamic was = rt::getField(g, f);
            rt::setField(g, f, n);
            for (const char* m : {"drawRect", "fillRoundRect", "drawCircle", "drawLine", "fillPixel", "drawString"}) {
                rt::Args a(6, rt::Dynamic(3));
                if (std::string(m) == "drawString") a[0] = rt::Dynamic("Hi");
                try {
                    rt::callMethod(g, m, a);
                } catch (const rt::TextError&) {
                }
            }
            rt::setField(g, f, was);
        }
        SCOPED_TRACE(n.toText());
        picture(16, 12);
        // Both sprites are emptied, or the shapes of one number would be rendered again with the
        // next.
        layer->graphics()->clear();
        canvas->removeChildren();
    }
    testing::internal::GetCapturedStdout();
}

}  // namespace
