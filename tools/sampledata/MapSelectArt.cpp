#include "MapSelectArt.h"

#include <string>
#include <vector>

#include "Image.h"

namespace sampledata {

namespace {

constexpr uint32_t INK = 0xFFF4F1E8;
constexpr uint32_t ACCENT = 0xFFFFB83C;
constexpr uint32_t SOFT = 0xFF9AA4B4;
constexpr uint32_t BOX = 0xE0182030;
constexpr uint32_t SLOT = 0xFFC8D0DC;
const std::string D = "assets/data/";

void box(Image& im, int x, int y, int w, int h) {
    im.roundRect(x, y, w, h, 12, BOX);
    im.roundRect(x + 3, y + 3, w - 6, 3, 1, 0x30FFFFFF);
}

// A small picture holding lines of text; a line starting with "!" is a heading.
Image panel(int w, int h, const std::vector<std::string>& lines) {
    Image im(w, h);
    box(im, 0, 0, w, h);
    int y = 12;
    for (const auto& l : lines) {
        bool heading = l.rfind("!", 0) == 0;
        im.label(16, y, heading ? l.substr(1) : l, 2, heading ? ACCENT : INK);
        y += 20;
    }
    return im;
}

// The overlay pictures are placed at (245, 145), over the thumbnail's frame:
// their key prompts stand in a panel right of the frame (x 790 on screen),
// so that neither the map nor a gap's picture is covered.
Image prompt(const std::vector<std::string>& lines) {
    Image im(765, 80);
    Image p = panel(220, 16 + 20 * static_cast<int>(lines.size()), lines);
    im.blit(p, 545, 5);
    return im;
}

// The screen draws its two black selector marks at x 135 and 183, y 152 + 36 m
// beside map m: each row has two light slots for them.
Image background(bool keyboard) {
    Image im(1024, 704);
    im.verticalGradient(0, 0, 1024, 704, 0xFF203A30, 0xFF0C1410);
    for (int k = -704; k < 1024; k += 64) im.line(k, 704, k + 704, 0, 10, 0x10FFFFFF);
    im.label(60, 40, "CHOOSE A MAP", 5, ACCENT, 0xFF000000);
    // The points are drawn at x 330 to 370, y 90.
    box(im, 290, 76, 200, 50);
    im.label(430, 94, "PTS", 2, SOFT);
    box(im, 40, 140, 190, 380);
    for (int m = 0; m < 10; ++m) {
        int y = 152 + 36 * m;
        im.label(60, y, "MAP " + std::to_string(m), 2, m < 2 ? INK : SOFT);
        im.roundRect(132, y - 3, 16, 16, 3, SLOT);
        im.roundRect(180, y - 3, 16, 16, 3, SLOT);
    }
    im.frame(244, 144, 532, 298, 4, INK);
    im.label(60, 672, keyboard ? "Space / P play    Q gaps    W / Backspace back" : "A play    Y gaps    B back", 2, SOFT,
             0xFF000000);
    return im;
}

// The gap browser's first panel, at (250, 500): the screen draws the gap's
// number at x 393 and its state at x 465 (y 520), the target at (500, 565)
// and the high score at (520, 605).
Image gapPanel() {
    Image im(340, 150);
    box(im, 0, 0, 340, 150);
    im.label(16, 22, "GAP", 2, ACCENT);
    im.label(16, 67, "TARGET", 2, SOFT);
    im.label(16, 107, "HIGH SCORE", 2, SOFT);
    return im;
}

// The task panel, at (605, 500): the screen fills a dark frame at x 640,
// y 520 + 30 k for task k and marks it grey (open) or green (done).
Image taskPanel() {
    Image im(240, 150);
    box(im, 0, 0, 240, 150);
    const char* tasks[] = {"plain jump", "with a turn", "with a trick", "trick + turn"};
    for (int k = 0; k < 4; ++k) im.label(66, 22 + 30 * k, tasks[k], 2, INK);
    return im;
}

// The purchase boxes, at (400, 250): the screen draws the price at x 555 to
// 575, y 260.
Image priceBox(const std::string& middle, const std::string& keys, bool heading) {
    Image im(260, 120);
    box(im, 0, 0, 260, 120);
    im.label(16, 12, "PRICE", 2, SOFT);
    im.label(205, 12, "PTS", 2, SOFT);
    im.label(16, 50, middle, 2, heading ? ACCENT : INK);
    im.label(16, 84, keys, 2, SOFT);
    return im;
}

}  // namespace

void MapSelectArt::write(DataWriter& out) {
    for (bool k : {false, true}) {
        std::string p = k ? "k_" : "";
        out.png(D + "menu/over/" + p + "map.png", background(k));
        out.png(D + "menu/over/" + p + "playshow.png",
                prompt({k ? "Space / P  play" : "A  play", k ? "Q  browse gaps" : "Y  browse gaps"}));
        out.png(D + "menu/over/" + p + "playselect.png",
                prompt({k ? "C / T  other gap" : "Left / right  gap", k ? "Q  close" : "Y  close", k ? "Space  play" : "A  play"}));
        out.png(D + "menu/over/" + p + "unlock.png", prompt({"!LOCKED MAP", k ? "Space / P  buy" : "A  buy with points"}));
        out.png(D + "menu/over/" + p + "yesno.png", priceBox("Buy this map?", k ? "Space yes   W no" : "A yes   B no", false));
        out.png(D + "menu/over/" + p + "notenough.png", priceBox("Not enough points", k ? "W back" : "B back", true));
    }
    Image endgame(520, 150);
    box(endgame, 0, 0, 520, 150);
    endgame.label(16, 16, "GAME COMPLETED", 3, ACCENT);
    endgame.label(16, 60, "Every gap of the park, every task.", 2, INK);
    endgame.label(16, 90, "Well skated!", 2, INK);
    out.png(D + "menu/over/endgame.png", endgame);
    out.png(D + "menu/gapinfo1.png", gapPanel());
    out.png(D + "menu/gapinfo2.png", taskPanel());
    out.lines(D + "text/pts.txt", {"0", "40", "80", "120", "160", "200", "240", "280", "320", "360"});
}

}  // namespace sampledata
