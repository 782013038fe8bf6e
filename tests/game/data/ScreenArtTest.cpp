// The sample data's screen pictures and fonts against what the screens draw
// over them: texts as large as the menu lettering, black marks on light
// ground and white texts on dark ground where the screens put them, the main
// menu's bar inside its tile, fixed art in none of the skater's colours and
// the flip mark clear of the bumper icon.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/media/BitmapData.h"

namespace {

const std::string SCREEN_ART_ROOT = std::string(WG_BINARY_DIR) + "/sample/";
const std::string SCREEN_ART_DATA = SCREEN_ART_ROOT + "assets/data/";

// The menu pictures letter in a six-row pixel font drawn twice its size.
constexpr int MENU_LETTERING_HEIGHT = 12;

struct ScreenRect {
    int x, y, w, h;
};

class ScreenArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(SCREEN_ART_ROOT + "manifest"))
            << "the sample data is not generated in " << SCREEN_ART_ROOT;
    }
    static std::shared_ptr<platform::media::BitmapData> picture(const std::string& path) {
        auto image = platform::media::BitmapData::fromPngFile(SCREEN_ART_DATA + path);
        EXPECT_TRUE(image) << path;
        return image;
    }
    static uint32_t pixel(const platform::media::BitmapData& im, int x, int y) {
        return im.data()[static_cast<std::size_t>(y) * im.width() + x];
    }
    static int lightness(uint32_t argb) {
        return static_cast<int>(0.3 * ((argb >> 16) & 0xFF) + 0.59 * ((argb >> 8) & 0xFF) + 0.11 * (argb & 0xFF));
    }
    // Counts the pixels of the rectangle that are opaque enough to show and light (or dark).
    static int countShown(const platform::media::BitmapData& im, const ScreenRect& r, bool light) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                uint32_t p = pixel(im, x, y);
                if ((p >> 24) < 0xC0) continue;
                if (light ? lightness(p) > 150 : lightness(p) < 60) ++n;
            }
        return n;
    }
};

TEST_F(ScreenArtTest, NoFontIsSmallerThanTheMenuLettering) {
    for (const char* font : {"assets/graphics/default-font.fnt", "assets/graphics/1x/font-98.fnt"}) {
        std::ifstream in(SCREEN_ART_ROOT + font);
        std::stringstream text;
        text << in.rdbuf();
        const std::string fnt = text.str();
        const std::regex glyph(R"re(<char id="(\d+)"[^>]*height="(\d+)")re");
        int glyphs = 0;
        for (auto it = std::sregex_iterator(fnt.begin(), fnt.end(), glyph); it != std::sregex_iterator(); ++it) {
            ++glyphs;
            if ((*it)[1] == "32") continue;
            EXPECT_GE(std::stoi((*it)[2]), MENU_LETTERING_HEIGHT) << font << " char " << (*it)[1];
        }
        EXPECT_GT(glyphs, 30) << font;
    }
}

TEST_F(ScreenArtTest, SettingsMarksLandOnLightGroundAndTextsOnDark) {
    for (const char* page : {"settings.png", "k_settings.png", "settings_nosave.png", "k_settings_nosave.png"}) {
        SCOPED_TRACE(page);
        auto im = picture(std::string("menu/setting/") + page);
        ASSERT_TRUE(im);
        // The black marker beside rows 0-3 and 4-5, and left of each zoom preset.
        for (int row = 0; row < 6; ++row) {
            ScreenRect marker{370, (row < 4 ? 260 : 320) + 30 * row, 10, 10};
            EXPECT_EQ(countShown(*im, marker, true), 100) << "row " << row;
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(countShown(*im, {580 + 50 * k, 350, 10, 10}, true), 100) << "zoom preset " << k;
            // Its value, written in white from (600 + 50 k, 340), two glyphs wide at least.
            EXPECT_EQ(countShown(*im, {600 + 50 * k, 340, 24, 18}, true), 0) << "zoom value " << k;
        }
        // Row names and values, and the prompt's question, stand on the dark panel.
        for (int y : {250, 280, 310, 340, 430, 460})
            EXPECT_EQ(countShown(*im, {400, y, 170, 16}, true), 0) << "row text at y " << y;
        // Nothing of the page, the key hints included, runs past its panel.
        const uint32_t dim = pixel(*im, 5, 5);
        int outside = 0;
        for (int y = 0; y < im->height(); ++y)
            for (int x = 0; x < im->width(); ++x)
                if ((x < 340 || x >= 820 || y < 200 || y >= 580) && pixel(*im, x, y) != dim) ++outside;
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(ScreenArtTest, MainMenuBarLightsASlotInsideItsTile) {
    const int xs[] = {117, 239, 117, 239, 361}, ys[] = {351, 351, 497, 497, 497};
    for (const char* menu : {"menu/menu.png", "menu/menu_nosave.png"}) {
        auto im = picture(menu);
        ASSERT_TRUE(im);
        for (int i = 0; i < 5; ++i) {
            // The bar is 75 x 15 of grey 0x666666: a dark slot round it makes it read as lit.
            ScreenRect bar{xs[i], ys[i], 75, 15};
            EXPECT_EQ(countShown(*im, bar, false), 75 * 15) << menu << " entry " << i;
            // And the tile goes on below the bar, so the bar belongs to it and not to the row below.
            EXPECT_EQ(pixel(*im, xs[i] + 37, ys[i] + 19) >> 24, 0xE0u) << menu << " entry " << i;
        }
    }
}

TEST_F(ScreenArtTest, FixedArtShowsNoneOfTheSkatersColours) {
    // Every colour the creator may give a part: fixed pictures that are never
    // recoloured must not show any, or they would show colours not chosen.
    const std::set<uint32_t> palette = {
        0xE1A989, 0x976A46, 0x654018, 0xFBD9A9, 0xC17053, 0x583806, 0xA37704, 0xDCC869, 0xDC7D4D, 0xB7BABD,
        0x181409, 0xE1E6E3, 0x4A4945, 0x4CD726, 0x830D0D, 0x0F2BCA, 0xE9EC66, 0x6BA4E6, 0xA8A8A8, 0x232323,
        0xD5C38C, 0x0B501C, 0x162F71, 0x252525, 0x6E5920, 0x27A305, 0xD11717, 0x2F4BE6, 0xE0E611, 0xD5AD2F,
        0x00E14F, 0x27D1FF, 0xFF7FE3, 0xDFDFDF, 0xF0F014, 0xE1772D, 0x000099};
    for (const char* fixed : {"menu/menu.png", "menu/menu_nosave.png", "menu/how/0.png", "menu/how/kg_1a.png"}) {
        auto im = picture(fixed);
        ASSERT_TRUE(im);
        int shown = 0;
        for (int i = 0; i < im->width() * im->height(); ++i) {
            uint32_t p = im->data()[i];
            if ((p >> 24) == 0xFF && palette.count(p & 0xFFFFFF)) ++shown;
        }
        EXPECT_EQ(shown, 0) << fixed;
    }
}

TEST_F(ScreenArtTest, FlipMarkKeepsClearOfTheBumperIcon) {
    // The play scene puts the flip mark at (50, 530) and the bumper icon at
    // (20, 550), 48 x 32; the mark is shown at three quarters of its 40 x 40
    // frame round the frame's centre, mirrored for a goofy stance.
    auto sheet = picture("../graphics/1x/sprite-97-0.png");
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->height(), 40);
    for (int frame = 0; frame * 40 < sheet->width(); ++frame)
        for (int mirror : {1, -1}) {
            int over = 0;
            for (int fy = 0; fy < 40; ++fy)
                for (int fx = 0; fx < 40; ++fx) {
                    if ((pixel(*sheet, frame * 40 + fx, fy) >> 24) < 0x40) continue;
                    double x = 70 + mirror * (fx + 0.5 - 20) * 0.75, y = 550 + (fy + 0.5 - 20) * 0.75;
                    if (x >= 20 && x < 68 && y >= 550 && y < 582) ++over;
                }
            EXPECT_EQ(over, 0) << "frame " << frame << (mirror < 0 ? " mirrored" : "");
        }
}

}  // namespace
