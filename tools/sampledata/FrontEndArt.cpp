/*
 * Draws the front-end pictures in code and hands them to a DataWriter, with the fonts and text
 * tables that go with them. Small helpers (backdrop, box, panel) build the common look, page
 * functions compose whole 1024 x 704 screens from them, and FrontEndArt::write calls these and
 * names the output files. Many coordinates are tied to points where the screens draw over the
 * pictures, so moving one side alone breaks the match. Pictures that get recoloured pass through
 * keepOffPalette after their last drawing step, while fixed art has its skater greyed instead.
 */
#include "FrontEndArt.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "HudArt.h"
#include "Image.h"
#include "SkaterArt.h"
#include "TuningList.h"

namespace sampledata {

namespace {

// Colours hold alpha in the top byte, then red, green and blue. BOX has alpha 0xE0, 224 of 255, so
// a little of the picture below shows through it.
constexpr uint32_t INK = 0xFFF4F1E8;
constexpr uint32_t ACCENT = 0xFFFFB83C;
constexpr uint32_t SOFT = 0xFF9AA4B4;
constexpr uint32_t BOX = 0xE0182030;
// Notices that must hide what lies under them.
constexpr uint32_t SOLID_BOX = 0xFF182030;
constexpr uint32_t GOOD = 0xFF99FF66;

// The 37 colours the skater creator may write: nothing else in a recoloured
// picture may carry one of them.
const std::set<uint32_t>& paletteColours() {
    // The entries carry no alpha byte, so a pixel must be masked with 0xFFFFFF before it is looked
    // up here.
    static const std::set<uint32_t> s = {
        0xE1A989, 0x976A46, 0x654018, 0xFBD9A9, 0xC17053, 0x583806, 0xA37704, 0xDCC869, 0xDC7D4D, 0xB7BABD,
        0x181409, 0xE1E6E3, 0x4A4945, 0x4CD726, 0x830D0D, 0x0F2BCA, 0xE9EC66, 0x6BA4E6, 0xA8A8A8, 0x232323,
        0xD5C38C, 0x0B501C, 0x162F71, 0x252525, 0x6E5920, 0x27A305, 0xD11717, 0x2F4BE6, 0xE0E611, 0xD5AD2F,
        0x00E14F, 0x27D1FF, 0xFF7FE3, 0xDFDFDF, 0xF0F014, 0xE1772D, 0x000099};
    return s;
}

// Moves every opaque pixel off the palette unless it is one of the parts
// the creator recolours in this picture.
void keepOffPalette(Image& im, const std::set<uint32_t>& parts) {
    for (uint32_t& p : im.pixels()) {
        // Only fully opaque pixels are compared; blended edges with a lower alpha stay as they
        // are.
        if ((p >> 24) != 0xFF) continue;
        uint32_t rgb = p & 0xFFFFFF;
        if (parts.count(rgb) || !paletteColours().count(rgb)) continue;
        // Flipping the lowest blue bit is too small a change to see: 0xE1A989 becomes 0xE1A988. No
        // two palette entries differ in that bit alone, so the new colour is off the palette too.
        // A colour added to the set must keep this true.
        p ^= 0x000001;
    }
}

Image backdrop(uint32_t top, uint32_t bottom) {
    // Many pages share a backdrop: draw each once.
    static std::map<std::pair<uint32_t, uint32_t>, Image> drawn;
    // The key is the pair of gradient colours. Callers get a copy, so they can draw titles and
    // boxes on it without marking the stored picture.
    auto found = drawn.find({top, bottom});
    if (found != drawn.end()) return found->second;
    Image im(1024, 704);
    im.verticalGradient(0, 0, 1024, 704, top, bottom);
    // Diagonal stripes, a nod to the isometric park.
    for (int k = -704; k < 1024; k += 64) im.line(k, 704, k + 704, 0, 10, 0x10FFFFFF);
    drawn[{top, bottom}] = im;
    return im;
}

void box(Image& im, int x, int y, int w, int h, uint32_t fill = BOX) {
    im.roundRect(x, y, w, h, 12, fill);
    // The faint highlight lies 3 pixels inside the top edge and must follow the fill, which would
    // otherwise cover it. The box has to be wider than 6 pixels for the strip to have any width.
    im.roundRect(x + 3, y + 3, w - 6, 3, 1, 0x30FFFFFF);
}

// A small picture holding lines of text, for prompts and overlays; a line
// starting with "!" is a heading, shown without the mark.
Image panel(int w, int h, const std::vector<std::string>& lines, int scale = 2, uint32_t colour = INK,
            uint32_t fill = BOX) {
    Image im(w, h);
    box(im, 0, 0, w, h, fill);
    // Lines start at y 14 and step by 8 * scale + 4, which is 20 at scale 2, so five lines start
    // at 14, 34, 54, 74 and 94. The panel does not grow with its text: the caller picks a height
    // that fits. An empty line draws nothing but keeps its step.
    int y = 14;
    for (const auto& l : lines) {
        // Searching backwards from position 0 can match only at the very start, so this is a plain
        // prefix test, false for an empty line. Headings take ACCENT whatever colour the caller
        // passed.
        bool heading = l.rfind("!", 0) == 0;
        im.label(16, y, heading ? l.substr(1) : l, scale, heading ? ACCENT : colour);
        y += 8 * scale + 4;
    }
    return im;
}

// A copy of the picture with the given part colours turned to greys of the
// same lightness: fixed art that must not look like any chosen colours.
Image greyedParts(Image im, const std::set<uint32_t>& parts) {
    // The picture came in by value, so the caller's own image keeps its colours.
    for (uint32_t& p : im.pixels()) {
        if ((p >> 24) != 0xFF || !parts.count(p & 0xFFFFFF)) continue;
        double lum = 0.3 * ((p >> 16) & 0xFF) + 0.59 * ((p >> 8) & 0xFF) + 0.11 * (p & 0xFF);
        // Lightness 0 to 255 is squeezed into 40 to 193: white gives 40 + 153 = 193, black gives
        // 40.
        auto g = static_cast<uint32_t>(std::lround(40 + lum * 0.6));
        // Blue is set 14 above red and green for a cool tint. No palette colour has that shape, so
        // a greyed part cannot be mistaken for one the creator recolours.
        p = 0xFF000000 | (g << 16) | (g << 8) | std::min<uint32_t>(255, g + 14);
    }
    return im;
}

const std::set<uint32_t>& skaterPartColours() {
    // The alpha byte is masked off because greyedParts compares 24-bit colours; with it left in,
    // no part would match.
    static const std::set<uint32_t> s = {SkaterArt::SKIN & 0xFFFFFF,  SkaterArt::HAIR & 0xFFFFFF,
                                         SkaterArt::SHIRT & 0xFFFFFF, SkaterArt::PANTS & 0xFFFFFF,
                                         SkaterArt::SHOES & 0xFFFFFF, SkaterArt::DECK & 0xFFFFFF};
    return s;
}

Image skaterScene() {
    Image im = backdrop(0xFF28344C, 0xFF10141C);
    // A park horizon: a ramp and a rail in silhouette.
    im.polygon({560, 560, 1024, 560, 1024, 704, 560, 704}, 0xFF3A4256);
    im.polygon({620, 560, 840, 420, 900, 420, 900, 560}, 0xFF4E5670);
    im.line(100, 520, 480, 520, 6, 0xFF6A7286);
    for (int x : {130, 300, 450}) im.line(x, 520, x, 600, 5, 0xFF6A7286);
    // The ground is painted after the horizon and the rail. It covers the horizon block from y 600
    // down, leaving the strip from 560 to 600 in view, and gives the rail posts, which end at 600,
    // a clean foot.
    im.rect(0, 600, 1024, 104, 0xFF2A3040);
    // The creator rewrites this picture in the pants and shoes colours only:
    // the rider's other parts are grey, so none of them keeps an old colour.
    Image rider = greyedParts(SkaterArt::portrait(2, 5), {SkaterArt::SKIN & 0xFFFFFF, SkaterArt::HAIR & 0xFFFFFF,
                                                          SkaterArt::SHIRT & 0xFFFFFF, SkaterArt::DECK & 0xFFFFFF});
    im.blit(rider, 640, 230);
    im.label(60, 60, "WHEELGUST", 9, ACCENT, 0xFF000000);
    // Low on the ground band: the loading text and bar go where a subtitle would sit.
    im.label(60, 640, "a skateboarding demo", 3, INK, 0xFF000000);
    return im;
}

// The pad name comes first in the arguments, the key name second; the flag picks the second.
std::string keyName(bool keyboard, const char* pad, const char* key) { return keyboard ? key : pad; }

// The main menu's tiles. The screen marks the chosen entry with a grey bar
// 75 x 15 at each entry's point (x, y): every tile holds a dark slot there,
// under its name, so the bar lights up the tile it belongs to.
Image menuPicture(bool nosave) {
    Image im(1024, 704);
    im.label(100, 120, "MAIN MENU", 6, ACCENT, 0xFF000000);
    const char* entries[] = {"PLAY", "SKATER", "HELP", "SETTINGS", "QUIT"};
    // Two tiles stand in the upper row and three in the lower, by index with entries. Columns are
    // 122 apart for tiles 95 wide, rows 146 apart for tiles 142 high, so neighbours do not touch.
    const int xs[] = {117, 239, 117, 239, 361}, ys[] = {351, 351, 497, 497, 497};
    for (int i = 0; i < 5; ++i) {
        const int x = xs[i], y = ys[i];
        box(im, x - 10, y - 120, 95, 142);
        // The slot is the 75 x 15 bar grown by 4 pixels on each side. For PLAY at (117, 351) it
        // covers x 113 to 196 and y 347 to 370. The box must be drawn first, or it would paint
        // over the slot.
        im.roundRect(x - 4, y - 4, 83, 23, 6, 0xFF07090E);
        bool off = nosave && i == 1;
        uint32_t ink = off ? SOFT : ACCENT;
        // The icon is centred over the bar, 37 being half of 75, and sits high enough to leave
        // room for the name above the slot.
        int cx = x + 37, cy = y - 76;
        switch (i) {
        case 0: im.polygon({cx - 14.0, cy - 18.0, cx + 18.0, cy + 0.0, cx - 14.0, cy + 18.0}, ink); break;
        case 1: {
            // Fixed art: a grey rider, so it never shows colours the player did not choose.
            Image rider = greyedParts(SkaterArt::portrait(2, 1), skaterPartColours());
            // The cut-out is pasted from y - 116, just inside the box top at y - 120, and ends at
            // y - 41, so it stays clear of the label, which can start as high as y - 38.
            im.blit(rider.crop(8, 0, 60, 75), cx - 30, cy - 40);
            break;
        }
        case 2: im.centredLabel(cx, cy - 18, "?", 6, ink); break;
        case 3:
            for (int k = 0; k < 8; ++k) {
                // Eight spokes, an eighth of a turn apart, reach 20 pixels out. The disc of radius
                // 14 drawn next hides their inner ends and leaves 6 pixels showing as teeth; the
                // small dark disc then makes the hole.
                double a = k * 3.14159265358979 / 4;
                im.line(cx, cy, cx + 20 * std::cos(a), cy + 20 * std::sin(a), 7, ink);
            }
            im.disc(cx, cy, 14, ink);
            im.disc(cx, cy, 6, 0xFF2A3242);
            break;
        default:
            im.line(cx - 15, cy - 15, cx + 15, cy + 15, 7, ink);
            im.line(cx + 15, cy - 15, cx - 15, cy + 15, 7, ink);
        }
        if (off) {
            // Two lines take the place of one: the name moves up 8 pixels and the note goes 16
            // below it, both still above the slot.
            im.centredLabel(cx, y - 38, entries[i], 2, SOFT);
            im.centredLabel(cx, y - 22, "no save", 2, SOFT);
        } else {
            im.centredLabel(cx, y - 30, entries[i], 2, INK);
        }
    }
    // The hints sit on a panel of their own, clear of the park behind the menu.
    box(im, 90, 546, 470, 76, SOLID_BOX);
    im.label(104, 560, "Arrows / stick choose    Space / A select", 2, INK, 0xFF000000);
    im.label(104, 590, "K  contact page", 2, SOFT, 0xFF000000);
    return im;
}

Image controllerPicture(std::vector<std::pair<int, int>>& slots) {
    Image im = backdrop(0xFF22283A, 0xFF0E1118);
    im.label(60, 40, "GAMEPAD SET-UP", 5, ACCENT, 0xFF000000);
    // The pad body, right of the prompt and the status line and below them.
    const int dx = 230, dy = 130;
    im.roundRect(230 + dx, 250 + dy, 560, 260, 110, 0xFF3A4050);
    im.roundRect(240 + dx, 260 + dy, 540, 240, 100, 0xFF4C5366);
    im.disc(330 + dx, 330 + dy, 46, 0xFF2C313C);
    im.disc(610 + dx, 410 + dy, 46, 0xFF2C313C);
    // The d-pad stands left of the read-out, where the screen writes the input
    // last pressed (700, 500) and what the slot holds (700, 530).
    im.rect(360 + dx, 390 + dy, 90, 30, 0xFF2C313C);
    im.rect(390 + dx, 360 + dy, 30, 90, 0xFF2C313C);
    im.roundRect(692, 494, 96, 54, 6, 0xFF1A1E28);
    struct Button {
        int x, y;
        uint32_t colour;
    };
    // These are centres. Each has a slot in the table below at 24 pixels left of it and 24 above,
    // half the marker's size, so moving a button means moving its slot as well.
    for (const Button& b : {Button{690, 330, 0xFF4CC84C}, Button{730, 300, 0xFFE04848}, Button{650, 300, 0xFF4C8CF0},
                            Button{690, 270, 0xFFF0D040}})
        im.disc(b.x + dx, b.y + dy, 16, b.colour);
    im.roundRect(250 + dx, 215 + dy, 120, 30, 12, 0xFF2C313C);
    im.roundRect(650 + dx, 215 + dy, 120, 30, 12, 0xFF2C313C);
    im.roundRect(470 + dx, 290 + dy, 36, 16, 6, 0xFF2C313C);
    im.roundRect(520 + dx, 290 + dy, 36, 16, 6, 0xFF2C313C);
    // Slot positions: the top-left of a 48 x 48 marker over each input.
    slots = {{666, 306}, {706, 276}, {626, 276}, {666, 246}, {286, 206}, {686, 206}, {464, 274}, {514, 274},
             {306, 306}, {586, 386}, {246, 166}, {726, 166}, {266, 306}, {306, 266}, {346, 306}, {306, 346},
             {546, 386}, {586, 346}, {626, 386}, {586, 426}, {346, 381}, {381, 346}, {416, 381}, {381, 416}};
    // The references shift the table in place, so the caller receives final screen positions. The
    // first slot goes from (666, 306) to (896, 436), which centres its marker on the button at
    // (920, 460). The order of the entries is also the order of lines in the offset files.
    for (auto& [x, y] : slots) {
        x += dx;
        y += dy;
    }
    return im;
}

struct HelpText {
    std::string title;
    std::vector<std::string> lines;
};

HelpText helpPage(const std::string& id, bool keyboard, bool goofy) {
    auto k = [&](const char* pad, const char* key) { return keyName(keyboard, pad, key); };
    // The first character picks the page and the rest picks the part: "2b" gives page "2" and part
    // "b", "2" gives an empty part and so the page's main text. An id that starts with anything
    // but 0, 1 or 2 lands in the last branch, and an unknown part leaves the title with no lines.
    std::string page = id.substr(0, 1), sub = id.size() > 1 ? id.substr(1) : "";
    HelpText h;
    if (page == "0") {
        h.title = "RIDING";
        if (sub.empty()) h.lines = {"Push, steer and stop.", "", k("Hold X", "Hold E") + " to charge a push, let go to kick.",
                                   k("Left stick", "Arrow keys") + " steer.", k("B", "W") + " brake: front or back side.",
                                   k("Hold Y", "Hold Q") + " to switch stance."};
        if (sub == "a") h.lines = {"Ramps", "", "Ride down a ramp to speed up.", "Slow down on the way up:",
                                  "too slow and you roll back fakie.", "Walls one step high stop you: use ramps."};
        if (sub == "b") h.lines = {"Free roam", "", k("Back", "G") + " to roam the map freely.",
                                  k("LB", "F") + " keeps a spawn point, " + k("RB", "R") + " goes back to it.",
                                  "Grass makes you fall: jump over it."};
    } else if (page == "1") {
        h.title = "JUMPS AND TRICKS";
        if (sub.empty()) h.lines = {"Crouch and let go to jump.", "", k("Hold A", "Hold Space") + " crouch, release to ollie.",
                                   "Crouch longer for a higher jump.",
                                   "Press " + k("A", "Space") + " again in the air to land,", "or you bail."};
        if (sub == "a") h.lines = {"Nollie", "", "Tap " + k("Y", "Q") + " on the ground to pop off the nose."};
        if (sub == "b") h.lines = {"Flips", "",
                                  keyboard ? "Hold 2 or 3 as you pop:" : "Right stick left or right as you pop:",
                                  "a flip or a heelflip (goofy: the other way).", k("LB", "F") + " changes the flip speed.",
                                  "Jump high enough for the board to come round."};
        if (sub == "c") h.lines = {"Shove-its", "",
                                  keyboard ? "Hold 1 for a shove-it, 4 for a varial;" : "Right stick up: shove-it, down: varial;",
                                  keyboard ? "two keys together combine with a flip." : "diagonals combine with a flip.",
                                  k("RB", "R") + " changes the spin speed.", "Half a turn lands clean."};
        if (sub == "d") h.lines = {"Manuals", "", "Hold " + k("LT or RT", "A or D") + " and press " + k("A", "Space"),
                                  "in the air: land on two wheels.", k("Both triggers end it.", "S ends it.")};
    } else if (page == "2") {
        h.title = "GRINDS AND SLIDES";
        if (sub.empty()) h.lines = {"Jump onto a rail or a ledge,", "then press a grind key in the air.",
                                   "", k("X", "E") + " grind   " + k("B", "W") + " smith   " + k("Y", "Q") + " slide"};
        if (sub == "a") h.lines = {"Rails", "", "Rails stand 32 or 48 pixels high.", "Touch one without grinding and you bail."};
        if (sub == "b") h.lines = {"Ledges", "", "Any edge above lower ground grinds.", "Stay beside it, not head-on."};
        if (sub == "c") h.lines = {"Sloped rails", "", "Grind down a handrail to speed up."};
        if (sub == "d") h.lines = {"Leaving", "", "Steer off with the exit arrow shown."};
    } else {
        h.title = "CHALLENGES";
        if (sub.empty()) h.lines = {"Gaps and challenges unlock the park.", "", "Jump a gap to find it,",
                                   "land it clean to score.", "The sign shows the running challenge."};
        if (sub == "a") h.lines = {k("Up on the pad", "Shift") + " starts a timed run.", "",
                                  "Over, manual, grind, drop:", "finish each before the timer runs out."};
        if (sub == "b") h.lines = {"Gap tasks", "", "plain, with a turn, with a trick, both."};
        if (sub == "c") h.lines = {"Landed gaps earn points;", "the map screen shows your points."};
    }
    // Added last so it follows the page's own text; apart from this line the text is the same for
    // both stances.
    if (goofy) h.lines.push_back("(goofy: right foot forward, steering mirrored)");
    return h;
}

Image helpPicture(const std::string& id, bool keyboard, bool goofy) {
    HelpText h = helpPage(id, keyboard, goofy);
    Image im = backdrop(0xFF1E3046, 0xFF0C1018);
    box(im, 60, 50, 904, 600);
    im.label(90, 80, "HOW TO PLAY - " + h.title, 4, ACCENT);
    // Pages count from 1 as a player counts them; a page's parts are lettered from a.
    const int page = id[0] - '0' + 1;
    // The number of lettered parts for each page. It must agree with the parts helpPage knows and
    // the ids that write lists, as the hints and the "part b of 4" text are built from it.
    const int parts[] = {2, 4, 4, 3};
    // Four parts give 'a' + 4 - 1, which is 'd'.
    const char last = static_cast<char>('a' + parts[page - 1] - 1);
    const std::string sub = id.size() > 1 ? id.substr(1) : "";
    std::string where = "page " + std::to_string(page) + " of 4";
    if (!sub.empty()) where = "page " + std::to_string(page) + ", part " + sub + " of " + std::to_string(parts[page - 1]);
    // Subtracting the text's width aligns it right at x 944, 20 pixels inside the box's edge at
    // 964.
    im.label(944 - Image::textWidth(where, 2), 90, where, 2, SOFT);
    // The longest pages have six lines, seven with the goofy note, so the last one starts at y 400
    // at the latest, clear of the hints from 580 down.
    int y = 160;
    for (const auto& l : h.lines) {
        im.label(100, y, l, 3, INK);
        y += 40;
    }
    Image rider = greyedParts(SkaterArt::portrait(2, 3), skaterPartColours());
    if (goofy) rider = rider.mirrored();
    im.blit(rider, 760, 380);
    const std::string open = keyboard ? "Space / Enter" : "A";
    // Only a main page tells the player about its parts. On a part the same page keys move between
    // parts, so the key line further down changes as well.
    if (sub.empty()) {
        im.label(90, 580, "This page has " + std::to_string(parts[page - 1]) + " more parts, a to " + last + ": " + open +
                              " opens them.",
                 2, ACCENT);
    }
    std::string keys;
    if (sub.empty())
        keys = keyboard ? "C / T turn pages   Space / Enter open   W / Backspace menu"
                        : "D-pad left / right turn pages   A open   B menu";
    else
        keys = std::string(keyboard ? "C / T parts a to " : "D-pad left / right parts a to ") + last + "   " +
               (keyboard ? "W / Backspace" : "B") + " back to page " + std::to_string(page);
    im.label(90, 610, keys, 2, SOFT);
    return im;
}

// `drop` lowers every glyph under the point a text is drawn at, by that many pixels.
void bitmapFont(DataWriter& out, const std::string& stem, const std::string& face, int scale, const std::string& letters,
                const std::string& pngName, int drop = 0) {
    // All measures of the font follow from scale: at scale 3 lines are 24 apart, the sheet is 21
    // high and the base lies at 15.
    int lineHeight = 8 * scale;
    int width = 0;
    // The sheet's width has to be known before the image is made, so the letters are measured in a
    // pass of their own. Each is followed by 2 * scale + 1 empty columns, 7 at scale 3, to keep
    // neighbours apart.
    for (char c : letters) width += Image::textWidth(std::string(1, c), scale) + 2 * scale + 1;
    Image im(width, 7 * scale);
    std::ostringstream chars;
    int x = 0;
    for (char c : letters) {
        int w = std::max(scale, Image::textWidth(std::string(1, c), scale));
        im.text(x, 0, std::string(1, c), scale, 0xFFFFFFFF);
        // The cast through unsigned char keeps codes above 127 from turning negative, and the one
        // to int prints the number, not the character. Writing codes also means letters such as
        // "<" and "&" need no escaping in the XML.
        chars << "    <char id=\"" << static_cast<int>(static_cast<unsigned char>(c)) << "\" x=\"" << x
              << "\" y=\"0\" width=\"" << w << "\" height=\"" << 6 * scale
              << "\" xoffset=\"0\" yoffset=\"" << drop << "\" xadvance=\"" << w + scale << "\" page=\"0\" chnl=\"15\"/>\n";
        x += w + 2 * scale + 1;
    }
    std::ostringstream fnt;
    fnt << "<?xml version=\"1.0\"?>\n<font>\n  <info face=\"" << face << "\" size=\"" << 7 * scale
        << "\" bold=\"0\" italic=\"0\" unicode=\"1\" stretchH=\"100\" smooth=\"0\" aa=\"1\" padding=\"0,0,0,0\" "
           "spacing=\"1,1\"/>\n  <common lineHeight=\""
        << lineHeight << "\" base=\"" << 5 * scale << "\" scaleW=\"" << width << "\" scaleH=\"" << 7 * scale
        << "\" pages=\"1\" packed=\"0\"/>\n  <pages>\n    <page id=\"0\" file=\"" << pngName
        << "\"/>\n  </pages>\n  <chars count=\"" << letters.size() << "\">\n"
        << chars.str() << "  </chars>\n</font>\n";
    out.text(stem + ".fnt", fnt.str());
    out.png(stem + ".png", im);
    // A font is listed as two assets, its description and its sheet. The other files written here
    // get no list entry.
    out.list(stem + ".fnt", "TEXT");
    out.list(stem + ".png", "IMAGE");
}

void strips(DataWriter& out, const std::string& path, int w, int h, const std::vector<std::string>& texts) {
    Image im(w, h * static_cast<int>(texts.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        int y = static_cast<int>(i) * h;
        // An empty text leaves its cell blank but still uses up the height, so later cells keep
        // their index: with h 23, cell 2 always starts at y 46.
        if (texts[i].empty()) continue;
        // One pixel less than the cell's height leaves a clear row between neighbours.
        im.roundRect(0, y, w, h - 1, 6, BOX);
        im.label(8, y + (h - 14) / 2, texts[i], 2, INK);
    }
    out.png(path, im);
}

}  // namespace

void FrontEndArt::write(DataWriter& out) {
    const std::string D = "assets/data/";
    std::string printable;
    // Codes 32 to 126 are the 95 printable ASCII characters, from space to "~".
    for (char c = 32; c < 127; ++c) printable += c;
    // The screens write their texts in the default font: it is as large as the
    // menu pictures' own lettering (scale 2), and sits two pixels under its
    // point so a bar drawn just above a line does not clip its tops.
    bitmapFont(out, "assets/graphics/default-font", "default", MENU_TEXT_SCALE, printable, "default-font.png", 2);
    // This font has capitals, digits, space and three signs only, so a text shown in it must do
    // without lower case.
    bitmapFont(out, "assets/graphics/1x/font-98", "MapFont", 3, " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-:/", "font-98.png");

    // Loading scene.
    Image intro = skaterScene();
    // This comes after all drawing because gradients and lettering can hit a palette colour by
    // chance. Only pants and shoes stay on the palette, matching the two parts recoloured in this
    // picture.
    keepOffPalette(intro, {SkaterArt::PANTS & 0xFFFFFF, SkaterArt::SHOES & 0xFFFFFF});
    out.png(D + "menu/intro/intro.png", intro);
    // The prompt is placed at (150, 230) but drawn from x 300, so that the
    // save notice, solid and placed at (200, 200) or (300, 200), hides it whole.
    Image start(610, 100);
    // The panel's 460 pixels from x 150 fill the picture to its right edge at 610, and the left
    // 150 stay empty.
    start.blit(panel(460, 100, {"!PRESS START", "Space / pad A  play with a gamepad", "K  play with the keyboard",
                                "Backspace  set up a gamepad"}),
               150, 0);
    out.png(D + "menu/intro/start.png", start);
    // Lines short enough that a second notice at (200, 200) hides the text of
    // a first one at (300, 200).
    out.png(D + "menu/intro/nosave.png",
            panel(570, 140, {"!SAVING DOES NOT WORK HERE", "A / Space  play on", "Backspace / W  quit", "",
                             "Nothing will be saved."},
                  2, INK, SOLID_BOX));
    // At (300, 200) this notice covers x 300 to 770 and y 200 to 340, which takes in the whole
    // prompt at x 300 to 760 and y 230 to 330.
    out.png(D + "menu/intro/k_nosave.png",
            panel(470, 140, {"!SAVING DOES NOT WORK HERE", "Enter / Space  play on", "Backspace / W  quit", "",
                             "Nothing will be saved."},
                  2, INK, SOLID_BOX));
    Image test(8, 8, 0xFF336699);
    out.png(D + "testsave.png", test);
    out.text(D + "testsave.txt", "save test");

    // Main menu and skater creator.
    out.png(D + "menu/menu.png", menuPicture(false));
    out.png(D + "menu/menu_nosave.png", menuPicture(true));
    Image create = backdrop(0xFF2C2440, 0xFF100C18);
    create.label(40, 40, "SKATER CREATOR", 5, ACCENT, 0xFF000000);
    out.png(D + "menu/intro/create.png", create);
    // The choices' panel goes with the hints, which the screen takes away on
    // confirming: the rebuild's notice and bar then stand on the bare backdrop.
    auto hints = [](const std::vector<std::string>& lines) {
        // A full-screen picture keeps the panel and the hints at the same coordinates as the page
        // below. The choices end at y 460 and the hints start at 520, so the two do not overlap.
        Image full(1024, 704);
        box(full, 340, 118, 300, 342);
        full.label(356, 138, "STANCE", 2, SOFT);
        full.label(356, 290, "PART", 2, SOFT);
        full.label(356, 380, "COLOUR", 2, SOFT);
        full.blit(panel(560, 130, lines), 40, 520);
        return full;
    };
    out.png(D + "menu/intro/create2.png", hints({"Left / right  colour", "Up / down  part", "Y  stance",
                                                  "START  confirm   B  leave"}));
    out.png(D + "menu/intro/k_create2.png", hints({"Left / right arrows  colour", "Up / down arrows  part",
                                                    "Q or S  stance", "P or Enter  confirm   W / Backspace  leave"}));
    Image sk8er = SkaterArt::portrait(2, 4);
    // All six parts may be recoloured here, unlike in the intro picture, so all six keep their
    // palette colours.
    keepOffPalette(sk8er, {SkaterArt::SKIN & 0xFFFFFF, SkaterArt::HAIR & 0xFFFFFF, SkaterArt::SHIRT & 0xFFFFFF,
                           SkaterArt::PANTS & 0xFFFFFF, SkaterArt::SHOES & 0xFFFFFF, SkaterArt::DECK & 0xFFFFFF});
    out.png(D + "menu/sk8er.png", sk8er);

    // Gamepad set-up.
    std::vector<std::pair<int, int>> slots;
    // This call also fills slots, so it has to run before the offset lists are built from them.
    out.png(D + "menu/controller.png", controllerPicture(slots));
    std::vector<std::string> xs, ys;
    for (auto [x, y] : slots) {
        xs.push_back(std::to_string(x));
        ys.push_back(std::to_string(y));
    }
    // The two files are parallel: line n of one and line n of the other give the same slot's
    // corner, 896 and 436 for the first.
    out.lines(D + "menu/xoffset_x.txt", xs);
    out.lines(D + "menu/xoffset_y.txt", ys);
    // The cross has the 48 x 48 size the slot positions assume, with its centre at (24, 24).
    Image cross(48, 48);
    cross.line(12, 12, 36, 36, 6, 0xFFE04848);
    cross.line(36, 12, 12, 36, 6, 0xFFE04848);
    out.png(D + "menu/x.png", cross);
    out.png(D + "menu/controller/config.png", panel(400, 120, {"Space next   Backspace back", "Enter assign this input",
                                                                "P save and leave"}));
    out.png(D + "menu/controller/gamepad1.png", panel(400, 120, {"!PRESS THE GAMEPAD INPUT", "for this slot"}));
    out.png(D + "menu/controller/gamepad2.png", panel(400, 120, {"Enter to confirm", "or press another input"}));
    out.png(D + "menu/controller/duplicate.png", panel(400, 120, {"!TAKEN FROM ANOTHER SLOT", "Enter to go on"}));
    out.png(D + "menu/controller/complete0.png", panel(320, 60, {"Slots still missing"}));
    out.png(D + "menu/controller/complete1.png", panel(320, 60, {"All set: P saves"}, 2, GOOD));

    out.lines(D + "text/gap.txt", {"0", "1", "2", "3", "0", "1", "2", "3", "0", "1"});

    // Play scene HUD pictures.
    Image ring(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // The sum of the two scaled distances is 1 on the edge of a diamond 64 wide and 32
            // high. Adding 0.5 measures from pixel centres, which keeps the shape symmetric. Only
            // values from 0.82 to 1 are painted, so the middle stays clear: in row 15, x 0 gives
            // 1.016 and is skipped, while x 1 to 6 are drawn.
            double d = std::fabs(x + 0.5 - 32) / 32 + std::fabs(y + 0.5 - 16) / 16;
            if (d <= 1 && d >= 0.82) ring.set(x, y, 0xFFFFD040);
        }
    out.png(D + "BG_Tile.png", ring);
    // The three empty texts keep the strip at six cells, 138 pixels high.
    strips(out, D + "ui/tune.png", 95, 23, {"music off", "track 1", "track 2", "", "", ""});
    out.png(D + "ui/gap.png", HudArt::gapOutcomes());
    out.png(D + "ui/gapnum.png", HudArt::gapDigits());
    out.png(D + "ui/gap_plus.png", panel(110, 36, {"+1 point"}, 2, GOOD));
    out.png(D + "menu/ui_trickmem.png", panel(150, 36, {"trick kept"}));
    out.png(D + "menu/ui_trickmemlock.png", panel(150, 36, {"!trick locked"}));
    const char* rows[] = {"RESUME", "MAP SELECT", "MAIN MENU", "SETTINGS"};
    // Parallel to rows: the picture with row s lit is saved under files[s], so both arrays must be
    // reordered together.
    const char* files[] = {"resume", "map", "menu", "setting"};
    for (int s = 0; s < 4; ++s) {
        Image pause(340, 250);
        box(pause, 0, 0, 340, 250);
        pause.label(24, 18, "PAUSED", 4, ACCENT);
        for (int r = 0; r < 4; ++r) {
            // The bar goes down before the label so the text lies on top. Rows are 40 apart, and
            // the last bar ends at y 230 inside the 250-pixel box.
            if (r == s) pause.roundRect(16, 76 + 40 * r, 308, 34, 8, 0xFF3C4C6C);
            pause.label(34, 84 + 40 * r, rows[r], 3, r == s ? ACCENT : INK);
        }
        out.png(D + "menu/start/" + files[s] + ".png", pause);
    }

    // Settings: MenuArt.

    // Help pages.
    const char* regular[] = {"0", "0a", "0b", "1", "1a", "1b", "1c", "1d", "2", "2a", "2b", "2c", "2d", "3", "3a", "3b", "3c"};
    // Names are built from the id and a prefix: none for the pad, k_ for the keyboard, g_ for
    // goofy on the pad and kg_ for goofy on the keyboard.
    for (const char* id : regular) {
        out.png(D + "menu/how/" + id + ".png", helpPicture(id, false, false));
        out.png(D + "menu/how/k_" + id + ".png", helpPicture(id, true, false));
    }
    // Goofy versions are drawn only for the ids named here; the remaining pages have just the two
    // regular pictures.
    for (const char* id : {"0a", "0b", "1", "1a", "1c", "1d", "2a", "2b", "2d"})
        out.png(D + "menu/how/g_" + std::string(id) + ".png", helpPicture(id, false, true));
    for (const char* id : {"0a", "0b", "1", "1a", "1c", "1d", "2a", "2b", "2c", "2d"})
        out.png(D + "menu/how/kg_" + std::string(id) + ".png", helpPicture(id, true, true));

    // Contact.
    for (bool k : {false, true}) {
        Image f = backdrop(0xFF30263A, 0xFF100C14);
        f.label(60, 60, "CONTACT", 6, ACCENT, 0xFF000000);
        f.label(60, 160, "Tell us what you think of the demo.", 3, INK, 0xFF000000);
        const char* links[] = {"SOCIAL", "VIDEO", "STORE", "DONATE", "TOOLS"};
        for (int i = 0; i < 5; ++i) {
            // Boxes are 100 wide and 150 apart, so the fifth ends at x 870. The label's centre is
            // the box's left edge plus 50.
            box(f, 170 + 150 * i, 360, 100, 80);
            f.centredLabel(220 + 150 * i, 392, links[i], 2, INK);
        }
        f.label(60, 620, k ? "Arrows choose   Enter open   W / Backspace back" : "Left / right choose   A open   B back", 2,
                SOFT, 0xFF000000);
        out.png(D + std::string("menu/") + (k ? "k_" : "") + "feedback.png", f);
    }

    // Tuning editor tables.
    out.lines(D + "text/set_textList.txt", TuningList::labels());
    out.lines(D + "text/set_defaultList.txt", TuningList::values());
}

}  // namespace sampledata
