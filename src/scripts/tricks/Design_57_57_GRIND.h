#pragma once

#include <string>

#include "runtime/Array.h"
#include "scripts/tricks/TrickScript.h"

namespace scripts {

// Grinds and slides: finds the grindable edge of a ledge or rail beside the
// skater in the level's tile maps, names the grind from the approach angle,
// the bumper and the stance, puts the skater on the edge and holds his height
// there, and ends the grind by a drop, a fall or a grind bail.
class Design_57_57_GRIND : public TrickScript {
public:
    static void describe(rt::ClassBuilder<Design_57_57_GRIND>& c);

    explicit Design_57_57_GRIND(rt::Ref<rt::Object> owner = nullptr);

    void init() override;
    void _customEvent_grind();
    void _customEvent_pregrind();
    void _customEvent_nollie();
    void _customEvent_clear();
    void _customEvent_rotref();

    double PlayerPOSX = 0;
    double PlayerPOSY = 0;
    double CurrentTileID = 0;
    double TileIDFRONT = 0;
    double TileIDBACK = 0;
    double TileIDUP = 0;
    double TileIDDOWN = 0;
    std::string txtPossibleSIDE;
    double DIRECTION = 0;
    double TileSETCHECK = 0;
    double ROTATION = 0;
    bool canGRIND = false;
    double BUMPERState = 0;
    bool isGrinding = false;
    double PLAYERinTILEX = 0;
    double PreGrindTARGET = 0;
    double PreGrindHEIGHT = 0;
    double NUMGrindOut = 0;
    double PLAYERinTILEY = 0;
    double GrindMOVEX = 0;
    double GrindMOVEY = 0;
    std::string txtSIDEcheck;
    bool STUCK = false;
    bool grind180 = false;
    std::string TRICKGrind;
    double ROTREF = 0;
    double GRINDDIR = 0;
    std::string txtBSFS;
    std::string GRINDText;
    bool SWITCHSTANCE = false;
    std::string txtGrindSlide;
    bool OVERDETECT = false;
    std::string alttxtSIDECHECK;
    bool LOCKEDINPUT = false;
    double GrindTIMER = 0;
    bool GrindFALL = false;
    bool GRIND1stFRAME = false;
    bool UPHILLRAIL = false;
    bool CHECKBAIL = false;
    double FallTImeMOD = 0;
    double TILENum = 0;
    double OverGrindMAXX = 0;
    double OverGrindMAXY = 0;
    std::string txtlatestSIDE;
    double OverDetectHeight = 0;
    bool OVERCHECK = false;
    double ROTAlign = 0;
    double RAILTileSET = 0;
    std::string txtSetupGRIND;
    double TileSET = 0;
    double NUMInvertTransGrind = 0;
    bool isRAILING = false;
    double testNUM = 0;
    bool FAKIEFIFTY = false;
    bool GRIND2GRIND = false;
    std::string txtAnimBSFS;
    std::string txtRailSideHoriVert;

private:
    // One step of the listener: find the edge, set the grind up, then grind.
    void step();
    void locate(const rt::Ref<rt::Array>& levels, const rt::Ref<rt::Array>& rails, double width);
    void findEdge(const rt::Ref<rt::Array>& kinds, double width);
    bool takeApproach(const std::string& side);
    void rememberEdge();
    void setUp();
    void setUpTarget(double x, double y);

    // The grinding half.
    void grindStep(const rt::Ref<rt::Array>& kinds, double width);
    bool endOfRail();
    bool dropTest();
    bool bailTests();
    void drop(bool push);
    void bail(const char* cause, bool turnAbout);
    void holdHeight();
    void slope();
    void composeText();

    // The naming, in the order of its tables.
    bool badGrind();
    void nameHeadOnSlide(double d);
    void nameHeadOnGrind(double d);
    void nameSlideAlong(double d);
    void nameGrindAlong(double d);
    void nameGrindOrSmithAlong(double d);
    void finishNaming();
    // The name for the current bumper among three, or "none".
    std::string byBumper(const char* b1, const char* b2, const char* b3) const;
    void swapBsFsInSwitch();
};

}  // namespace scripts
