/*
 * Checks how scene backgrounds fill an area. ImageBackground::drawRepeated replaces a small image
 * with a larger one made of whole copies, and keeps one that already covers the screen.
 * ColorBackground fills a rectangle on a Graphics, which is then rendered to a bitmap to read the
 * colour back.
 */
#include <gtest/gtest.h>

#include "com/brevant/Engine.h"
#include "com/brevant/models/background/ColorBackground.h"
#include "com/brevant/models/background/ImageBackground.h"
#include "platform/display/Shape.h"
#include "platform/media/BitmapData.h"

using com::brevant::Engine;
using namespace com::brevant::models::background;

namespace {

TEST(BackgroundTest, DrawRepeatedCoversTheScreen) {
    struct Case { int iw, ih, w, h, outW, outH; };
    // 300 x 200 needs 4 columns and 4 rows to cover 1024 x 704, giving 1200 x 800. For 256 x 704
    // the width gets 5 copies, 1280, although 4 would fit exactly, while the height already covers
    // the screen and stays at one copy.
    for (const Case& c : {Case{300, 200, 1024, 704, 1200, 800}, Case{256, 704, 1024, 704, 1280, 704},
                          Case{2000, 1000, 1024, 704, 2000, 1000}}) {
        ImageBackground bg(9, -99, "B", {}, 0, 0, true);
        bg.img = platform::media::BitmapData::create(c.iw, c.ih, true, 0xFF336699u);
        auto before = bg.img;
        bg.drawRepeated(nullptr, c.w, c.h);
        EXPECT_TRUE(bg.repeated);
        EXPECT_EQ(bg.img->width(), c.outW) << c.iw;
        EXPECT_EQ(bg.img->height(), c.outH) << c.ih;
        EXPECT_EQ(bg.img->getPixel32(c.outW - 1, c.outH - 1), 0xFF336699u) << "every pixel is a copy";
        if (c.outW == c.iw) {
            EXPECT_EQ(bg.img, before) << "a large enough image is kept";
        }
    }
}

TEST(BackgroundTest, EmptyImageIsNotTiled) {
    ImageBackground bg(9, -99, "B", {}, 0, 0, true);
    bg.img = platform::media::BitmapData::create(0, 0);
    bg.drawRepeated(nullptr, 100, 100);
    EXPECT_EQ(bg.img->width(), 0) << "an image below one pixel is guarded, not divided by";
}

TEST(BackgroundTest, ColourBackgroundsDrawTheirColour) {
    struct Case { ColorBackground bg; bool drawn; uint32_t pixel; };
    Case cases[] = {{ColorBackground(0xFFFFFFFE), true, 0xFFFFFFFEu},
                    {ColorBackground(ColorBackground::WHITE), true, 0xFFFFFFFFu},
                    {ColorBackground(static_cast<std::int32_t>(0xFF000000u)), true, 0xFF000000u},
                    {*ColorBackground::none(), false, 0}};
    for (auto& c : cases) {
        auto shape = std::make_shared<platform::display::Shape>();
        c.bg.draw(*shape->graphics(), 0, 0, 4, 4);
        EXPECT_EQ(!shape->graphics()->empty(), c.drawn) << std::hex << c.bg.bgColor;
        if (!c.drawn) continue;
        // The frame starts fully transparent, so an opaque pixel can only come from the shape.
        auto frame = platform::media::BitmapData::create(4, 4, true, 0);
        frame->draw(*shape);
        EXPECT_EQ(frame->getPixel32(2, 2), c.pixel) << std::hex << c.bg.bgColor;
    }
    EXPECT_EQ(ColorBackground(ColorBackground::WHITE).bgColor, 0xFFFFFF);
}

}  // namespace
