#pragma once

#include <string>

#include "runtime/Array.h"
#include "runtime/StringMap.h"
#include "scripts/tricks/TrickScript.h"

namespace com::brevant::graphics {
class BitmapWrapper;
}
namespace platform::media {
class BitmapData;
}

namespace scripts {

// Draws the skater: every step it turns the riding, trick and input states
// into the key of one frame, looks the frame up in the loader's frame maps
// and attaches it at the skater's place in the isometric view; while a board
// trick runs the board is drawn as an image of its own.
class Design_49_49_ANIM : public TrickScript {
public:
    static void describe(rt::ClassBuilder<Design_49_49_ANIM>& c);

    explicit Design_49_49_ANIM(rt::Ref<rt::Object> owner = nullptr);

    void init() override;
    void _customEvent_clear();

    using Image = rt::Ref<platform::media::BitmapData>;
    using Instance = rt::Ref<com::brevant::graphics::BitmapWrapper>;

    double _PLAYEROFFSETX = 0;
    double _PLAYEROFFSETY = 0;
    std::string _ActorSTATE;
    Image _imgAnimFrame;
    Instance _InstImgAnimFrame;
    rt::Ref<rt::Array> _listAnimair;
    rt::Ref<rt::Array> _listAnimflat;
    rt::Ref<rt::Array> _listAnimtransdown;
    rt::Ref<rt::Array> _listAnimtransleft;
    rt::Ref<rt::Array> _listAnimtransright;
    rt::Ref<rt::Array> _listAnimtransup;
    rt::Ref<rt::StringMap> _mapAnimALL;
    double _LOOPTEXT = 0;
    double _LOOPPART = 0;
    double _LOOPPARTY = 0;
    double _DIRECTIONDISPLAY = 0;
    double _POSX = 0;
    double _POSY = 0;
    double _AnalogAsNUM = 0;
    bool _isFAKIE = false;
    bool _SWITCHSTANCE = false;
    double _PUSHFrame = 0;
    double _SLOWFrame = 0;
    std::string _PUSHtext;
    std::string _TransTYPE;
    std::string _GroundSTATE;
    std::string _JUMPtext;
    double _JUMPFrame = 0;
    double _IMGPOSX = 0;
    double _IMGPOSY = 0;
    double _AnimFRAME = 0;
    std::string _CurrentACTOR;
    bool _test = false;
    rt::Ref<rt::Array> _testlist;
    Image _imgAnimFrameSwitch;
    Image _imgLOOP;
    double _PlayerSCALE = 0;
    std::string _textRidingMOD;
    std::string _textAnalogMOD;
    double _duckTIMER = 0;
    std::string _SLOWtext;
    std::string _LANDtext;
    double _LandTIMER = 0;
    bool _NOLLIE = false;
    std::string _MANUALtext;
    std::string _GRINDText;
    std::string _debugcheckMAP;
    std::string _TRICKGrind;
    double _HEIGHT = 0;
    bool _AttachIMG = false;
    bool _DISPLAYBOARD = false;
    bool _IMGBoardIsATTACH = false;
    Instance _InstImgBoard;
    std::string _txtboardFLIP;
    std::string _txtboardDIR;
    std::string _txtboardANGLE;
    double _boardYOffset = 0;
    double _boardIMGPOSY = 0;
    std::string _CurrentBOARD;
    Image _imgAnimBoard;
    std::string _ONSPOTtext;
    double _ONSPOTFrame = 0;
    double _BAILFrame = 0;
    double _BAILDirection = 0;
    double _BAILENDFrame = 0;
    double _TURNAnimNUM = 0;

    // The default frame-name lists: airborne names, and the ground names under one prefix.
    static rt::Ref<rt::Array> airNames();
    static rt::Ref<rt::Array> groundNames(const std::string& prefix);

private:
    void onUpdate(double elapsed, const rt::Dynamic& list);
    void step() { onUpdate(10, rt::Dynamic()); }

    void project(double x, double y);
    void board(double x, double y);
    void copyStates();
    void lean();
    void goofyRamp();
    void stateChain();
    void airborne();
    void frameNumber();
    void overrides();
    void grindNudge();
    void bail();
    void composeKey();
    void showFrame();

    // "left" or "right" for the sign of the lean counter, by stance and facing.
    std::string sideWord() const;
    static bool goofy();
};

}  // namespace scripts
