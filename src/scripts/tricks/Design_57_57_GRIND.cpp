/*
 * Puts an airborne skater onto a ledge or rail, names the trick from how the board is turned, then
 * holds him on the edge until he drops off or bails. On each step the tile under him and its
 * neighbours are looked up, an edge is matched against his heading, and setUp() works out the line
 * and height to snap to. _customEvent_grind() names the trick and leads into
 * _customEvent_pregrind(), which moves the actor; grindStep() then runs the grind. The stages talk
 * through the fields, so the order matters: naming needs the ROTREF, STUCK and txtBSFS left by
 * takeApproach(), and a trick still named "none" starts no grind.
 */
#include "scripts/tricks/Design_57_57_GRIND.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

#include "com/brevant/models/Actor.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"

namespace scripts {

namespace {

namespace input = attr::input;
namespace physic = attr::physic;
namespace turn = attr::turn;

constexpr double TILE = 32;
// Rail pieces are numbered from 0, so a tile without a rail needs a value below that.
constexpr double NO_RAIL = -1;

bool oneOf(double v, std::initializer_list<double> set) {
    for (double s : set)
        if (v == s) return true;
    return false;
}

// Kept apart from the number version so that a list of literals can be given; comparing a
// std::string with each literal compares the text, not the pointers.
bool oneOf(const std::string& v, std::initializer_list<const char*> set) {
    for (const char* s : set)
        if (v == s) return true;
    return false;
}

// An entry of a per-tile list as a number; 0 outside the list. The index is truncated toward zero.
double cellOf(const rt::Ref<rt::Array>& list, double index) {
    // The finite test comes first because turning a NaN or an infinite value into an int is
    // undefined. An index of -0.5 truncates to zero and reads the first entry, while -1 is outside
    // and gives 0.
    if (!list || !std::isfinite(index)) return 0;
    double whole = std::trunc(index);
    if (whole < 0 || whole >= list->length()) return 0;
    return rt::toNumber(list->get(static_cast<int>(whole)));
}

// A side says where the edge lies from the skater: back at smaller x, front at greater x, up at
// smaller y, down at greater y. An edge on the back or front is crossed along x, so a grind along
// it runs in y, at heading -90 or 90.
bool alongX(const std::string& side) { return side == "back" || side == "front"; }
bool alongY(const std::string& side) { return side == "down" || side == "up"; }

// A flat "fl" passes through unchanged, and swapping twice restores the slope, which composeText()
// relies on when two reasons to swap meet.
std::string swapSlope(const std::string& s) {
    if (s == "td") return "tu";
    if (s == "tu") return "td";
    return s;
}

// The slides come in pairs that a 180 or the switch stance trade.
std::string slidePartner(const std::string& n) {
    // Each pair maps both ways, so a 180 in switch stance trades twice and ends at the first name.
    // "none" has no partner and stays "none".
    if (n == "board") return "lip";
    if (n == "lip") return "board";
    if (n == "blunt") return "tail";
    if (n == "tail") return "blunt";
    if (n == "nose") return "noseblunt";
    if (n == "noseblunt") return "nose";
    return n;
}

// One approach window of an edge: the headings it takes, and what a grind
// from it writes.
struct Approach {
    // Headings count 0 toward greater x and 90 toward greater y, and may come with either sign, so
    // a window lists both spellings of an angle.
    bool (*takes)(double d);
    // Marks an approach straight at the edge; it makes the grind a stuck one, with the speed set
    // to 0.
    bool headOn;
    const char* out;
    // The heading of the grind itself, which replaces the skater's own heading once the grind
    // starts.
    double dir;
    const char* bsfsSwitch;
    const char* bsfsRegular;
    // Two spellings of one reference angle, chosen by the sign of the heading. Matching the sign
    // keeps ROTATION - ROTREF small instead of a full turn off.
    double refBelowZero;
    double refFromZero;
};

// The three windows of each side, in the order they are tried.
const Approach BACK_WINDOWS[] = {
    {[](double d) { return (-150 <= d && d <= -90) || (200 <= d && d <= 270); }, false, "right", -90, "fs", "bs", -90,
     270},
    {[](double d) { return (-270 <= d && d <= -200) || (90 <= d && d <= 150); }, false, "left", 90, "bs", "fs", -270, 90},
    {[](double d) { return (-200 < d && d < -150) || (150 < d && d < 200); }, true, "none", 180, "both", "both", -180,
     180},
};
// Headings that lead away from the edge are in none of the windows: 270 points straight away from
// a down edge, so that edge is not offered.
const Approach DOWN_WINDOWS[] = {
    {[](double d) { return (0 <= d && d <= 60) || (-360 <= d && d <= -300); }, false, "left", 0, "bs", "fs", -360, 0},
    {[](double d) { return (120 <= d && d <= 180) || (-240 <= d && d <= -180); }, false, "right", 180, "fs", "bs", -180,
     180},
    {[](double d) { return (60 < d && d < 120) || (-300 < d && d < -240); }, true, "none", 90, "both", "both", -270, 90},
};
// The head-on reference of the front edge depends on the heading itself (below).
const Approach FRONT_WINDOWS[] = {
    {[](double d) { return (-90 <= d && d <= -30) || (270 <= d && d <= 330); }, false, "left", -90, "bs", "fs", -90,
     270},
    {[](double d) { return (-330 <= d && d <= -270) || (30 <= d && d <= 90); }, false, "right", 90, "fs", "bs", -270,
     90},
    {[](double d) { return (-30 < d && d < 30) || d > 330 || d < -330; }, true, "none", 0, "both", "both", 0, 0},
};
// Straight at an up edge is -90 or 270. Both land in the head-on window, with references -90 and
// 270 respectively.
const Approach UP_WINDOWS[] = {
    {[](double d) { return (300 <= d && d <= 360) || (-60 <= d && d <= 0); }, false, "right", 0, "fs", "bs", 0, 360},
    {[](double d) { return (180 <= d && d <= 240) || (-180 <= d && d <= -120); }, false, "left", 180, "bs", "fs", -180,
     180},
    {[](double d) { return (-120 < d && d < -60) || (240 < d && d < 300); }, true, "none", -90, "both", "both", -90, 270},
};

// A row of the head-on naming tables: the window of the approach angle, what
// it writes, the three names by bumper, and the offset of the held rotation
// for a fifty and for any other name.
struct NamingRow {
    // Tests ROTATION - ROTREF, the turn of the board against the approach, not the heading.
    bool (*takes)(double d);
    bool turns180;
    const char* bsfs;
    double out;
    // Indexed by BUMPERState less one: states 1, 2 and 3 take the first, second and third name.
    const char* names[3];
    // Added to ROTREF to give the rotation the skater is held at during the grind.
    double offsetFifty;
    double offsetOther;
};

// The windows join without a gap from -450 to 450. A d of 100 is past a quarter turn, so it takes
// the lip, tail and noseblunt row, marks a 180 and is held at ROTREF + 180.
const NamingRow HEAD_ON_SLIDE[] = {
    {[](double d) { return -90 <= d && d < 0; }, false, "fs", 1, {"board", "blunt", "nose"}, 0, 0},
    {[](double d) { return 0 <= d && d <= 90; }, false, "bs", 0, {"board", "blunt", "nose"}, 0, 0},
    {[](double d) { return 270 <= d && d <= 450; }, false, "bs", 0, {"board", "blunt", "nose"}, 360, 360},
    {[](double d) { return -450 <= d && d <= -270; }, false, "fs", 1, {"board", "blunt", "nose"}, -360, -360},
    {[](double d) { return 90 < d && d < 270; }, true, "fs", 0, {"lip", "tail", "noseblunt"}, 180, 180},
    {[](double d) { return -270 < d && d < -90; }, true, "bs", 1, {"lip", "tail", "noseblunt"}, -180, -180},
};

// Tried before the common table and only for "grind". It takes the angles near a quarter turn,
// such as 60 to 120, and holds the board at the full quarter; angles outside these windows go on
// to the common rows.
const NamingRow HEAD_ON_GRIND_ONLY[] = {
    {[](double d) { return 60 <= d && d <= 120; }, false, "bs", 0, {"fifty", "fiveo", "nosegrind"}, 90, 90},
    {[](double d) { return -120 <= d && d <= -60; }, false, "fs", 1, {"fifty", "fiveo", "nosegrind"}, -90, -90},
    {[](double d) { return 240 < d && d < 300; }, true, "bs", 1, {"fifty", "fiveo", "nosegrind"}, 270, 270},
    {[](double d) { return -300 < d && d < -240; }, true, "fs", 0, {"fifty", "fiveo", "nosegrind"}, -270, -270},
};

// A fifty is held at a quarter turn and the other names halfway between quarters: a d of 30 gives
// an offset of 90 for a fifty but 45 for an oversalad or a crook.
const NamingRow HEAD_ON_COMMON[] = {
    {[](double d) { return 0 <= d && d <= 90; }, false, "bs", 0, {"fifty", "oversalad", "crook"}, 90, 45},
    {[](double d) { return -90 < d && d < 0; }, false, "fs", 1, {"fifty", "oversalad", "crook"}, -90, -45},
    {[](double d) { return d == -90; }, false, "bs", 0, {"fifty", "oversalad", "crook"}, -90, -45},
    {[](double d) { return 270 < d && d < 360; }, true, "bs", 1, {"fifty", "oversalad", "crook"}, 270, 315},
    {[](double d) { return -360 < d && d < -270; }, true, "fs", 0, {"fifty", "oversalad", "crook"}, -270, -315},
    {[](double d) { return 90 < d && d < 180; }, false, "bs", 0, {"fifty", "salad", "overcrook"}, 90, 135},
    {[](double d) { return -180 < d && d < -90; }, false, "fs", 1, {"fifty", "salad", "overcrook"}, -90, -135},
    {[](double d) { return 180 < d && d < 270; }, true, "bs", 1, {"fifty", "salad", "overcrook"}, 270, 225},
    {[](double d) { return -270 < d && d < -180; }, true, "fs", 0, {"fifty", "salad", "overcrook"}, -270, -225},
};

// True within 30 degrees, ends included, of 0, 180 or 360 with either sign, that is, when the
// board lies nearly along the grind. A d of 30 counts, while 45 goes to nameGrindOrSmithAlong().
bool inGrindAlongWindow(double d) {
    return (-30 <= d && d <= 30) || (150 <= d && d <= 210) || (-210 <= d && d <= -150) || (330 <= d && d <= 390) ||
           (-390 <= d && d <= -330);
}

}  // namespace

Design_57_57_GRIND::Design_57_57_GRIND(rt::Ref<rt::Object> owner) : TrickScript(std::move(owner)) {}

// The side tests compare against the text "none", so these fields must hold it before the first
// step. The step is registered last, after the starting values are in place.
void Design_57_57_GRIND::init() {
    set("_TRICKGrind", TRICKGrind, "none");
    set("_txtPossibleSIDE", txtPossibleSIDE, "none");
    set("_txtSIDEcheck", txtSIDEcheck, "none");
    set("_txtlatestSIDE", txtlatestSIDE, "none");
    set("_OverDetectHeight", OverDetectHeight, -1.0);
    set("_txtSetupGRIND", txtSetupGRIND, "fl");
    set("_txtRailSideHoriVert", txtRailSideHoriVert, "none");
    everyStep(&Design_57_57_GRIND::step);
}

// --- finding the edge and setting the grind up ---

void Design_57_57_GRIND::step() {
    // Frozen during a grind, so the field keeps the rotation the skater came in with even after
    // _customEvent_pregrind() has written the held one to the turn attribute.
    if (!isGrinding) set("_ROTATION", ROTATION, num(turn::ROTATION));
    // drop() writes 1 to the input attribute and turns GrindFALL on; while that is on, this field
    // keeps its former value.
    if (!GrindFALL) set("_BUMPERState", BUMPERState, num(input::BUMPERState));
    set("_DIRECTION", DIRECTION, num(turn::DIRECTION));
    set("_SWITCHSTANCE", SWITCHSTANCE, flag(turn::SWITCHSTANCE));
    double width = gameNumber(gameattr::Scene_Width);
    auto kinds = game(gameattr::MAP_TileSET).array();
    // Must come before everything below: the edge search, the target, the bail tests and the held
    // height all work from the tile numbers and RAILTileSET it refreshes.
    locate(game(gameattr::MAP_TileID).array(), game(gameattr::MAP_TileID_RAIL).array(), width);
    set("_txtPossibleSIDE", txtPossibleSIDE, "none");
    // The side on offer was reset just above, so on the ground or during a grind it remains
    // "none", and setUp() then does nothing.
    if (!isGrinding && !flag(physic::isGrounded)) {
        findEdge(kinds, width);
        rememberEdge();
    }
    set("_FallTImeMOD", FallTImeMOD, oneOf(TileSETCHECK, {54, 57}) ? 40.0 : 20.0);
    // The fall must be shorter than 20, or 40 when TileSETCHECK is 54 or 57; a FALLtime of exactly
    // the limit is already too late.
    if (canGRIND && BUMPERState > 0 && num(physic::FALLtime) < FallTImeMOD) setUp();
    // A grind just set up has its first grinding step at once.
    if (isGrinding) grindStep(kinds, width);
}

void Design_57_57_GRIND::locate(const rt::Ref<rt::Array>& levels, const rt::Ref<rt::Array>& rails, double width) {
    set("_PlayerPOSX", PlayerPOSX, std::floor(actorX() * 0.03125));
    set("_PlayerPOSY", PlayerPOSY, std::floor(actorY() * 0.03125));
    // Tiles are 32 pixels wide and stored row by row. At x 100 and y 70 on a map 50 wide, the
    // skater is in column 3, row 2, index 103; back is 102, front 104, up 53 and down 153.
    double index = PlayerPOSY * width + PlayerPOSX;
    set("_RAILTileSET", RAILTileSET, cellOf(rails, index));
    set("_TILENum", TILENum, index);
    set("_CurrentTileID", CurrentTileID, cellOf(levels, TILENum));
    set("_TileIDBACK", TileIDBACK, cellOf(levels, TILENum - 1));
    set("_TileIDDOWN", TileIDDOWN, cellOf(levels, TILENum + width));
    set("_TileIDFRONT", TileIDFRONT, cellOf(levels, TILENum + 1));
    set("_TileIDUP", TileIDUP, cellOf(levels, TILENum - width));
}

void Design_57_57_GRIND::findEdge(const rt::Ref<rt::Array>& kinds, double width) {
    set("_PLAYERinTILEX", PLAYERinTILEX, actorX() - TILE * PlayerPOSX);
    set("_PLAYERinTILEY", PLAYERinTILEY, actorY() - TILE * PlayerPOSY);
    // On a rail tile the neighbours' levels are ignored and only RAILSIDE decides the side.
    bool offRail = RAILTileSET == NO_RAIL;
    std::optional<std::string> railSide;
    // Reads RAILSIDE at most once for the four tests, and not at all if the first position test
    // already matches.
    auto railSideIs = [&](const char* side) {
        if (!railSide) railSide = text(attr::rail::RAILSIDE);
        return *railSide == side;
    };
    std::string side;
    // Ground height is -16 times the level, so a smaller number is a higher tile: beside a level 2
    // tile at -32, a level 1 neighbour at -16 is a ledge. The skater must also be in the half
    // nearest to it; at exactly 16 neither half counts. The first match is final: in a corner with
    // ledges at the back and down, back is taken, and down is not tried even if the back edge is
    // refused afterwards.
    if ((PLAYERinTILEX < 16 && TileIDBACK < CurrentTileID && offRail) || railSideIs("back")) side = "back";
    else if ((PLAYERinTILEY > 16 && TileIDDOWN < CurrentTileID && offRail) || railSideIs("down")) side = "down";
    else if ((PLAYERinTILEX > 16 && TileIDFRONT < CurrentTileID && offRail) || railSideIs("front")) side = "front";
    else if ((PLAYERinTILEY < 16 && TileIDUP < CurrentTileID && offRail) || railSideIs("up")) side = "up";
    else return;

    // The kind is read from the ledge tile across the edge, or, on a rail, from the skater's own
    // tile.
    double own = std::trunc(PlayerPOSY * width + PlayerPOSX);
    double across = side == "back" ? -1 : side == "down" ? width : side == "front" ? 1 : -width;
    set("_TileSETCHECK", TileSETCHECK, cellOf(kinds, offRail ? own + across : own));
    bool grindable = alongX(side) ? oneOf(TileSETCHECK, {27, 40, 41}) : oneOf(TileSETCHECK, {27, 38, 39});
    // A tile of another kind can still be ground if RAILSIDE names this very side.
    if (!grindable && text(attr::rail::RAILSIDE) != side) return;
    set("_STUCK", STUCK, false);
    takeApproach(side);
}

// Matches the heading against the three windows of the side. On success it leaves behind what the
// naming needs: the side, the grind's heading, the backside or frontside, and the reference angle.
// On failure the side on offer stays "none" and the older values remain.
bool Design_57_57_GRIND::takeApproach(const std::string& side) {
    const Approach* windows = side == "back"   ? BACK_WINDOWS
                              : side == "down" ? DOWN_WINDOWS
                              : side == "front" ? FRONT_WINDOWS
                                                : UP_WINDOWS;
    // Sloped rail pieces and ramps cannot be taken head-on. The pieces listed here are the ones
    // slope() treats as rising or falling.
    bool headOnStopped = alongX(side) ? oneOf(TileSETCHECK, {57, 40, 41}) || oneOf(RAILTileSET, {4, 5, 7, 8})
                                      : oneOf(TileSETCHECK, {54, 38, 39}) || oneOf(RAILTileSET, {1, 2, 10, 11});
    double d = DIRECTION;
    for (int i = 0; i < 3; ++i) {
        const Approach& w = windows[i];
        if (!w.takes(d) || (w.headOn && headOnStopped)) continue;
        set("_txtPossibleSIDE", txtPossibleSIDE, side);
        // Written as soon as an edge is offered, before a grind is certain;
        // _customEvent_pregrind() keeps a copy once it starts.
        write(physic::grindOUTtext, w.out);
        if (w.headOn) {
            set("_STUCK", STUCK, true);
            write(turn::STUCKLAND, true);
        }
        set("_GRINDDIR", GRINDDIR, w.dir);
        set("_txtBSFS", txtBSFS, SWITCHSTANCE ? w.bsfsSwitch : w.bsfsRegular);
        // With the back edge and a heading of 210 the reference is 270; a board at 250 then gives
        // a difference of -20.
        double ref = d < 0 ? w.refBelowZero : w.refFromZero;
        // Straight at a front edge may read as 0, 360 or -360. A heading of 340 takes 360 and one
        // of -10 takes 0, so the reference is the spelling closest to the heading.
        if (side == "front" && w.headOn) ref = d < -100 ? -360 : d > 100 ? 360 : 0;
        set("_ROTREF", ROTREF, ref);
        return true;
    }
    return false;
}

// The over-grind memory: an edge seen on an earlier air step stays on offer
// while the skater is over the near half of the tile beyond it.
void Design_57_57_GRIND::rememberEdge() {
    if (txtPossibleSIDE != "none") {
        set("_OVERCHECK", OVERCHECK, true);
        // Back and up remember the middle of the tile across the edge; down
        // and front the middle of the skater's own tile, so their test looks
        // at the near half of the tile on which the edge was found.
        if (txtPossibleSIDE == "back") set("_OverGrindMAXX", OverGrindMAXX, TILE * PlayerPOSX - 16);
        else if (txtPossibleSIDE == "down") set("_OverGrindMAXY", OverGrindMAXY, TILE * PlayerPOSY + 16);
        else if (txtPossibleSIDE == "front") set("_OverGrindMAXX", OverGrindMAXX, TILE * PlayerPOSX + 16);
        else if (txtPossibleSIDE == "up") set("_OverGrindMAXY", OverGrindMAXY, TILE * PlayerPOSY - 16);
        set("_txtlatestSIDE", txtlatestSIDE, txtPossibleSIDE);
        return;
    }
    // First step after the edge went out of reach: the ground height now under the skater becomes
    // the lower limit for the memory.
    if (OVERCHECK) {
        set("_OVERCHECK", OVERCHECK, false);
        set("_OverDetectHeight", OverDetectHeight, -16 * CurrentTileID);
    }
    double x = actorX(), y = actorY();
    // Holds while the ground is at least as high as the recorded one. With -16 recorded on level
    // 1, moving over level 2 at -32 fails the test and the memory is wiped below.
    if (OverDetectHeight <= -16 * CurrentTileID) {
        bool over = false;
        if (txtlatestSIDE == "back") over = OverGrindMAXX < x && x < OverGrindMAXX + 17;
        else if (txtlatestSIDE == "down") over = OverGrindMAXY - 17 < y && y < OverGrindMAXY;
        else if (txtlatestSIDE == "front") over = OverGrindMAXX - 17 < x && x < OverGrindMAXX;
        else if (txtlatestSIDE == "up") over = OverGrindMAXY < y && y < OverGrindMAXY + 17;
        // Offers the remembered side again without a new takeApproach(), so the heading, reference
        // angle and STUCK from the earlier step still apply.
        if (over) {
            set("_OVERDETECT", OVERDETECT, true);
            set("_txtPossibleSIDE", txtPossibleSIDE, txtlatestSIDE);
            return;
        }
    }
    set("_OverGrindMAXX", OverGrindMAXX, -1.0);
    set("_OverGrindMAXY", OverGrindMAXY, -1.0);
    set("_txtPossibleSIDE", txtPossibleSIDE, "none");
    set("_txtlatestSIDE", txtlatestSIDE, "none");
    set("_OVERDETECT", OVERDETECT, false);
    set("_OverDetectHeight", OverDetectHeight, -1.0);
}

// Records the side, works out the snap point and starts the grind if the height fits. txtSIDEcheck
// has to outlast the grind, as the drop, bail and slope tests use it; _customEvent_pregrind()
// lowers canGRIND, which keeps this method from resetting it meanwhile.
void Design_57_57_GRIND::setUp() {
    set("_txtSIDEcheck", txtSIDEcheck, "none");
    if (!oneOf(txtPossibleSIDE, {"back", "down", "front", "up"})) return;
    set("_txtSIDEcheck", txtSIDEcheck, txtPossibleSIDE);
    double x = actorX(), y = actorY();
    setUpTarget(x, y);
    std::optional<double> height = numberOf(physic::HEIGHT);
    // The skater must be above the edge but less than 32 over it. For an edge at -16, a HEIGHT of
    // -10 passes, while -16 and 16 do not; a HEIGHT that is not a number starts nothing.
    if (!height || !(*height > PreGrindHEIGHT && *height < PreGrindHEIGHT + 32)) return;
    // Only the coordinate across the edge is snapped; the one along it stays where the skater is.
    if (alongX(txtSIDEcheck)) {
        set("_GrindMOVEX", GrindMOVEX, PreGrindTARGET);
        set("_GrindMOVEY", GrindMOVEY, y);
    } else {
        set("_GrindMOVEX", GrindMOVEX, x);
        set("_GrindMOVEY", GrindMOVEY, PreGrindTARGET);
    }
    _customEvent_grind();
}

// Where across the edge the grind runs, and at which height: the middle of a
// rail tile; 5 pixels beyond a ledge's edge on its top; or, for an over-grind,
// 5 pixels inside the raised tile now under the skater.
void Design_57_57_GRIND::setUpTarget(double x, double y) {
    const std::string& side = txtSIDEcheck;
    double target = 0, height = 0;
    if (RAILTileSET != NO_RAIL) {
        // Comes before the over-grind case, so on a rail tile OVERDETECT has no effect on the
        // target.
        target = alongX(side) ? TILE * PlayerPOSX + 16 : TILE * PlayerPOSY + 16;
        set("_PreGrindTARGET", PreGrindTARGET, target);
        set("_PreGrindHEIGHT", PreGrindHEIGHT, -16 * CurrentTileID + num(attr::rail::RAILHEIGHT));
        return;
    }
    // The position within the tile is below 32, so the fabs() terms are the distance to its far
    // border. Over a back ledge at x 70, 6 pixels into the tile from 64 to 96, the target is 26 +
    // 70 - 5 = 91.
    if (OVERDETECT) {
        height = -16 * CurrentTileID;
        if (side == "back") target = std::fabs(PLAYERinTILEX - 32) + x - 5;
        else if (side == "down") target = y - PLAYERinTILEY + 5;
        else if (side == "front") target = x - PLAYERinTILEX + 5;
        else target = std::fabs(PLAYERinTILEY - 32) + y - 5;
    } else if (side == "back") {
        // The same line as the over-grind, reached from the low side: at x 100, 4 pixels into the
        // tile, it gives 100 - 4 - 5 = 91.
        target = x - PLAYERinTILEX - 5;
        height = -16 * TileIDBACK;
    } else if (side == "down") {
        // At y 120, 24 pixels into the tile, the lower border is 8 away, so the target is 8 + 120
        // + 5 = 133.
        target = std::fabs(PLAYERinTILEY - 32) + y + 5;
        height = -16 * TileIDDOWN;
    } else if (side == "front") {
        target = std::fabs(PLAYERinTILEX - 32) + x + 5;
        height = -16 * TileIDFRONT;
    } else {
        target = y - PLAYERinTILEY - 5;
        height = -16 * TileIDUP;
    }
    set("_PreGrindTARGET", PreGrindTARGET, target);
    set("_PreGrindHEIGHT", PreGrindHEIGHT, height);
}

// --- grinding ---

void Design_57_57_GRIND::grindStep(const rt::Ref<rt::Array>& kinds, double width) {
    // While FASTROT is on, the player can change the way out chosen by the approach. Left is
    // tested before right, and both before up; left and right need full pressure, up only more
    // than 0.6.
    if (flag(input::FASTROT)) {
        if (num(turn::LeftPressure) == 1) write(physic::grindOUTtext, "left");
        else if (num(turn::RightPressure) == 1) write(physic::grindOUTtext, "right");
        else if (num(input::UpPressure) > 0.6) write(physic::grindOUTtext, "none");
    }
    set("_GrindTIMER", GrindTIMER, GrindTIMER + 1);
    if (RAILTileSET == NO_RAIL) set("_txtRailSideHoriVert", txtRailSideHoriVert, "none");
    else set("_isRAILING", isRAILING, true);
    // At most one of the three ends the grind in a step: the end of a rail goes before a drop, and
    // a drop before a bail.
    if (!endOfRail() && !dropTest()) bailTests();
    // The rest runs also on the step whose drop or bail ended the grind.
    holdHeight();
    set("_TileSET", TileSET, cellOf(kinds, std::trunc(PlayerPOSY * width + PlayerPOSX)));
    // Must run before composeText(), which builds the animation name from the slope found here.
    slope();
    composeText();
}

bool Design_57_57_GRIND::endOfRail() {
    // isRAILING remembers that an earlier grinding step was on a rail, so a tile without one now
    // means the rail has run out. The skater falls straight on, without the sideways push.
    if (!isRAILING || RAILTileSET != NO_RAIL) return false;
    set("_isRAILING", isRAILING, false);
    drop(false);
    return true;
}

bool Design_57_57_GRIND::dropTest() {
    // The count is 1 on the step that starts the grind, so speed and ground are first judged on
    // the third grinding step.
    if (GrindTIMER <= 2) return false;
    std::optional<double> speed = numberOf(attr::speed::SPEED);
    // A head-on grind has its speed set to 0 on purpose, so STUCK is exempt; otherwise it would
    // drop as soon as the test begins.
    bool stalled = speed && *speed < 1 && !STUCK;
    bool fellAway = false;
    if (!stalled && RAILTileSET == NO_RAIL) {
        std::optional<double> ground = numberOf(attr::ground::GROUND);
        std::optional<double> height = numberOf(physic::HEIGHT);
        // The ground must lie more than 5 below the skater: at HEIGHT -16, ground at -32 ends the
        // grind and ground at -20 does not. If either value is no number, this cause does not
        // count.
        fellAway = ground && height && *ground < *height - 5;
    }
    if (!stalled && !fellAway) return false;
    drop(true);
    return true;
}

// Looks for a wall on the path, then for trouble particular to ledges or to rails. The wall test
// also applies while GrindFALL is on; the others are skipped then.
bool Design_57_57_GRIND::bailTests() {
    if (GrindTIMER <= 2) return false;
    std::optional<double> ground = numberOf(attr::ground::GROUND);
    std::optional<double> height = numberOf(physic::HEIGHT);
    if (ground && height && *ground > *height + 10) {
        bail("Grind High Wall", false);
        return true;
    }
    if (GrindFALL) return false;
    if (RAILTileSET == NO_RAIL) {
        // The tile on the far side of the ledge, where the grind came from.
        std::optional<double> level;
        if (txtSIDEcheck == "back") level = TileIDFRONT;
        else if (txtSIDEcheck == "down") level = TileIDUP;
        else if (txtSIDEcheck == "front") level = TileIDBACK;
        else if (txtSIDEcheck == "up") level = TileIDDOWN;
        // On a back ledge at HEIGHT -16, a front tile of level 1 is also at -16 and blocks the
        // way, while level 2 at -32 leaves it open.
        if (level && height && -16 * *level >= *height) {
            bail("Grind Corner", false);
            return true;
        }
        return false;
    }
    bool bailed = false;
    bool horiPiece = (0 <= RAILTileSET && RAILTileSET <= 2) || (9 <= RAILTileSET && RAILTileSET <= 11);
    bool vertPiece = (3 <= RAILTileSET && RAILTileSET <= 5) || (6 <= RAILTileSET && RAILTileSET <= 8);
    // txtRailSideHoriVert holds the direction of the rail at the start of the grind, so a piece of
    // the other direction means the rail has turned a corner.
    if (txtRailSideHoriVert == "vert" && horiPiece) {
        bail("rail per hori", false);
        bailed = true;
    } else if (txtRailSideHoriVert == "hori" && vertPiece) {
        bail("rail per vert", false);
        bailed = true;
    }
    // Tested separately from the piece above, so both causes can fire in one step; the later one
    // is then the text left in txtBAILType.
    std::string railSide = text(attr::rail::RAILSIDE);
    if (alongX(txtSIDEcheck) && alongY(railSide)) {
        bail("rail hori", true);
        bailed = true;
    } else if (alongY(txtSIDEcheck) && alongX(railSide)) {
        bail("rail vert", true);
        bailed = true;
    }
    return bailed;
}

// Ends the grind as a fall rather than a bail. HEIGHT grows upward, so the skater is lifted 10
// clear of the edge first, and GrindFALL keeps holdHeight() from undoing that later in the same
// step.
void Design_57_57_GRIND::drop(bool push) {
    write(physic::HEIGHT, num(physic::HEIGHT) + 10);
    write(input::BUMPERState, 1);
    write(input::INPUTState, 0);
    write(physic::fall, true);
    write(physic::jump, false);
    write(physic::hang, false);
    set("_GrindTIMER", GrindTIMER, 0.0);
    set("_isGrinding", isGrinding, false);
    set("_TRICKGrind", TRICKGrind, "none");
    set("_GrindFALL", GrindFALL, true);
    set("_FAKIEFIFTY", FAKIEFIFTY, false);
    tell("TURN", msg::DROP);
    // The grind line is 5 pixels inside the ledge, so 15 pixels put the skater 10 beyond its edge:
    // from x 91 on a back ledge to 106, where the low tile starts at 96.
    if (!push || !body()) return;
    // Off the ledge, back to the low side it was ground from.
    if (txtSIDEcheck == "back") body()->setX(actorX() + 15);
    else if (txtSIDEcheck == "down") body()->setY(actorY() - 15);
    else if (txtSIDEcheck == "front") body()->setX(actorX() - 15);
    else if (txtSIDEcheck == "up") body()->setY(actorY() + 15);
}

// Reports the bail to PHYSIC and then clears the grind. The rail side tests also ask for DIR,
// which the others do not.
void Design_57_57_GRIND::bail(const char* cause, bool turnAbout) {
    tell("PHYSIC", msg::BAIL);
    tell("PHYSIC", msg::BAILGRIND);
    if (turnAbout) tell("PHYSIC", msg::DIR);
    write(physic::txtBAILType, cause);
    _customEvent_clear();
}

void Design_57_57_GRIND::holdHeight() {
    // The first step uses the height from setUpTarget(), since the skater was only just moved to
    // the line; later steps follow the ground or the rail.
    if (GRIND1stFRAME) {
        set("_GRIND1stFRAME", GRIND1stFRAME, false);
        write(physic::HEIGHT, PreGrindHEIGHT);
        return;
    }
    // drop() has already raised HEIGHT, and writing the ground's height here would pull the skater
    // back down.
    if (GrindFALL) return;
    write(physic::HEIGHT, read(RAILTileSET == NO_RAIL ? attr::ground::GROUND : attr::rail::HEIGHTCollision));
}

// Up or down along the edge: by the rail piece, else by the ramp under the
// skater, for the two headings along the edge.
void Design_57_57_GRIND::slope() {
    set("_txtSetupGRIND", txtSetupGRIND, "fl");
    auto up = [this] {
        write(attr::speed::UPHILLRAIL, true);
        set("_txtSetupGRIND", txtSetupGRIND, "tu");
    };
    auto down = [this] {
        set("_txtSetupGRIND", txtSetupGRIND, "td");
        write(attr::speed::UPHILLRAIL, false);
    };
    double d = DIRECTION;
    bool x = alongX(txtSIDEcheck);
    if (!x && !alongY(txtSIDEcheck)) return;
    double forward = x ? -90 : 0;
    double backward = x ? 90 : 180;
    // The step read DIRECTION before the grind wrote its own heading, so on the first step it can
    // still be the approach, say -120, which counts as flat. The match must be exact.
    if (d != forward && d != backward) {
        write(attr::speed::UPHILLRAIL, false);
        return;
    }
    bool upPiece = x ? oneOf(RAILTileSET, {4, 7}) : oneOf(RAILTileSET, {1, 10});
    bool downPiece = x ? oneOf(RAILTileSET, {5, 8}) : oneOf(RAILTileSET, {2, 11});
    double upRamp = x ? 41 : 38;
    double downRamp = x ? 40 : 39;
    bool rising = false, falling = false;
    // A sloped rail piece decides before the ramp under it.
    if (upPiece) rising = true;
    else if (downPiece) falling = true;
    else if (TileSET == downRamp) falling = true;
    else if (TileSET == upRamp) rising = true;
    // The pieces are described for the forward heading. Rail piece 4 on a back edge rises at -90,
    // so at 90 it falls and gives "td".
    if (d == backward) std::swap(rising, falling);
    if (rising) up();
    else if (falling) down();
}

void Design_57_57_GRIND::composeText() {
    // Has to be redone on each step, because step() reloads SWITCHSTANCE and slope() resets the
    // text. If the grind is a 180 as well, the two swaps cancel out.
    if (FAKIEFIFTY) {
        set("_SWITCHSTANCE", SWITCHSTANCE, false);
        set("_txtSetupGRIND", txtSetupGRIND, swapSlope(txtSetupGRIND));
    }
    if (NUMInvertTransGrind == 1) set("_txtSetupGRIND", txtSetupGRIND, swapSlope(txtSetupGRIND));
    set("_GRINDText", GRINDText,
        std::string(SWITCHSTANCE ? "swi" : "reg") + "_" + txtSetupGRIND + alttxtSIDECHECK + "_" + txtAnimBSFS + "_" +
            TRICKGrind);
}

// --- naming ---

void Design_57_57_GRIND::_customEvent_grind() {
    // Turns the approach into a named trick. The rail's direction is stored first for the bail
    // tests; then the bumper is settled, the name chosen, and finishNaming() starts the grind if
    // there is one.
    double r = RAILTileSET;
    if ((0 <= r && r <= 2) || (9 <= r && r <= 11)) set("_txtRailSideHoriVert", txtRailSideHoriVert, "hori");
    else if ((3 <= r && r <= 5) || (6 <= r && r <= 8)) set("_txtRailSideHoriVert", txtRailSideHoriVert, "vert");
    // A smith with bumper 1 would come out as a fifty, so it is raised to 2, in the input
    // attribute as well so that the next step's reload agrees.
    if (txtGrindSlide == "smith" && BUMPERState == 1) {
        set("_BUMPERState", BUMPERState, 2.0);
        write(input::BUMPERState, 2);
    }
    write(physic::FORCEDLAND, false);
    write(physic::INPUTDuckingTIME, 0);
    if (badGrind()) return;
    set("_TRICKGrind", TRICKGrind, "none");
    set("_NUMGrindOut", NUMGrindOut, 0.0);
    // In switch stance bumpers 2 and 3 trade places, in the field only. The input attribute keeps
    // what was pressed.
    if (SWITCHSTANCE) {
        if (BUMPERState == 2) set("_BUMPERState", BUMPERState, 3.0);
        else if (BUMPERState == 3) set("_BUMPERState", BUMPERState, 2.0);
    }
    // How far the board is turned from the reference angle. ROTATION 300 against ROTREF 270 gives
    // 30, which for "grind" is still along the edge; 45 would go to the last case.
    double d = ROTATION - ROTREF;
    if (STUCK && txtGrindSlide == "slide") nameHeadOnSlide(d);
    else if (STUCK) nameHeadOnGrind(d);
    else if (txtGrindSlide == "slide") nameSlideAlong(d);
    else if (txtGrindSlide == "grind" && inGrindAlongWindow(d)) nameGrindAlong(d);
    else nameGrindOrSmithAlong(d);
    finishNaming();
}

// A grind begun during a trick whose board is not caught is a bail.
bool Design_57_57_GRIND::badGrind() {
    if (text(attr::tricks::CURRENTTrick) == "none") return false;
    // Both catches are needed; one alone is still a bail. ANIM and TRICKS are cleared below as
    // well, because the trick was still under way.
    if (flag(attr::tricks::CATCH) && flag(attr::tricks::CATCHFLIP)) return false;
    tell("PHYSIC", msg::BAIL);
    write(physic::txtBAILType, "Bad Grind");
    _customEvent_clear();
    tell("ANIM", msg::CLEAR);
    tell("TRICKS", msg::CLEAR);
    return true;
}

// A state other than 1, 2 or 3 gives "none", which finishNaming() takes as no grind.
std::string Design_57_57_GRIND::byBumper(const char* b1, const char* b2, const char* b3) const {
    if (BUMPERState == 1) return b1;
    if (BUMPERState == 2) return b2;
    if (BUMPERState == 3) return b3;
    return "none";
}

// Must follow the write of the row's own value, because a head-on approach leaves "both" in
// txtBSFS.
void Design_57_57_GRIND::swapBsFsInSwitch() {
    if (SWITCHSTANCE) set("_txtBSFS", txtBSFS, txtBSFS == "bs" ? "fs" : "bs");
}

namespace {

// The first row whose window holds d, or none.
template <std::size_t N>
const NamingRow* rowFor(const NamingRow (&rows)[N], double d) {
    for (const NamingRow& row : rows)
        if (row.takes(d)) return &row;
    return nullptr;
}

}  // namespace

// With ROTREF 180 and ROTATION 270, d is 90: bumper 1 gives a board slide held at 180. If no row
// fits, the name stays "none" and the grind does not start.
void Design_57_57_GRIND::nameHeadOnSlide(double d) {
    const NamingRow* row = rowFor(HEAD_ON_SLIDE, d);
    if (!row) return;
    if (row->turns180) set("_180GRIND", grind180, true);
    set("_txtBSFS", txtBSFS, row->bsfs);
    set("_NUMGrindOut", NUMGrindOut, row->out);
    set("_TRICKGrind", TRICKGrind, byBumper(row->names[0], row->names[1], row->names[2]));
    swapBsFsInSwitch();
    set("_ROTAlign", ROTAlign, ROTREF + row->offsetOther);
}

// A "smith" skips the narrow table. With ROTREF 180, a d of 40 and bumper 3, the common table
// gives a crook held at 225; bumper 1 would give a fifty held at 270.
void Design_57_57_GRIND::nameHeadOnGrind(double d) {
    const NamingRow* row = txtGrindSlide == "grind" ? rowFor(HEAD_ON_GRIND_ONLY, d) : nullptr;
    if (!row) row = rowFor(HEAD_ON_COMMON, d);
    if (!row) return;
    if (row->turns180) set("_180GRIND", grind180, true);
    set("_txtBSFS", txtBSFS, row->bsfs);
    set("_NUMGrindOut", NUMGrindOut, row->out);
    set("_TRICKGrind", TRICKGrind, byBumper(row->names[0], row->names[1], row->names[2]));
    swapBsFsInSwitch();
    set("_ROTAlign", ROTAlign, ROTREF + (TRICKGrind == "fifty" ? row->offsetFifty : row->offsetOther));
}

// A slide lies across the edge, so the board is held at a quarter or three quarters of a turn from
// the reference, with the sign of d.
void Design_57_57_GRIND::nameSlideAlong(double d) {
    std::optional<double> offset;
    if (0 <= d && d <= 180) offset = 90;
    else if (180 < d && d <= 360) offset = 270;
    else if (-180 <= d && d < 0) offset = -90;
    else if (-360 <= d && d < -180) offset = -270;
    if (offset) set("_ROTAlign", ROTAlign, ROTREF + *offset);
    if (txtBSFS == "bs") set("_TRICKGrind", TRICKGrind, byBumper("lip", "tail", "noseblunt"));
    else set("_TRICKGrind", TRICKGrind, byBumper("board", "blunt", "nose"));
    // More than half a turn trades the name for its partner, and switch stance trades it again.
    // Backside with bumper 1 and a d of 200 goes from lip to board, or in switch back to lip, held
    // at ROTREF + 270.
    if (d > 180 || d < -180) {
        set("_180GRIND", grind180, true);
        set("_TRICKGrind", TRICKGrind, slidePartner(TRICKGrind));
    }
    if (SWITCHSTANCE) set("_TRICKGrind", TRICKGrind, slidePartner(TRICKGrind));
}

void Design_57_57_GRIND::nameGrindAlong(double d) {
    set("_TRICKGrind", TRICKGrind, byBumper("fifty", "fiveo", "nosegrind"));
    if ((100 < d && d < 300) || (-300 < d && d < -100)) set("_180GRIND", grind180, true);
    double offset = 0;
    // A fifty is held at 0 or 180 whatever the sign, while the others go to the nearest half turn.
    // At a d of -170 a fifty gets 180 but a fiveo -180; at 350 they get 0 and 360.
    if (TRICKGrind == "fifty") offset = grind180 ? 180 : 0;
    else if (150 <= d && d <= 210) offset = 180;
    else if (-210 <= d && d <= -150) offset = -180;
    else if (330 <= d && d <= 390) offset = 360;
    else if (-390 <= d && d <= -330) offset = -360;
    set("_ROTAlign", ROTAlign, ROTREF + offset);
}

void Design_57_57_GRIND::nameGrindOrSmithAlong(double d) {
    // Each window's offset of the held rotation; the sign of the offset's
    // group decides which of the two names of a bumper it takes.
    struct Window {
        bool inside;
        double offset;
        // Set when the offset, brought into 0 to 360, lies in the upper half: -45 is 315 and -405
        // is also 315, whereas -315 is 45 and belongs to the other group.
        bool groupN;
    };
    const Window windows[] = {
        {0 <= d && d <= 90, 45, false},        {90 < d && d < 180, 135, false},
        {360 < d && d < 450, 405, false},      {-360 <= d && d <= -270, -315, false},
        {-270 < d && d < -180, -225, false},   {-90 <= d && d < 0, -45, true},
        {180 < d && d < 270, 225, true},       {270 < d && d < 360, 315, true},
        {-180 < d && d < -90, -135, true},     {-450 < d && d < -360, -405, true},
    };
    const Window* w = nullptr;
    for (const Window& candidate : windows)
        if (candidate.inside) {
            w = &candidate;
            break;
        }
    if (!w) return;
    // Each of a front-side approach, the other group and the switch stance
    // trades a name for its over-variant.
    bool bs = txtBSFS == "bs";
    std::string name = "none";
    // Each condition that holds flips the result. Frontside, a d of 30 and regular stance give an
    // oversalad; a d of -30 flips it to a salad, and switch flips it back. Bumper 3 starts from
    // the opposite side, so the first case there is a crook.
    if (BUMPERState == 1) name = "fifty";
    else if (BUMPERState == 2) name = (!bs ^ w->groupN ^ SWITCHSTANCE) ? "oversalad" : "salad";
    else if (BUMPERState == 3) name = (bs ^ w->groupN ^ SWITCHSTANCE) ? "overcrook" : "crook";
    set("_TRICKGrind", TRICKGrind, name);
    if ((90 < d && d < 270) || (-270 < d && d < -90)) set("_180GRIND", grind180, true);
    double offset = TRICKGrind == "fifty" ? (grind180 ? 180 : 0) : w->offset;
    set("_ROTAlign", ROTAlign, ROTREF + offset);
}

// Adjusts the name and the animation fields, then starts the grind. Leaving on "none" means no
// flag is raised and the skater simply stays in the air.
void Design_57_57_GRIND::finishNaming() {
    if (TRICKGrind == "none") return;
    if (txtGrindSlide == "smith") {
        if (TRICKGrind == "salad") set("_TRICKGrind", TRICKGrind, "smith");
        else if (TRICKGrind == "oversalad") set("_TRICKGrind", TRICKGrind, "feeble");
        else if (TRICKGrind == "crook") set("_TRICKGrind", TRICKGrind, "willy");
        else if (TRICKGrind == "overcrook") set("_TRICKGrind", TRICKGrind, "sucy");
    }
    // Flipped before the animation side is taken from txtBSFS below, so a goofy rider's frames
    // follow the new side.
    if (gameFlag(gameattr::GOOFY)) {
        set("_txtBSFS", txtBSFS, txtBSFS == "bs" ? "fs" : "bs");
        // The goofy rider's frames are the regular ones mirrored across the diagonal.
        const std::string& s = txtSIDEcheck;
        if (s == "down") set("_alttxtSIDECHECK", alttxtSIDECHECK, "front");
        else if (s == "front") set("_alttxtSIDECHECK", alttxtSIDECHECK, "down");
        else if (s == "up") set("_alttxtSIDECHECK", alttxtSIDECHECK, "back");
        else if (s == "back") set("_alttxtSIDECHECK", alttxtSIDECHECK, "up");
    } else {
        set("_alttxtSIDECHECK", alttxtSIDECHECK, txtSIDEcheck);
    }
    // After a 180 the frames show the opposite side, and the slope has to be read the other way
    // round. NUMInvertTransGrind carries that on, since slope() works the slope out afresh on
    // later steps.
    if (grind180) {
        set("_NUMInvertTransGrind", NUMInvertTransGrind, 1.0);
        set("_txtSetupGRIND", txtSetupGRIND, swapSlope(txtSetupGRIND));
        if (txtBSFS == "fs") set("_txtAnimBSFS", txtAnimBSFS, "bs");
        else if (txtBSFS == "bs") set("_txtAnimBSFS", txtAnimBSFS, "fs");
    } else {
        set("_NUMInvertTransGrind", NUMInvertTransGrind, 0.0);
        set("_txtAnimBSFS", txtAnimBSFS, txtBSFS);
    }
    // A fifty begun in both nollie and switch uses the regular frames; FAKIEFIFTY makes
    // composeText() keep to them.
    if (TRICKGrind == "fifty" && flag(turn::NOLLIE) && flag(turn::SWITCHSTANCE)) {
        set("_SWITCHSTANCE", SWITCHSTANCE, false);
        set("_FAKIEFIFTY", FAKIEFIFTY, true);
    }
    set("_GRINDText", GRINDText,
        std::string(SWITCHSTANCE ? "swi" : "reg") + "_" + txtSetupGRIND + alttxtSIDECHECK + "_" + txtAnimBSFS + "_" +
            TRICKGrind);
    write(turn::DIRECTION, GRINDDIR);
    _customEvent_pregrind();
}

// --- small events ---

void Design_57_57_GRIND::_customEvent_pregrind() {
    // Comes before the velocity below, which reads SPEED again: a head-on grind therefore starts
    // standing still.
    if (STUCK) write(attr::speed::SPEED, 0);
    write(physic::jump, false);
    write(physic::JUMPtextSTATE, "fall");
    write(physic::hang, false);
    write(physic::fall, false);
    write(physic::JUMPTimer, 0);
    if (body()) {
        body()->setX(GrindMOVEX);
        body()->setY(GrindMOVEY);
        // The step's move still followed the approach: along the edge instead, or a
        // rail, whose height holds only near its line, would be ground at the ground's.
        body()->setVelocity(GRINDDIR, num(attr::speed::SPEED));
    }
    set("_canGRIND", canGRIND, false);
    set("_GrindTIMER", GrindTIMER, 0.0);
    set("_LOCKEDINPUT", LOCKEDINPUT, true);
    set("_isGrinding", isGrinding, true);
    set("_GRIND1stFRAME", GRIND1stFRAME, true);
    // Keeps the way out given by the approach, before grindStep() can replace grindOUTtext from
    // the player's input.
    write(physic::grindOUTMEM, read(physic::grindOUTtext));
    write(turn::ROTATION, ROTAlign);
}

void Design_57_57_GRIND::_customEvent_nollie() {
    // Read once up front, because the branches overwrite NOLLIE.
    bool both = flag(turn::NOLLIE) && flag(turn::SWITCHSTANCE);
    const std::string& t = TRICKGrind;
    // Tricks on the nose leave in nollie, and a fifty does so only if it was already both nollie
    // and switch. The remaining names leave without it.
    if (oneOf(t, {"nose", "noseblunt", "nosegrind", "crook", "overcrook"})) {
        if (!both) write(physic::FAKIEJUMP, true);
        write(turn::NOLLIE, true);
    } else if (t == "fifty") {
        write(turn::NOLLIE, both);
    } else if (oneOf(t, {"salad", "fiveo", "oversalad"})) {
        write(turn::NOLLIE, false);
        if (both) write(physic::FAKIEJUMP2, true);
    } else {
        write(turn::NOLLIE, false);
    }
}

// Resets the grind after a bail or on the CLEAR message. GrindFALL is left as it is.
void Design_57_57_GRIND::_customEvent_clear() {
    set("_canGRIND", canGRIND, false);
    set("_isGrinding", isGrinding, false);
    set("_GrindTIMER", GrindTIMER, 0.0);
    set("_TRICKGrind", TRICKGrind, "none");
    set("_isRAILING", isRAILING, false);
    write(input::BUMPERState, 1);
    write(input::INPUTState, 0);
    // Channels 6 and 7 are EFFECT and GRIND in Design_50_50_SOUND, so the sounds playing there
    // stop with the grind.
    stopSoundOnChannel(6);
    stopSoundOnChannel(7);
    set("_180GRIND", grind180, false);
    set("_FAKIEFIFTY", FAKIEFIFTY, false);
}

// The goofy rider's reference angles turn by half a turn.
void Design_57_57_GRIND::_customEvent_rotref() {
    if (!gameFlag(gameattr::GOOFY)) return;
    static const std::pair<double, double> MAP[] = {{-90, 90},  {270, 90}, {-270, -90}, {90, 270},  {180, 0},
                                                    {-180, 0},  {-360, -180}, {0, 180}, {360, 180}};
    // Leaving at the first match matters: -90 becomes 90, and going on would meet the entry for 90
    // and turn it into 270.
    for (auto [from, to] : MAP)
        if (ROTREF == from) {
            set("_ROTREF", ROTREF, to);
            return;
        }
}

// The first name of an attribute is the one the set() calls above pass, so the two must be changed
// together. The field for "_180GRIND" is called grind180 because a C++ name cannot start with a
// digit.
void Design_57_57_GRIND::describe(rt::ClassBuilder<Design_57_57_GRIND>& c) {
    using T = Design_57_57_GRIND;
    c.name("scripts.Design_57_57_GRIND")
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_PlayerPOSX", "Player_POSX", &T::PlayerPOSX)
        .attribute("_PlayerPOSY", "Player_POSY", &T::PlayerPOSY)
        .attribute("_CurrentTileID", "Current_TileID", &T::CurrentTileID)
        .attribute("_TileIDFRONT", "TileID_FRONT", &T::TileIDFRONT)
        .attribute("_TileIDBACK", "TileID_BACK", &T::TileIDBACK)
        .attribute("_TileIDUP", "TileID_UP", &T::TileIDUP)
        .attribute("_TileIDDOWN", "TileID_DOWN", &T::TileIDDOWN)
        .attribute("_txtPossibleSIDE", "txt_PossibleSIDE", &T::txtPossibleSIDE)
        .attribute("_DIRECTION", "DIRECTION", &T::DIRECTION)
        .attribute("_TileSETCHECK", "TileSET_CHECK", &T::TileSETCHECK)
        .attribute("_ROTATION", "ROTATION", &T::ROTATION)
        .attribute("_canGRIND", "canGRIND", &T::canGRIND)
        .attribute("_BUMPERState", "BUMPER_State", &T::BUMPERState)
        .attribute("_isGrinding", "isGrinding", &T::isGrinding)
        .attribute("_PLAYERinTILEX", "PLAYER_inTILE_X", &T::PLAYERinTILEX)
        .attribute("_PreGrindTARGET", "PreGrind_TARGET", &T::PreGrindTARGET)
        .attribute("_PreGrindHEIGHT", "PreGrind_HEIGHT", &T::PreGrindHEIGHT)
        .attribute("_NUMGrindOut", "NUM_GrindOut", &T::NUMGrindOut)
        .attribute("_PLAYERinTILEY", "PLAYER_inTILE_Y", &T::PLAYERinTILEY)
        .attribute("_GrindMOVEX", "Grind_MOVE_X", &T::GrindMOVEX)
        .attribute("_GrindMOVEY", "Grind_MOVE_Y", &T::GrindMOVEY)
        .attribute("_txtSIDEcheck", "txt_SIDEcheck", &T::txtSIDEcheck)
        .attribute("_STUCK", "STUCK", &T::STUCK)
        .attribute("_180GRIND", "180GRIND", &T::grind180)
        .attribute("_TRICKGrind", "TRICK_Grind", &T::TRICKGrind)
        .attribute("_ROTREF", "ROT_REF", &T::ROTREF)
        .attribute("_GRINDDIR", "GRIND_DIR", &T::GRINDDIR)
        .attribute("_txtBSFS", "txt_BS_FS", &T::txtBSFS)
        .attribute("_GRINDText", "GRIND_Text", &T::GRINDText)
        .attribute("_SWITCHSTANCE", "SWITCHSTANCE", &T::SWITCHSTANCE)
        .attribute("_txtGrindSlide", "txt_GrindSlide", &T::txtGrindSlide)
        .attribute("_OVERDETECT", "OVER_DETECT", &T::OVERDETECT)
        .attribute("_alttxtSIDECHECK", "alttxt_SIDECHECK", &T::alttxtSIDECHECK)
        .attribute("_LOCKEDINPUT", "LOCKED_INPUT", &T::LOCKEDINPUT)
        .attribute("_GrindTIMER", "Grind_TIMER", &T::GrindTIMER)
        .attribute("_GrindFALL", "GrindFALL", &T::GrindFALL)
        .attribute("_GRIND1stFRAME", "GRIND_1stFRAME", &T::GRIND1stFRAME)
        .attribute("_UPHILLRAIL", "UPHILL_RAIL", &T::UPHILLRAIL)
        .attribute("_CHECKBAIL", "CHECK_BAIL", &T::CHECKBAIL)
        .attribute("_FallTImeMOD", "FallTIme_MOD", &T::FallTImeMOD)
        .attribute("_TILENum", "TILE_Num", &T::TILENum)
        .attribute("_OverGrindMAXX", "OverGrind_MAX_X", &T::OverGrindMAXX)
        .attribute("_OverGrindMAXY", "OverGrind_MAX_Y", &T::OverGrindMAXY)
        .attribute("_txtlatestSIDE", "txt_latestSIDE", &T::txtlatestSIDE)
        .attribute("_OverDetectHeight", "OverDetect_Height", &T::OverDetectHeight)
        .attribute("_OVERCHECK", "OVER_CHECK", &T::OVERCHECK)
        .attribute("_ROTAlign", "ROT_Align", &T::ROTAlign)
        .attribute("_RAILTileSET", "RAIL_TileSET", &T::RAILTileSET)
        .attribute("_txtSetupGRIND", "txt_SetupGRIND", &T::txtSetupGRIND)
        .attribute("_TileSET", "Tile_SET", &T::TileSET)
        .attribute("_NUMInvertTransGrind", "NUM_Invert_TransGrind", &T::NUMInvertTransGrind)
        .attribute("_isRAILING", "isRAILING", &T::isRAILING)
        .attribute("_testNUM", "testNUM", &T::testNUM)
        .attribute("_FAKIEFIFTY", "FAKIE_FIFTY", &T::FAKIEFIFTY)
        .attribute("_GRIND2GRIND", "GRIND2GRIND", &T::GRIND2GRIND)
        .attribute("_txtAnimBSFS", "txt_Anim_BSFS", &T::txtAnimBSFS)
        .attribute("_txtRailSideHoriVert", "txt_RailSide_HoriVert", &T::txtRailSideHoriVert)
        .event(msg::GRIND, &T::_customEvent_grind)
        .event(msg::PREGRIND, &T::_customEvent_pregrind)
        .event(msg::NOLLIE, &T::_customEvent_nollie)
        .event(msg::CLEAR, &T::_customEvent_clear)
        .event(msg::ROTREF, &T::_customEvent_rotref);
}

}  // namespace scripts
