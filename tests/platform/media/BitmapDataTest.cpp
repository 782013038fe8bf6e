/*
 * Pins down the pixel rules of BitmapData, where a pixel is a 0xAARRGGBB word with straight, not
 * premultiplied, colour. Areas are clipped to the bitmaps involved, reads outside give 0 and
 * writes outside are ignored. Opaque bitmaps force alpha to 0xFF on each way of writing tried
 * here. Sections cut from an indexed sheet must behave as private copies, whichever way they are
 * written. Most tests write known words, run one operation and compare single pixels or the bytes
 * from getPixels.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/media/BitmapData.h"
#include "platform/system/ByteArray.h"

using platform::geom::ColorTransform;
using platform::geom::Point;
using platform::geom::Rectangle;
using platform::media::BitmapData;
using platform::media::BitmapDataChannel;

TEST(BitmapDataTest, DefaultsAndPixelAccess) {
    BitmapData b(3, 2);
    EXPECT_TRUE(b.transparent());
    // Without further arguments a bitmap is transparent and filled with opaque white.
    EXPECT_EQ(b.getPixel32(2, 1), 0xFFFFFFFFu);
    b.setPixel32(1, 1, 0x12345678);
    EXPECT_EQ(b.getPixel32(1, 1), 0x12345678u);  // straight pixels read back unchanged
    // The top byte of the argument is dropped: 0xFF is ignored and the pixel's 0x12 stays.
    b.setPixel(1, 1, 0xFFABCDEF);
    EXPECT_EQ(b.getPixel32(1, 1), 0x12ABCDEFu);  // setPixel keeps alpha
    EXPECT_EQ(b.getPixel(1, 1), 0xABCDEFu);
    // Outside reads 0 and ignores writes.
    b.setPixel32(3, 0, 0);
    b.setPixel32(-1, 0, 0);
    EXPECT_EQ(b.getPixel32(3, 0), 0u);
    EXPECT_EQ(b.getPixel32(0, -1), 0u);
    EXPECT_EQ(b.rect(), Rectangle(0, 0, 3, 2));
}

TEST(BitmapDataTest, OpaqueBitmapKeepsFullAlpha) {
    // The fill colour has alpha 0, but without transparency it is stored as 0xFF112233. The same
    // holds below for setPixel32, fillRect and copyPixels.
    BitmapData b(2, 2, false, 0x00112233);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF112233u);
    b.setPixel32(0, 0, 0x10445566);
    b.fillRect(Rectangle(1, 0, 1, 1), 0);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF445566u);
    EXPECT_EQ(b.getPixel32(1, 0), 0xFF000000u);
    BitmapData src(1, 1, true, 0x00ABCDEF);
    // The source pixel has alpha 0 and still brings its colour over: a copy without merging
    // replaces the pixel, and the opaque target then sets alpha to 0xFF.
    b.copyPixels(src, src.rect(), Point(1, 1));
    EXPECT_EQ(b.getPixel32(1, 1), 0xFFABCDEFu);
}

TEST(BitmapDataTest, BadSizesAreRefused) {
    EXPECT_THROW(BitmapData(-1, 4), std::invalid_argument);
    // Each side fits an int, but the product of 10,000,000,000 pixels does not fit 32 bits, so the
    // size has to be checked without overflowing. A size of 0 x 0 is accepted.
    EXPECT_THROW(BitmapData(100000, 100000), std::invalid_argument);
    BitmapData empty(0, 0);
    EXPECT_EQ(empty.getPixel32(0, 0), 0u);
}

TEST(BitmapDataTest, CloneIsIndependentAndDisposeEmpties) {
    BitmapData b(2, 2, true, 0xFF000000);
    auto c = b.clone();
    c->setPixel32(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF000000u);
    // After dispose the bitmap has size 0 and acts like an empty one: reads give 0 and fills are
    // clipped away.
    b.dispose();
    EXPECT_EQ(b.width(), 0);
    EXPECT_EQ(b.getPixel32(0, 0), 0u);
    b.fillRect(Rectangle(0, 0, 5, 5), 0);  // harmless
}

TEST(BitmapDataTest, CopyPixelsClipsToBothBitmaps) {
    // Each pixel spells out its own position, y in the green byte and x in the blue, so a copied
    // pixel tells where it came from.
    BitmapData src(4, 4, true, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.setPixel32(x, y, 0xFF000000u | (y << 8) | x);
    struct Case {
        Rectangle rect;
        Point dest;
        int dx, dy;  // a destination pixel to check
        uint32_t expected;
    };
    // Clipping must move both corners together. In the first row target (3, 3) lies one past the
    // start (2, 2) and so shows source (1, 1). In the second the first two columns and rows have
    // no source, so target (2, 2) shows source (0, 0). In the third source (1, 1) would land on
    // (-1, -1), so target (0, 0) shows source (2, 2).
    const Case cases[] = {
        {Rectangle(0, 0, 4, 4), Point(2, 2), 3, 3, 0xFF000101},    // spills past the right and bottom
        {Rectangle(-2, -2, 4, 4), Point(0, 0), 2, 2, 0xFF000000},  // source rect starts outside the source
        {Rectangle(1, 1, 2, 2), Point(-1, -1), 0, 0, 0xFF000202},  // destination starts outside
        {Rectangle(2, 0, 8, 1), Point(0, 0), 1, 0, 0xFF000003},
    };
    for (const Case& c : cases) {
        BitmapData dst(4, 4, true, 0x11111111);
        dst.copyPixels(src, c.rect, c.dest);
        EXPECT_EQ(dst.getPixel32(c.dx, c.dy), c.expected) << c.rect.x << "," << c.rect.y;
    }
    // Pixels the clipped copy does not reach keep their value.
    BitmapData dst(4, 4, true, 0x11111111);
    // The area reaches two pixels outside the source on the left and top, so the copy starts at
    // (2, 2) of the target and the pixels before that keep the fill.
    dst.copyPixels(src, Rectangle(-2, -2, 4, 4), Point(0, 0));
    EXPECT_EQ(dst.getPixel32(0, 0), 0x11111111u);
    EXPECT_EQ(dst.getPixel32(1, 1), 0x11111111u);
    EXPECT_EQ(dst.getPixel32(2, 2), 0xFF000000u);
    EXPECT_EQ(dst.getPixel32(3, 3), 0xFF000101u);
}

// A section is the fill-then-copy it stands for, wherever the area lies.
TEST(BitmapDataTest, SectionMatchesFillThenCopy) {
    for (bool transparent : {true, false}) {
        BitmapData src(5, 4, transparent, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) src.setPixel32(x, y, 0x40000000u | (y << 8) | x);
        // The areas lie inside, on the whole bitmap, across each edge and fully outside. The last
        // has fractions, which section must cut off just as the constructor arguments and
        // copyPixels do below.
        const Rectangle areas[] = {Rectangle(1, 1, 2, 2),  Rectangle(0, 0, 5, 4),   Rectangle(3, 2, 4, 4),
                                   Rectangle(-2, -1, 4, 3), Rectangle(-1, 1, 8, 2),  Rectangle(6, 0, 2, 2),
                                   Rectangle(0, -5, 3, 2),  Rectangle(1.7, 0.9, 2.5, 2)};
        for (const Rectangle& area : areas) {
            auto cut = src.section(area, 0xFFFFFFFF);
            // The reference starts as a white transparent bitmap of the area's size, with 2.5 cut
            // down to 2. Where the area leaves the source, white must remain.
            BitmapData expected(int(area.width), int(area.height), true, 0xFFFFFFFF);
            expected.copyPixels(src, area, Point(0, 0));
            ASSERT_EQ(cut->width(), expected.width());
            ASSERT_EQ(cut->height(), expected.height());
            // The cut is transparent even when the source is opaque.
            EXPECT_TRUE(cut->transparent());
            EXPECT_EQ(cut->getPixels(cut->rect()), expected.getPixels(expected.rect()))
                << area.x << "," << area.y << " " << area.width << "x" << area.height << " transparent "
                << transparent;
        }
    }
}

// A sheet whose 4x4 cells repeat: cells 0 and 2 of each row are equal.
std::shared_ptr<BitmapData> repeatingSheet() {
    auto sheet = BitmapData::create(512, 512, true, 0);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            // Cells in even columns all get 0, those in odd columns their own number. The low byte
            // counts 0 to 15 within a cell and the row of cells does not enter, so the cells at x
            // 0, 8 and 16 are equal in each row, while those at 4 and 12 differ.
            int cell = (x / 4) % 2 == 0 ? 0 : x / 4;
            sheet->setPixel32(x, y, 0x80000000u | uint32_t(cell << 8) | uint32_t(y % 4 * 4 + x % 4));
        }
    return sheet;
}

TEST(BitmapDataTest, IndexedSectionsOfRepeatedCellsHoldTheirOwnPixels) {
    auto sheet = repeatingSheet();
    // The index has to be attached before the cuts it is to serve; the sections below are then
    // taken from an indexed sheet.
    sheet->indexSections(BitmapData::sectionIndex());
    auto a = sheet->section(Rectangle(0, 0, 4, 4));
    auto b = sheet->section(Rectangle(8, 0, 4, 4));
    auto c = sheet->section(Rectangle(4, 0, 4, 4));
    // Two rows and columns of this section lie on the sheet. Its pixel (3, 3) would be (513, 513)
    // and gets the default white fill.
    auto edge = sheet->section(Rectangle(510, 510, 4, 4));
    EXPECT_EQ(a->getPixels(a->rect()), sheet->getPixels(Rectangle(0, 0, 4, 4)));
    EXPECT_EQ(b->getPixels(b->rect()), a->getPixels(a->rect()));
    EXPECT_EQ(c->getPixels(c->rect()), sheet->getPixels(Rectangle(4, 0, 4, 4)));
    EXPECT_EQ(edge->getPixel32(3, 3), 0xFFFFFFFFu);

    // Every way of writing one of two equal sections leaves the other as cut.
    const std::vector<uint8_t> cut = sheet->getPixels(Rectangle(0, 0, 4, 4));
    using Write = void (*)(BitmapData&);
    // Lambdas without captures convert to the plain function pointer. The list covers single
    // pixels, the raw pointer, area operations and dispose, since each has to detach the section
    // from its equals. A new way of writing belongs here too.
    const Write writes[] = {
        [](BitmapData& s) { s.setPixel32(1, 1, 0x12345678); },
        [](BitmapData& s) { s.setPixel(2, 2, 0x123456); },
        [](BitmapData& s) { s.data()[0] = 7; },
        [](BitmapData& s) { s.fillRect(Rectangle(0, 0, 2, 2), 0xFF00FF00); },
        [](BitmapData& s) { s.colorTransform(s.rect(), ColorTransform(0.5, 1, 1, 1, 0, 0, 0, 0)); },
        [](BitmapData& s) { s.setPixels(Rectangle(0, 0, 1, 1), std::vector<uint8_t>{1, 2, 3, 4}); },
        [](BitmapData& s) { s.dispose(); },
    };
    // The cells at y 4 hold the same pixels as those at y 0, so cut serves as reference. After
    // first is changed, second must be as cut. After both are changed, a new third section must
    // still get the sheet's pixels and not an altered copy.
    for (Write write : writes) {
        auto first = sheet->section(Rectangle(0, 4, 4, 4));
        auto second = sheet->section(Rectangle(8, 4, 4, 4));
        write(*first);
        EXPECT_EQ(second->getPixels(second->rect()), cut);
        write(*second);
        auto third = sheet->section(Rectangle(16, 4, 4, 4));
        EXPECT_EQ(third->getPixels(third->rect()), cut);
    }
}

TEST(BitmapDataTest, ASectionWhosePixelsAreHeldForWritingIsNeverShared) {
    auto sheet = repeatingSheet();
    sheet->indexSections(BitmapData::sectionIndex());
    auto held = sheet->section(Rectangle(0, 0, 4, 4));
    // The pointer is taken before the equal section is cut, and the write through it comes after.
    // The bitmap cannot notice such a write, so once data() has handed out a pointer, later cuts
    // must not share these pixels.
    uint32_t* pixels = held->data();
    auto later = sheet->section(Rectangle(8, 0, 4, 4));
    pixels[5] = 0x01020304;
    EXPECT_EQ(later->getPixels(later->rect()), sheet->getPixels(Rectangle(8, 0, 4, 4)));
    // A clone is always a copy of its own.
    auto clone = later->clone();
    // Writing to the clone must leave the section it came from as it was.
    clone->setPixel32(0, 0, 0);
    EXPECT_EQ(later->getPixel32(0, 0), sheet->getPixel32(8, 0));
}

TEST(BitmapDataTest, CopyPixelsReplacesOrMergesAlpha) {
    BitmapData src(1, 1, true, 0x80FF0000);
    BitmapData dst(1, 1, true, 0xFF0000FF);
    // Without merging, the half-transparent red replaces the opaque blue, alpha included.
    dst.copyPixels(src, src.rect(), Point());
    EXPECT_EQ(dst.getPixel32(0, 0), 0x80FF0000u);
    dst.setPixel32(0, 0, 0xFF0000FF);
    // Merging weighs by the source alpha of 128: red is 255 * 128 / 255 = 128, blue is 255 * 127 /
    // 255 = 127, and alpha stays full.
    dst.copyPixels(src, src.rect(), Point(), nullptr, nullptr, true);
    // Half red over opaque blue.
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFF80007Fu);
    // Over a transparent pixel the source comes through unchanged.
    BitmapData clear(1, 1, true, 0);
    clear.copyPixels(src, src.rect(), Point(), nullptr, nullptr, true);
    EXPECT_EQ(clear.getPixel32(0, 0), 0x80FF0000u);
}

TEST(BitmapDataTest, CopyPixelsWithAlphaBitmap) {
    BitmapData src(2, 1, true, 0xFF00FF00);
    BitmapData mask(2, 1, true, 0);
    mask.setPixel32(0, 0, 0x80000000);
    mask.setPixel32(1, 0, 0xFF000000);
    BitmapData dst(2, 1, true, 0xFFFF0000);
    // The alpha bitmap scales the source alpha: 0xFF with 0x80 gives 0x80. Its colour is black and
    // plays no part in the result.
    dst.copyPixels(src, src.rect(), Point(), &mask, nullptr, false);
    EXPECT_EQ(dst.getPixel32(0, 0), 0x8000FF00u);
    EXPECT_EQ(dst.getPixel32(1, 0), 0xFF00FF00u);
    dst.fillRect(dst.rect(), 0xFFFF0000);
    // The same coverage of 128 now merges: green gets 128 and the red below keeps 127, which makes
    // 0xFF7F8000.
    dst.copyPixels(src, src.rect(), Point(), &mask, nullptr, true);
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFF7F8000u);
}

TEST(BitmapDataTest, CopyPixelsWithinOneBitmapOverlapping) {
    BitmapData b(4, 1, true, 0);
    for (int x = 0; x < 4; ++x) b.setPixel32(x, 0, 0xFF000000u + x);
    // Source and target overlap by two pixels. Copying from left to right in place would overwrite
    // pixel 1 before it is read and spread pixel 0 over the row; the result must be 0, 0, 1, 2.
    b.copyPixels(b, Rectangle(0, 0, 3, 1), Point(1, 0));
    EXPECT_EQ(b.getPixel32(1, 0), 0xFF000000u);
    EXPECT_EQ(b.getPixel32(2, 0), 0xFF000001u);
    EXPECT_EQ(b.getPixel32(3, 0), 0xFF000002u);
}

TEST(BitmapDataTest, CopyChannelAlphaToAlpha) {
    BitmapData img(2, 2, true, 0xFF336699);
    BitmapData mask(1, 2, true, 0);
    mask.setPixel32(0, 0, 0x40FFFFFF);
    // The mask is one pixel wide and lands on column 1. Its lower pixel has alpha 0, yet the
    // colour 336699 below it survives, because the words are straight and only the alpha byte is
    // exchanged.
    img.copyChannel(mask, mask.rect(), Point(1, 0), BitmapDataChannel::ALPHA, BitmapDataChannel::ALPHA);
    EXPECT_EQ(img.getPixel32(1, 0), 0x40336699u);
    EXPECT_EQ(img.getPixel32(1, 1), 0x00336699u);
    EXPECT_EQ(img.getPixel32(0, 0), 0xFF336699u);  // outside the mask's area
    // Source and target are the same bitmap: the red byte 0x33 replaces the blue 0x99 and the rest
    // stays.
    img.copyChannel(img, img.rect(), Point(), BitmapDataChannel::RED, BitmapDataChannel::BLUE);
    EXPECT_EQ(img.getPixel32(0, 0), 0xFF336633u);
    EXPECT_THROW(img.copyChannel(mask, mask.rect(), Point(), 3, 8), std::invalid_argument);
}

TEST(BitmapDataTest, ThresholdSwapsExactColoursAndCounts) {
    BitmapData b(3, 1, true, 0);
    b.setPixel32(0, 0, 0xFF102030);
    b.setPixel32(1, 0, 0x80102030);  // same colour, half transparent: left alone
    b.setPixel32(2, 0, 0xFF102031);
    // The last argument is the mask put on both sides of the comparison. With all bits set, alpha
    // counts as well, so 0x80102030 does not match. The return value is the number of pixels that
    // passed.
    int n = b.threshold(b, b.rect(), Point(), "==", 0xFF102030, 0xFFABCDEF, 0xFFFFFFFF);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFFABCDEFu);
    EXPECT_EQ(b.getPixel32(1, 0), 0x80102030u);
    EXPECT_EQ(b.getPixel32(2, 0), 0xFF102031u);
}

TEST(BitmapDataTest, ThresholdOperationsMaskAndCopySource) {
    BitmapData src(4, 1, true, 0);
    for (int x = 0; x < 4; ++x) src.setPixel32(x, 0, 0xFF000000u | uint32_t(x * 0x40));
    struct Case {
        const char* op;
        int passes;
    };
    // Compared on the blue byte only: 0x00, 0x40, 0x80, 0xC0 against 0x80.
    const Case cases[] = {{"<", 2}, {"<=", 3}, {">", 1}, {">=", 2}, {"==", 1}, {"!=", 3}};
    for (const Case& c : cases) {
        // This start value is neither red nor a source pixel, so a pixel that was left unwritten
        // would fail the check in the loop.
        BitmapData dst(4, 1, true, 0x12345678);
        int n = dst.threshold(src, src.rect(), Point(), c.op, 0x80, 0xFFFF0000, 0xFF, true);
        EXPECT_EQ(n, c.passes) << c.op;
        int red = 0;
        for (int x = 0; x < 4; ++x) {
            uint32_t p = dst.getPixel32(x, 0);
            if (p == 0xFFFF0000u) {
                ++red;
            } else {
                EXPECT_EQ(p, src.getPixel32(x, 0)) << c.op;  // copySource fills the rest
            }
        }
        EXPECT_EQ(red, c.passes) << c.op;
    }
    BitmapData dst(4, 1);
    // An operator that is not one of the six is refused by an exception, not treated as a
    // comparison that fails.
    EXPECT_THROW(dst.threshold(src, src.rect(), Point(), "=<", 0, 0), std::invalid_argument);
}

TEST(BitmapDataTest, ColorTransformOverARectangle) {
    BitmapData b(2, 1, true, 0x80204060);
    // The first four numbers are factors for red, green, blue and alpha, the last four are added:
    // red 0x20 * 2 = 0x40, green 0x40 * 0.5 = 0x20, blue 0x60 + 10 = 0x6A, alpha 0x80 - 0x40 =
    // 0x40. The rectangle is clipped to column 1.
    b.colorTransform(Rectangle(1, 0, 5, 5), ColorTransform(2, 0.5, 1, 1, 0, 0, 10, -0x40));
    EXPECT_EQ(b.getPixel32(0, 0), 0x80204060u);
    EXPECT_EQ(b.getPixel32(1, 0), 0x4040206Au);
}

TEST(BitmapDataTest, GetPixelsIsAlphaRedGreenBlueAndRoundTrips) {
    BitmapData b(2, 2, true, 0);
    b.setPixel32(0, 0, 0x11223344);
    b.setPixel32(1, 0, 0x55667788);
    b.setPixel32(1, 1, 0x99AABBCC);
    // The area is the right column, read from top to bottom. The byte order is fixed as alpha
    // first, whatever order the machine stores a word in.
    auto bytes = b.getPixels(Rectangle(1, 0, 1, 2));
    std::vector<uint8_t> expected = {0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC};
    EXPECT_EQ(bytes, expected);
    BitmapData c(2, 2, true, 0);
    c.setPixels(c.rect(), b.getPixels(b.rect()));
    EXPECT_EQ(c.getPixels(c.rect()), b.getPixels(b.rect()));
}

TEST(BitmapDataTest, SetPixelsWithTooFewBytesWritesWholePixelsThenThrows) {
    BitmapData b(2, 1, true, 0);
    // Six bytes are one whole pixel and half of the next. The first is written before the
    // exception; the second must stay 0 and not take a partial value.
    std::vector<uint8_t> bytes = {0xFF, 1, 2, 3, 0xFF, 4};
    EXPECT_THROW(b.setPixels(b.rect(), bytes), std::out_of_range);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF010203u);
    EXPECT_EQ(b.getPixel32(1, 0), 0u);
}

TEST(BitmapDataTest, SetPixelsFromByteArrayReadsFromItsPosition) {
    BitmapData b(2, 1, true, 0);
    platform::system::ByteArray bytes(std::vector<uint8_t>{9, 9, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 7});
    // Reading starts at the position, so the two leading 9s are skipped. Two pixels take eight
    // bytes, which leaves the position at 10 with one byte to go.
    bytes.setPosition(2);
    b.setPixels(b.rect(), bytes);
    EXPECT_EQ(b.getPixel32(0, 0), 0x11223344u);
    EXPECT_EQ(b.getPixel32(1, 0), 0x55667788u);
    EXPECT_EQ(bytes.position(), 10u);
    // One byte left: nothing more to write, and the shortfall is reported.
    EXPECT_THROW(b.setPixels(b.rect(), bytes), std::out_of_range);
    EXPECT_EQ(b.getPixel32(0, 0), 0x11223344u);
}
