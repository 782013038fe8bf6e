#include "MenuArt.h"

#include <string>

#include "Image.h"

namespace sampledata {

namespace {

constexpr uint32_t INK = 0xFFF4F1E8;
constexpr uint32_t ACCENT = 0xFFFFB83C;
constexpr uint32_t SOFT = 0xFF9AA4B4;
constexpr uint32_t PANEL = 0xF0182030;
constexpr uint32_t GUTTER = 0xFFC8D0DC;
constexpr uint32_t CHIP = 0xFF2C3650;

// The screen writes its rows in white at x 400 (values at 600, the zoom
// presets at 600, 650 and 700), and draws its black marker at x 370 beside
// rows 0-3 (y 260 + 30 r) and rows 4-5 (y 320 + 30 r), and at x 580 + 50 k,
// y 350 left of zoom preset k: light gutters and knobs under those spots
// keep the marker visible, and nothing light lies under a text.
Image settingsPage(bool keyboard, bool nosave) {
    Image s(1024, 704);
    // Dims the title picture below, so the row texts read.
    s.rect(0, 0, 1024, 704, 0xB4080A10);
    s.roundRect(340, 200, 480, 380, 12, PANEL);
    s.roundRect(343, 203, 474, 3, 1, 0x30FFFFFF);
    s.label(362, 214, "SETTINGS", 3, ACCENT, 0xFF000000);
    s.roundRect(364, 254, 22, 112, 6, GUTTER);
    s.roundRect(364, 434, 22, 52, 6, GUTTER);
    // The zoom presets' strip: each preset's knob, where the marker lands, then its value.
    s.roundRect(570, 336, 162, 30, 8, CHIP);
    for (int k = 0; k < 3; ++k) s.roundRect(577 + 50 * k, 347, 16, 16, 4, GUTTER);
    s.rect(392, 392, 410, 2, 0x40FFFFFF);
    // The keys, two short lines inside the panel.
    s.rect(356, 502, 448, 2, 0x40FFFFFF);
    if (keyboard) {
        s.label(362, 514, "Up / down  choose     Enter  change", 2, SOFT, 0xFF000000);
        s.label(362, 538, nosave ? "Backspace  back" : "Backspace  back     S  save", 2, SOFT, 0xFF000000);
    } else {
        s.label(362, 514, "Up / down  choose     A  change", 2, SOFT, 0xFF000000);
        s.label(362, 538, nosave ? "B  back" : "B  back     X  save", 2, SOFT, 0xFF000000);
    }
    if (nosave) s.label(362, 562, "Saving is off: changes last until you quit.", 2, SOFT, 0xFF000000);
    return s;
}

// The question is drawn by the screen 50 right and 10 below the prompt's corner.
Image yesNo(bool keyboard) {
    Image p(330, 110);
    p.roundRect(0, 0, 330, 110, 12, 0xFF2A3350);
    p.frame(2, 2, 326, 106, 3, ACCENT);
    p.rect(40, 4, 250, 22, 0xFF101420);
    p.label(20, 50, keyboard ? "Enter  yes" : "A  yes", 2, INK);
    p.label(20, 78, keyboard ? "Backspace  no" : "B  no", 2, INK);
    return p;
}

}  // namespace

void MenuArt::write(DataWriter& out) {
    const std::string D = "assets/data/menu/setting/";
    for (bool k : {false, true}) {
        std::string p = k ? "k_" : "";
        out.png(D + p + "settings.png", settingsPage(k, false));
        out.png(D + p + "settings_nosave.png", settingsPage(k, true));
        out.png(D + p + "yesno.png", yesNo(k));
    }
}

}  // namespace sampledata
