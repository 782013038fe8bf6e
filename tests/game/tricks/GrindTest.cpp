/*
 * Drives the player's GRIND behaviour through its whole life: finding an edge near the skater,
 * setting up a grind in a narrow window of height and fall time, naming it, keying its animation
 * frame, and ending it by a drop, a bail or a clear. A test lays tiles around tile (10, 10),
 * places the player with held or fly, and overwrites attributes of several behaviours with apply.
 * It then either steps the game or sends GRIND a single message, and reads the attributes back.
 * Tables of cases call TearDown and SetUp by hand per row where edges, grinds or bails left by one
 * row would change the next.
 */
#include <string>
#include <vector>

#include "com/brevant/behavior/Script.h"
#include "game/tricks/TrickFixture.h"
#include "runtime/Class.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"

namespace gameattr = scripts::gameattr;
namespace msg = scripts::msg;

namespace {

// GRIND on the player over a small ledge: the skater's tile (10, 10) lies at
// level 2, the neighbours that a case raises at level 1 (16 pixels higher).
class GrindTest : public TrickFixture {
protected:
    // Tiles are 32 pixels wide, so column 10 starts at 10 * 32 = 320 and its middle is at 336.
    // Offsets passed to fly count from this corner: 5 is in the back half, 20 in the front half,
    // and 16 lies exactly between them.
    static constexpr double X0 = 320;  // the skater's tile's left edge
    static constexpr double Y0 = 320;

    void SetUp() override {
        TrickFixture::SetUp();
        // The level floor reaches three tiles out on every side of the skater's tile, so an edge
        // found by a test comes from a tile that the test itself changed.
        for (int c = 7; c <= 13; ++c)
            for (int r = 7; r <= 13; ++r) cell(c, r, 27, 2);
    }

    // The skater in the air over his tile, heading d.
    void fly(double inX, double inY, double d, bool switchStance = false) {
        // Held comes first, since the attributes written next belong to the player it sets up.
        // Height 100 is far above the ledge's grind window, which closes at 16, so a test that
        // wants a grind must lower _HEIGHT afterwards; with fly alone only the edge search can be
        // observed.
        held(X0 + inX, Y0 + inY, {"GRIND"});
        apply({{"PHYSIC", "_isGrounded", false},
               {"PHYSIC", "_HEIGHT", 100.0},
               {"TURN", "_DIRECTION", d},
               {"TURN", "_ROTATION", d},
               {"TURN", "_SWITCHSTANCE", switchStance}});
    }
    // Sides are screen directions from the skater's tile: back is column 9, front column 11, up
    // row 9, down row 11. A name that matches none of them leaves both offsets at 0 and changes
    // the tile under the skater instead.
    void raise(const std::string& side, int kind = 27) {
        int c = 10 + (side == "back" ? -1 : side == "front" ? 1 : 0);
        int r = 10 + (side == "up" ? -1 : side == "down" ? 1 : 0);
        cell(c, r, kind, 1);
    }
    // Changes the position alone. Heading, height and whatever edge GRIND remembers stay as they
    // are, which is what the passed-edge test depends on.
    void moveTo(double x, double y) {
        player->setX(x);
        player->setY(y);
    }

    std::string t(const char* a) { return text("GRIND", a); }
    double n(const char* a) { return num("GRIND", a); }
    bool f(const char* a) { return flag("GRIND", a); }
};

// Pins the values a new grind behaviour starts from. The two groups differ on purpose: the trick
// and side attributes hold the word "none", while the parts of the animation text start as empty
// strings, so code comparing with one must not be fed the other.
TEST_F(GrindTest, StartsWithItsStartValuesAndEveryAttributeDeclared) {
    held(100, 100, {"GRIND"});
    for (const char* a : {"_TRICKGrind", "_txtPossibleSIDE", "_txtSIDEcheck", "_txtlatestSIDE", "_txtRailSideHoriVert"})
        EXPECT_EQ(t(a), "none") << a;
    EXPECT_EQ(t("_txtSetupGRIND"), "fl");
    EXPECT_EQ(n("_OverDetectHeight"), -1);
    for (const char* a : {"_alttxtSIDECHECK", "_txtAnimBSFS", "_GRINDText", "_txtBSFS", "_txtGrindSlide"})
        EXPECT_EQ(t(a), "") << a;
    // The data and the other behaviours may name an attribute by its display name too.
    EXPECT_EQ(text("GRIND", "txt_SetupGRIND"), "fl");
    // The same attribute read as _OverDetectHeight above; both spellings have to reach one value,
    // here -1, which stands for no remembered height.
    EXPECT_EQ(num("GRIND", "OverDetect_Height"), -1);
    EXPECT_EQ(text("TRICKS", "CURRENT_Trick"), "none");
    // The counts are exact, so adding or removing an attribute of either script class means
    // changing the number here as well.
    EXPECT_EQ(rt::findClass("scripts.Design_57_57_GRIND")->attributes().size(), 57u);
    EXPECT_EQ(rt::findClass("scripts.Design_61_61_TRICKS")->attributes().size(), 52u);
}

TEST_F(GrindTest, FindsTheEdgeAndTheApproachFromTheHeading) {
    struct Case {
        const char* raised;
        int kind;
        double inX, inY, d;
        bool switchStance;
        const char* side;
        const char* out;
        double dir;
        const char* bsfs;
        double ref;
    };
    // Heading 0 points right and 90 down the screen, so a back edge is met head-on at 180. Thirty
    // degrees off head-on still counts as riding along the edge: for the down edge 60 gives
    // direction 0, while 61 gives the head-on 90. The last number is the edge's direction shifted
    // by whole turns to lie nearest the skater's own angle: heading 200 along direction -90 gives
    // 270, which is 70 away, rather than -90, which is 290 away.
    const Case cases[] = {
        {"back", 27, 5, 16, -90, false, "back", "right", -90, "bs", -90},
        {"back", 27, 5, 16, -150, false, "back", "right", -90, "bs", -90},
        {"back", 27, 5, 16, 200, false, "back", "right", -90, "bs", 270},
        {"back", 27, 5, 16, 270, true, "back", "right", -90, "fs", 270},
        {"back", 27, 5, 16, 150, false, "back", "left", 90, "fs", 90},
        {"back", 27, 5, 16, -200, false, "back", "left", 90, "fs", -270},
        {"back", 27, 5, 16, 175, false, "back", "none", 180, "both", 180},
        {"back", 27, 5, 16, -175, false, "back", "none", 180, "both", -180},
        {"back", 27, 5, 16, 0, false, "none", "", 0, "", 0},
        {"back", 40, 5, 16, -90, false, "back", "right", -90, "bs", -90},
        {"back", 40, 5, 16, 175, false, "none", "", 0, "", 0},  // kind 40 stops a head-on landing
        {"back", 28, 5, 16, -90, false, "none", "", 0, "", 0},  // grass is no edge
        {"front", 27, 20, 16, 30, false, "front", "right", 90, "bs", 90},
        {"front", 27, 20, 16, -60, false, "front", "left", -90, "fs", -90},
        {"front", 27, 20, 16, 0, false, "front", "none", 0, "both", 0},
        {"front", 27, 20, 16, 340, false, "front", "none", 0, "both", 360},
        {"front", 27, 20, 16, -340, false, "front", "none", 0, "both", -360},
        {"down", 27, 16, 20, 60, false, "down", "left", 0, "fs", 0},
        {"down", 27, 16, 20, 61, false, "down", "none", 90, "both", 90},
        {"down", 38, 16, 20, 30, true, "down", "left", 0, "bs", 0},
        {"up", 27, 16, 5, -30, false, "up", "right", 0, "bs", 0},
        {"up", 27, 16, 5, 270, false, "up", "none", -90, "both", 270},
        {"up", 27, 16, 16, 270, false, "none", "", 0, "", 0},  // 16 pixels in is neither half
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.raised) + " " + std::to_string(c.d));
        TearDown();
        SetUp();
        raise(c.raised, c.kind);
        fly(c.inX, c.inY, c.d, c.switchStance);
        step();
        std::string side = c.side;
        EXPECT_EQ(t("_txtPossibleSIDE"), side);
        // In a row without an edge the remaining columns are only fillers, so nothing after the
        // side is compared.
        if (side == "none") continue;
        EXPECT_EQ(text("PHYSIC", "_grindOUTtext"), c.out);
        // An approach of "none" means head-on, and that one fact has to show up in two behaviours:
        // _STUCK in GRIND and _STUCKLAND in TURN.
        bool headOn = std::string(c.out) == "none";
        EXPECT_EQ(f("_STUCK"), headOn);
        EXPECT_EQ(flag("TURN", "_STUCKLAND"), headOn);
        EXPECT_EQ(n("_GRINDDIR"), c.dir);
        EXPECT_EQ(t("_txtBSFS"), c.bsfs);
        EXPECT_EQ(n("_ROTREF"), c.ref);
    }
}

// An edge flown past is still offered while the skater is within 17 pixels
// of the remembered middle: of the tile beyond a back or up edge, of the
// skater's own tile for a down or front edge.
TEST_F(GrindTest, AnEdgeJustPassedIsStillOffered) {
    struct Case {
        const char* side;
        double inX, inY, d;
        double overX, overY;
        double pastX, pastY;
        double lostHeight;
    };
    // Taking the front row: the skater first finds the edge at x 340, then at 330 he is in the
    // wrong half of his tile for it, but only 6 from the middle at 336, so the edge is kept. At
    // 370 he is 34 away and it is forgotten. The height is that of the tile under him at the
    // second point: -16 on the raised level 1 in the back and up rows, -32 on level 2 in the
    // others.
    const Case cases[] = {
        {"back", 5, 16, 135, 315, 335, 300, 335, -16},
        {"front", 20, 16, 45, 330, 335, 370, 335, -32},
        {"down", 16, 20, 30, 335, 330, 335, 370, -32},
        {"up", 16, 5, -30, 335, 315, 335, 300, -16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        TearDown();
        SetUp();
        raise(c.side);
        // The raised tile's own neighbour beyond it lies as high, so it gives no edge of its own.
        std::string s = c.side;
        if (s == "back") cell(8, 10, 27, 1);
        if (s == "front") cell(12, 10, 27, 1);
        if (s == "down") cell(10, 12, 27, 1);
        if (s == "up") cell(10, 8, 27, 1);
        fly(c.inX, c.inY, c.d);
        step();
        // An assertion rather than an expectation, because the later checks mean nothing unless an
        // edge was really found and remembered in this step.
        ASSERT_EQ(t("_txtPossibleSIDE"), s);
        EXPECT_FALSE(f("_OVERDETECT"));
        moveTo(c.overX, c.overY);
        step();
        EXPECT_EQ(t("_txtPossibleSIDE"), s);
        EXPECT_TRUE(f("_OVERDETECT"));
        EXPECT_EQ(n("_OverDetectHeight"), c.lostHeight);
        moveTo(c.pastX, c.pastY);
        step();
        EXPECT_EQ(t("_txtPossibleSIDE"), "none");
        EXPECT_FALSE(f("_OVERDETECT"));
        EXPECT_EQ(t("_txtlatestSIDE"), "none");
        // Forgetting the edge also puts the remembered height back to its start value, so a stale
        // -16 or -32 cannot be taken for a new edge's height.
        EXPECT_EQ(n("_OverDetectHeight"), -1);
    }
}

// From the grind window to the skater standing on the ledge's edge or the rail.
TEST_F(GrindTest, AGrindIsSetUpOnlyInItsWindowAndAtTheEdgesHeight) {
    struct Case {
        const char* what;
        double fallTime;
        double height;
        bool grinds;
        double x, y;
        double grindHeight;
    };
    // For the ledge, whose top is at -16, the height must lie strictly between -16 and 16 and the
    // fall time must be below 20: 19 grinds, 20 does not. Kind 57 allows a rail grind later, at
    // 39, where the same rail on kind 27 is refused at 20. A ledge grind moves the skater from x
    // 325 to 315, 5 pixels beyond the edge at 320; a rail grind puts him on the tile's middle,
    // 336.
    const Case cases[] = {
        {"ledge", 0, -10, true, 315, 330, -16},
        {"ledge", 19, -15, true, 315, 330, -16},
        {"ledge", 20, -10, false, 325, 330, 0},
        {"ledge", 0, -16, false, 325, 330, 0},  // exactly at the edge's height
        {"ledge", 0, 16, false, 325, 330, 0},   // exactly 32 above it
        {"rail", 0, -15, true, 336, 330, -22},
        {"rail", 20, -15, false, 325, 330, 0},
        {"rail57", 39, -15, true, 336, 330, -22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.fallTime) + " " + std::to_string(c.height));
        TearDown();
        SetUp();
        std::string what = c.what;
        if (what == "ledge") raise("back");
        else cell(10, 10, what == "rail" ? 27 : 57, 2, 3);
        fly(5, 10, -90);
        // Replaces the height of 100 written by fly. The approach is deliberately written as
        // "left" although heading -90 on a back edge gives "right": the check of _grindOUTMEM
        // below then shows that the edge search ran before the grind was set up within the same
        // step.
        apply({{"PHYSIC", "_FALLtime", c.fallTime},
               {"PHYSIC", "_HEIGHT", c.height},
               {"PHYSIC", "_jump", true},
               {"PHYSIC", "_grindOUTtext", "left"},
               {"RAIL", "_RAILSIDE", what == "ledge" ? "none" : "back"},
               {"RAIL", "_RAILHEIGHT", 10.0},
               {"RAIL", "_HEIGHTCollision", -21.0},
               {"GRIND", "_canGRIND", true},
               {"GRIND", "_txtGrindSlide", "grind"}});
        step();
        EXPECT_EQ(f("_isGrinding"), c.grinds);
        EXPECT_EQ(player->getX(), c.x);
        EXPECT_EQ(player->getY(), c.y);
        // A refused grind keeps _canGRIND, so the request is still standing for a later step. The
        // row's x and y are the starting position, which shows that the skater was not pulled to
        // the edge.
        if (!c.grinds) {
            EXPECT_TRUE(f("_canGRIND"));
            continue;
        }
        EXPECT_FALSE(f("_canGRIND"));
        EXPECT_EQ(t("_TRICKGrind"), "fifty");
        EXPECT_EQ(num("PHYSIC", "_HEIGHT"), c.grindHeight);
        EXPECT_EQ(n("_GrindTIMER"), 1);
        EXPECT_FALSE(f("_GRIND1stFRAME"));
        EXPECT_FALSE(flag("PHYSIC", "_jump"));
        EXPECT_EQ(text("PHYSIC", "_JUMPtextSTATE"), "fall");
        EXPECT_EQ(text("PHYSIC", "_grindOUTMEM"), "right");
        EXPECT_EQ(num("TURN", "_DIRECTION"), -90);
        EXPECT_EQ(num("TURN", "_ROTATION"), -90);
        EXPECT_EQ(t("_GRINDText"), "reg_flback_bs_fifty");
        // The rail is held at the rail's height from the second step on.
        step();
        // The first step puts a rail grind at -22, one below the collision height of -21, and the
        // next one corrects it. The ledge rows read 0 here, in a test that leaves GROUND's _GROUND
        // unwritten; the ledge tests further down write it as -16.
        EXPECT_EQ(num("PHYSIC", "_HEIGHT"), what == "ledge" ? 0 : -21);
    }
}

// The naming alone, the grind's approach written as the edge search leaves it.
TEST_F(GrindTest, NamesTheGrindFromAngleBumperAndStance) {
    struct Case {
        bool stuck;
        const char* contact;
        double d;
        int bumper;
        bool switchStance;
        const char* bsfsIn;
        const char* name;
        const char* bsfs;
        double out;
        bool turned;
        double align;
    };
    // Angles are relative to the edge's reference angle. A turn of 180 is marked as turned, and
    // the bumper and contact choose the name, with the angle deciding between variants: along the
    // edge, a grind on bumper 2 is a fiveo at 20 and a salad at 45. In head-on smiths the sides
    // change between -90, still "bs" with out 0, and -89, which is "fs" with out 1. Combinations
    // without a name, such as bumper 4, yield "none".
    const Case cases[] = {
        // head-on slides
        {true, "slide", 90, 1, false, "both", "board", "bs", 0, false, 0},
        {true, "slide", 270, 1, false, "both", "board", "bs", 0, false, 360},
        {true, "slide", 180, 2, false, "both", "tail", "fs", 0, true, 180},
        {true, "slide", -45, 3, true, "both", "blunt", "bs", 1, false, 0},
        // head-on grinds and smiths
        {true, "smith", 45, 1, false, "both", "feeble", "bs", 0, false, 45},
        {true, "smith", 45, 1, true, "both", "willy", "fs", 0, false, 45},
        {true, "grind", 45, 1, false, "both", "fifty", "bs", 0, false, 90},
        {true, "grind", 45, 2, false, "both", "oversalad", "bs", 0, false, 45},
        {true, "grind", 90, 3, false, "both", "nosegrind", "bs", 0, false, 90},
        {true, "smith", -90, 2, false, "both", "feeble", "bs", 0, false, -45},
        {true, "smith", -89, 2, false, "both", "feeble", "fs", 1, false, -45},
        {true, "grind", -90, 1, false, "both", "fifty", "fs", 1, false, -90},
        {true, "grind", 200, 3, false, "both", "overcrook", "bs", 1, true, 225},
        {true, "grind", 180, 1, false, "both", "none", "", 0, false, 0},
        // along the edge
        {false, "slide", 200, 1, false, "fs", "lip", "fs", 0, true, 270},
        {false, "slide", 200, 1, true, "fs", "board", "fs", 0, true, 270},
        {false, "slide", 45, 2, false, "bs", "tail", "bs", 0, false, 90},
        {false, "grind", 180, 1, false, "bs", "fifty", "bs", 0, true, 180},
        {false, "grind", -160, 1, false, "bs", "fifty", "bs", 0, true, 180},
        {false, "grind", 20, 2, false, "bs", "fiveo", "bs", 0, false, 0},
        {false, "grind", 45, 1, false, "bs", "fifty", "bs", 0, false, 0},
        {false, "grind", 45, 2, false, "bs", "salad", "bs", 0, false, 45},
        {false, "grind", -45, 3, false, "bs", "crook", "bs", 0, false, -45},
        {false, "grind", 135, 2, true, "fs", "overcrook", "fs", 0, true, 135},  // the switch trades bumpers 2 and 3
        {false, "smith", 45, 2, false, "bs", "smith", "bs", 0, false, 45},
        {false, "smith", 180, 2, false, "bs", "none", "", 0, false, 0},
        {false, "smith", 270, 2, false, "bs", "none", "", 0, false, 0},
        {false, "grind", 45, 4, false, "bs", "none", "", 0, false, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contact) + " " + std::to_string(c.d) + " bumper " + std::to_string(c.bumper) +
                     (c.switchStance ? " switch" : ""));
        TearDown();
        SetUp();
        held(100, 100, {});
        // The reference is 90 and the rotation is the row's angle plus 90, so a name that came
        // from the absolute angle would fail. The alignment of 77 and direction of 10 are values
        // no named grind produces, so reading them back later would reveal that they were not
        // written.
        apply({{"GRIND", "_STUCK", c.stuck},
               {"GRIND", "_txtGrindSlide", c.contact},
               {"GRIND", "_ROTATION", c.d + 90},
               {"GRIND", "_ROTREF", 90.0},
               {"GRIND", "_BUMPERState", c.bumper},
               {"GRIND", "_SWITCHSTANCE", c.switchStance},
               {"GRIND", "_txtBSFS", c.bsfsIn},
               {"GRIND", "_txtSIDEcheck", "front"},
               {"GRIND", "_GRINDDIR", 90.0},
               {"GRIND", "_ROTAlign", 77.0},
               {"GRIND", "_RAILTileSET", -1},
               {"TURN", "_DIRECTION", 10.0}});
        // The message alone does the naming. No step runs, so the edge search cannot replace the
        // approach written above.
        say("GRIND", msg::GRIND);
        std::string name = c.name;
        EXPECT_EQ(t("_TRICKGrind"), name);
        EXPECT_EQ(f("_isGrinding"), name != "none");
        // A grind without a name does not begin, and the skater's direction must then still be the
        // 10 written before the message.
        if (name == "none") {
            EXPECT_EQ(num("TURN", "_DIRECTION"), 10);
            continue;
        }
        EXPECT_EQ(t("_txtBSFS"), c.bsfs);
        EXPECT_EQ(n("_NUMGrindOut"), c.out);
        EXPECT_EQ(f("_180GRIND"), c.turned);
        EXPECT_EQ(n("_ROTAlign"), c.align + 90);
        EXPECT_EQ(num("TURN", "_ROTATION"), c.align + 90);
        EXPECT_EQ(num("TURN", "_DIRECTION"), 90);
        // A turned grind swaps back and front side in the animation text only, while _txtBSFS
        // keeps the real one. The slide at 200 on bumper 1 stays "fs" there but is keyed as
        // reg_flfront_bs_lip.
        std::string animBsfs = c.turned ? (std::string(c.bsfs) == "bs" ? "fs" : "bs") : c.bsfs;
        EXPECT_EQ(t("_GRINDText"), std::string(c.switchStance ? "swi" : "reg") + "_flfront_" + animBsfs + "_" + name);
    }
}

// Here the change must reach INPUT too: a head-on smith on bumper 1 is carried out as one on
// bumper 2, so both behaviours have to agree on the bumper for the rest of the grind.
TEST_F(GrindTest, SmithOnTheFirstBumperMovesTheInputsBumperToo) {
    held(100, 100, {});
    apply({{"GRIND", "_STUCK", true}, {"GRIND", "_txtGrindSlide", "smith"}, {"GRIND", "_ROTATION", 45.0},
           {"GRIND", "_BUMPERState", 1}, {"INPUT", "_BUMPERState", 1}, {"GRIND", "_txtSIDEcheck", "back"}});
    say("GRIND", msg::GRIND);
    EXPECT_EQ(num("INPUT", "_BUMPERState"), 2);
    EXPECT_EQ(t("_TRICKGrind"), "feeble");
}

TEST_F(GrindTest, GoofyStanceMirrorsTheSideAndTheApproach) {
    struct Case {
        const char* side;
        bool turned;
        const char* alt;
        const char* text;
    };
    // Goofy trades down with front and up with back, and "bs" becomes "fs". The last row adds a
    // half turn: _txtBSFS is still "fs", but the turn swaps the animation's side once more, so its
    // text carries "bs".
    const Case cases[] = {
        {"down", false, "front", "reg_flfront_fs_fifty"},
        {"front", false, "down", "reg_fldown_fs_fifty"},
        {"up", false, "back", "reg_flback_fs_fifty"},
        {"back", true, "up", "reg_flup_bs_fifty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        TearDown();
        SetUp();
        setGame(gameattr::GOOFY, true);
        held(100, 100, {});
        apply({{"GRIND", "_txtGrindSlide", "grind"}, {"GRIND", "_ROTATION", c.turned ? 180.0 : 0.0},
               {"GRIND", "_BUMPERState", 1}, {"GRIND", "_txtBSFS", "bs"}, {"GRIND", "_txtSIDEcheck", c.side}});
        say("GRIND", msg::GRIND);
        EXPECT_EQ(t("_alttxtSIDECHECK"), c.alt);
        EXPECT_EQ(t("_txtBSFS"), "fs");
        EXPECT_EQ(t("_GRINDText"), c.text);
    }
}

TEST_F(GrindTest, AFakieFiftyIsKeyedInTheRegularStance) {
    held(100, 100, {});
    apply({{"TURN", "_NOLLIE", true}, {"TURN", "_SWITCHSTANCE", true}, {"GRIND", "_SWITCHSTANCE", true},
           {"GRIND", "_txtGrindSlide", "grind"}, {"GRIND", "_BUMPERState", 1}, {"GRIND", "_txtBSFS", "fs"},
           {"GRIND", "_txtSIDEcheck", "up"}});
    // With nollie and switch both on, a fifty is marked as fakie and GRIND's own switch flag is
    // cleared before the text is put together, which is why the key starts with "reg" and not
    // "swi".
    say("GRIND", msg::GRIND);
    EXPECT_TRUE(f("_FAKIEFIFTY"));
    EXPECT_FALSE(f("_SWITCHSTANCE"));
    EXPECT_EQ(t("_GRINDText"), "reg_flup_fs_fifty");
}

TEST_F(GrindTest, AGrindDuringAnUncaughtTrickIsABadGrind) {
    struct Case {
        const char* trick;
        bool catchAngle, catchFlip;
        bool bails;
    };
    // Both catch flags are needed while a trick is running; one of them alone still bails. With no
    // trick running they are ignored, as the last row shows with both false.
    const Case cases[] = {
        {"flip", true, false, true},
        {"flip", false, true, true},
        {"flip", true, true, false},
        {"none", false, false, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        held(100, 100, {});
        apply({{"TRICKS", "_CURRENTTrick", c.trick}, {"TRICKS", "_CATCH", c.catchAngle},
               {"TRICKS", "_CATCHFLIP", c.catchFlip}, {"GRIND", "_canGRIND", true},
               {"GRIND", "_txtGrindSlide", "grind"}, {"GRIND", "_BUMPERState", 1},
               {"GRIND", "_txtSIDEcheck", "back"}, {"PHYSIC", "_FORCEDLAND", true}});
        say("GRIND", msg::GRIND);
        // The forced landing is dropped whether the grind begins or bails, so this check stands
        // before the split.
        EXPECT_FALSE(flag("PHYSIC", "_FORCEDLAND"));
        EXPECT_EQ(flag("PHYSIC", "_isBAILING"), c.bails);
        EXPECT_EQ(f("_isGrinding"), !c.bails);
        if (!c.bails) continue;
        EXPECT_EQ(text("PHYSIC", "_txtBAILType"), "Bad Grind");
        EXPECT_FALSE(f("_canGRIND"));
        EXPECT_EQ(text("TRICKS", "_CURRENTTrick"), "none");
    }
}

// A ledge grind already under way, on the ledge's top at height -16.
class GrindingTest : public GrindTest {
protected:
    // Runs the real set-up instead of writing _isGrinding, so the grind's timer and position are
    // those of a true first step. That step counts as the grind's first for the tests below.
    void grindBack(bool stuck = false) {
        raise("back");
        fly(5, 10, -90);
        apply({{"PHYSIC", "_HEIGHT", -10.0}, {"GROUND", "_GROUND", -16.0}, {"SPEED", "_SPEED", 10.0},
               {"GRIND", "_canGRIND", true}, {"GRIND", "_txtGrindSlide", "grind"}});
        // Has to follow fly, which writes -90. At 175 the skater is within 30 degrees of head-on,
        // so the grind begins as a stuck one.
        if (stuck) set("TURN", "_DIRECTION", 175.0);
        step();
        ASSERT_TRUE(f("_isGrinding"));
    }
};

TEST_F(GrindingTest, ALedgeGrindDropsOrBailsFromItsThirdStep) {
    struct Case {
        double speed;
        double ground;
        bool stuck;
        const char* end;  // "" grinds on, "drop" or the bail's cause
    };
    // The ledge's top is at -16. A speed of 1 keeps the grind and 0.5 drops it, but a head-on
    // grind may stand at 0. Ground 5 below the top is tolerated and 6 below drops; ground 10 above
    // is tolerated and 11 above bails.
    const Case cases[] = {
        {0.5, -16, false, "drop"},
        {1, -16, false, ""},
        {0, -16, true, ""},
        {10, -22, false, "drop"},
        {10, -21, false, ""},
        {10, -5, false, "Grind High Wall"},
        {10, -6, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " " + std::to_string(c.ground));
        TearDown();
        SetUp();
        grindBack(c.stuck);
        double x = player->getX();
        apply({{"SPEED", "_SPEED", c.speed}, {"GROUND", "_GROUND", c.ground}});
        step();
        ASSERT_TRUE(f("_isGrinding")) << "no end before the third step";
        // Written again so that the third step judges the row's own ground and a height on the
        // ledge's top, whatever the second step left in them.
        apply({{"GROUND", "_GROUND", c.ground}, {"PHYSIC", "_HEIGHT", -16.0}});
        step();
        std::string end = c.end;
        EXPECT_EQ(f("_isGrinding"), end.empty());
        if (end == "drop") {
            EXPECT_TRUE(f("_GrindFALL"));
            EXPECT_EQ(t("_TRICKGrind"), "none");
            // A drop pushes the skater 15 pixels off a back ledge, from 315 to 330, which puts him
            // over the low tile again instead of on the ledge he has just left.
            EXPECT_EQ(player->getX(), x + 15);
            EXPECT_TRUE(flag("PHYSIC", "_fall"));
            EXPECT_EQ(num("INPUT", "_BUMPERState"), 1);
            EXPECT_EQ(t("_GRINDText"), "reg_flback_bs_none");
        } else if (!end.empty()) {
            EXPECT_TRUE(flag("PHYSIC", "_isBAILING"));
            EXPECT_EQ(text("PHYSIC", "_txtBAILType"), end);
            EXPECT_FALSE(f("_GrindFALL"));
        }
    }
}

TEST_F(GrindingTest, RaisedGroundBehindTheLedgeIsACorner) {
    grindBack();
    // Together with the step inside grindBack this makes three undisturbed steps, so the bail that
    // follows can only come from the tile raised next.
    steps(2);
    cell(10, 10, 27, 1);  // the low side comes up to the ledge's top
    step();
    EXPECT_FALSE(f("_isGrinding"));
    EXPECT_EQ(text("PHYSIC", "_txtBAILType"), "Grind Corner");
}

// A rail grind under way on the rail piece in tile (10, 10).
TEST_F(GrindTest, ARailGrindEndsWhereTheRailEndsOrCrossesAnother) {
    struct Case {
        const char* orientation;
        const char* edge;
        int nextPiece;
        const char* railSide;
        int stepsFirst;
        const char* end;
    };
    // Pieces 0 and 3 are the plain horizontal and vertical rails laid at the start. The rail ends
    // or changes after the first steps: without a piece the grind drops, a crossing piece bails
    // with a cause beginning "rail per", and an unsuitable rail side bails as "rail vert" or "rail
    // hori". The last row changes nothing and must grind on.
    const Case cases[] = {
        {"hori", "down", -1, "down", 0, "drop"},  // at once, with no push
        {"vert", "back", 9, "back", 2, "rail per hori"},
        {"hori", "down", 4, "down", 2, "rail per vert"},
        {"hori", "down", 0, "back", 2, "rail vert"},
        {"vert", "front", 3, "up", 2, "rail hori"},
        {"vert", "front", 3, "front", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.end) + " " + c.edge);
        TearDown();
        SetUp();
        cell(10, 10, 27, 2, std::string(c.orientation) == "hori" ? 0 : 3);
        held(336, 336, {"GRIND"});
        // Puts the grind under way by hand, so no edge search or grind window is involved;
        // _isRAILING is not written, since the steps below have to set it themselves.
        apply({{"GRIND", "_isGrinding", true}, {"GRIND", "_txtSIDEcheck", c.edge},
               {"GRIND", "_txtRailSideHoriVert", c.orientation}, {"RAIL", "_RAILSIDE", c.edge},
               {"SPEED", "_SPEED", 10.0}, {"RAIL", "_HEIGHTCollision", -22.0}, {"PHYSIC", "_HEIGHT", -22.0},
               {"GROUND", "_GROUND", -32.0}});
        steps(c.stepsFirst + 1);
        ASSERT_TRUE(f("_isRAILING"));
        // The piece and the rail side are swapped between two steps, which imitates riding onto
        // the next piece without moving the skater.
        cell(10, 10, 27, 2, c.nextPiece);
        set("RAIL", "_RAILSIDE", c.railSide);
        step();
        std::string end = c.end;
        EXPECT_EQ(f("_isGrinding"), end.empty());
        if (end.empty()) continue;
        if (end == "drop") {
            EXPECT_TRUE(f("_GrindFALL"));
            EXPECT_FALSE(f("_isRAILING"));
            // Unlike the ledge's drop there is no sideways push; only the height changes, up by 10
            // from -22 to -12.
            EXPECT_EQ(player->getX(), 336);
            EXPECT_EQ(player->getY(), 336);
            EXPECT_EQ(num("PHYSIC", "_HEIGHT"), -12);
            continue;
        }
        EXPECT_EQ(text("PHYSIC", "_txtBAILType"), end);
        EXPECT_FALSE(f("_isRAILING"));
    }
}

// Up, down or level along the edge, from the rail piece or the ramp under
// the skater and the heading; a 180 or a fakie fifty turns it round.
TEST_F(GrindTest, TheSlopeOfTheGrindKeysItsFrame) {
    struct Case {
        const char* edge;
        double d;
        int kind;
        int piece;
        bool fakieFifty;
        int invert;
        const char* slope;
        int uphill;  // -1 not written
    };
    // Whether a ramp goes up depends on the heading along it: kind 40 is "td" at -90 and "tu" at
    // 90. A fakie fifty and the invert flag each turn the frame round, so both together cancel
    // out. The uphill flag follows the real slope and ignores those turns: ramp 41 at -90 stays
    // uphill even where the frame reads "td".
    const Case cases[] = {
        {"back", -90, 41, -1, false, 0, "tu", 1},
        {"back", -90, 40, -1, false, 0, "td", 0},
        {"front", 90, 40, -1, false, 0, "tu", 1},
        {"front", -90, 27, 4, false, 0, "tu", 1},
        {"front", 90, 27, 4, false, 0, "td", 0},
        {"back", -90, 27, -1, false, 0, "fl", -1},
        {"back", 180, 41, -1, false, 0, "fl", 0},
        {"down", 0, 38, -1, false, 0, "tu", 1},
        {"up", 180, 38, -1, false, 0, "td", 0},
        {"down", 0, 27, 11, false, 0, "td", 0},
        {"down", 90, 38, -1, false, 0, "fl", 0},
        {"back", -90, 41, -1, true, 0, "td", 1},
        {"back", -90, 41, -1, false, 1, "td", 1},
        {"back", -90, 41, -1, true, 1, "tu", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edge) + " " + std::to_string(c.d) + " " + std::to_string(c.kind));
        TearDown();
        SetUp();
        cell(10, 10, c.kind, 2, c.piece);
        held(336, 336, {"GRIND"});
        apply({{"GRIND", "_isGrinding", true}, {"GRIND", "_txtSIDEcheck", c.edge}, {"TURN", "_DIRECTION", c.d},
               {"TURN", "_SWITCHSTANCE", true}, {"GRIND", "_FAKIEFIFTY", c.fakieFifty},
               {"GRIND", "_NUMInvertTransGrind", c.invert}, {"GRIND", "_alttxtSIDECHECK", "up"},
               {"GRIND", "_txtAnimBSFS", "fs"}, {"GRIND", "_TRICKGrind", "fifty"}, {"SPEED", "_SPEED", 10.0},
               {"SPEED", "_UPHILLRAIL", true}, {"RAIL", "_RAILSIDE", c.edge}});
        step();
        EXPECT_EQ(t("_txtSetupGRIND"), c.slope);
        // On flat ground without a rail piece the flag is left alone, so there is no written value
        // to compare. Riding across a ramp also gives "fl" but does write false.
        if (c.uphill != -1) {
            EXPECT_EQ(flag("SPEED", "_UPHILLRAIL"), c.uphill == 1);
        }
        std::string stance = c.fakieFifty ? "reg" : "swi";
        // For the first row this is swi_tuup_fs_fifty: stance, slope, mirrored side, back or front
        // side, name. TURN is in switch throughout, so "reg" in the fakie rows comes from the
        // fakie fifty alone.
        EXPECT_EQ(t("_GRINDText"), stance + "_" + c.slope + "up_fs_fifty");
    }
}

TEST_F(GrindTest, ThePopOutOfAGrindSetsTheNollieByTheGrindsName) {
    struct Case {
        const char* grind;
        bool nollie, switchStance;
        bool nollieAfter, fakieJump, fakieJump2;
    };
    // A crook ends in a nollie from both starting states, and marks _FAKIEJUMP only when it had to
    // switch it on. A fifty keeps its nollie only in switch stance. A salad clears the nollie and
    // sets the second jump flag instead.
    const Case cases[] = {
        {"crook", false, false, true, true, false},
        {"crook", true, true, true, false, false},
        {"fifty", true, false, false, false, false},
        {"fifty", true, true, true, false, false},
        {"salad", true, true, false, false, true},
        {"oversalad", false, true, false, false, false},
        {"none", true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grind);
        TearDown();
        SetUp();
        held(100, 100, {});
        apply({{"GRIND", "_TRICKGrind", c.grind}, {"TURN", "_NOLLIE", c.nollie},
               {"TURN", "_SWITCHSTANCE", c.switchStance}});
        say("GRIND", msg::NOLLIE);
        EXPECT_EQ(flag("TURN", "_NOLLIE"), c.nollieAfter);
        EXPECT_EQ(flag("PHYSIC", "_FAKIEJUMP"), c.fakieJump);
        EXPECT_EQ(flag("PHYSIC", "_FAKIEJUMP2"), c.fakieJump2);
    }
}

TEST_F(GrindTest, AGoofyRiderTurnsTheReferenceAngleByHalfATurn) {
    struct Case {
        bool goofy;
        double from;
        std::vector<double> after;
    };
    // Goofy turns only the multiples of 90 listed here; 45 is left as it is. A second message does
    // not always undo the first: -90 becomes 90 and then 270, and 360 becomes 180 and then 0,
    // equal in direction but not in number.
    const Case cases[] = {
        {true, 0, {180, 0}},       {true, 360, {180, 0}}, {true, -360, {-180, 0}}, {true, -90, {90, 270}},
        {true, 45, {45, 45}},      {false, -90, {-90, -90}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        setGame(gameattr::GOOFY, c.goofy);
        held(100, 100, {});
        set("GRIND", "_ROTREF", c.from);
        std::vector<double> seen;
        // Sent twice because the second turn starts from the result of the first, which is where
        // the asymmetry shows.
        for (int i = 0; i < 2; ++i) {
            say("GRIND", msg::ROTREF);
            seen.push_back(n("_ROTREF"));
        }
        EXPECT_EQ(seen, c.after) << c.from;
    }
}

TEST_F(GrindTest, ClearEndsTheGrindAndHandsTheInputBack) {
    held(100, 100, {});
    apply({{"GRIND", "_isGrinding", true}, {"GRIND", "_canGRIND", true}, {"GRIND", "_TRICKGrind", "crook"},
           {"GRIND", "_180GRIND", true}, {"GRIND", "_STUCK", true}, {"GRIND", "_GrindFALL", true},
           {"INPUT", "_BUMPERState", 3}, {"INPUT", "_INPUTState", 3}});
    say("GRIND", msg::CLEAR);
    EXPECT_FALSE(f("_isGrinding"));
    EXPECT_FALSE(f("_canGRIND"));
    EXPECT_FALSE(f("_180GRIND"));
    EXPECT_EQ(t("_TRICKGrind"), "none");
    // Clearing is partial: how the edge was met and the mark of a drop outlive it, so code that
    // runs after a clear can still read them.
    EXPECT_TRUE(f("_STUCK"));
    EXPECT_TRUE(f("_GrindFALL"));
    EXPECT_EQ(num("INPUT", "_BUMPERState"), 1);
    EXPECT_EQ(num("INPUT", "_INPUTState"), 0);
}

TEST_F(GrindTest, AHeadOnGrindStopsTheSkaterAsItStarts) {
    for (bool stuck : {false, true}) {
        TearDown();
        SetUp();
        held(100, 100, {});
        apply({{"SPEED", "_SPEED", 12.0}, {"GRIND", "_STUCK", stuck}, {"GRIND", "_GrindMOVEX", 40.0},
               {"GRIND", "_GrindMOVEY", 50.0}});
        say("GRIND", msg::PREGRIND);
        // Only the head-on start takes the speed away. The jump to the prepared position, the
        // grinding flag and the locked input are the same for both.
        EXPECT_EQ(num("SPEED", "_SPEED"), stuck ? 0 : 12);
        EXPECT_EQ(player->getX(), 40);
        EXPECT_EQ(player->getY(), 50);
        EXPECT_TRUE(f("_isGrinding"));
        EXPECT_TRUE(f("_LOCKEDINPUT"));
    }
}

}  // namespace
