#pragma once

#include <memory>
#include <string>

#include "com/brevant/behavior/ActorScript.h"
#include "platform/media/BitmapData.h"
#include "runtime/Array.h"
#include "runtime/Dynamic.h"

namespace platform::media {
class BitmapData;
}
namespace com::brevant::graphics {
class BitmapWrapper;
class G;
}  // namespace com::brevant::graphics
namespace com::brevant::models {
class Sound;
}

namespace scripts {

// The loading scene's behaviour: sets up the shared game attributes and the
// stores at start, shows the intro until the player confirms (binding the
// gamepad and testing that saving works), then cuts the skater, grind, board
// and bail sheets into the four frame maps and goes on to the main menu.
class Design_53_53_ANIMCreate : public com::brevant::behavior::ActorScript {
public:
    using Image = std::shared_ptr<platform::media::BitmapData>;
    using Instance = std::shared_ptr<com::brevant::graphics::BitmapWrapper>;

    static void describe(rt::ClassBuilder<Design_53_53_ANIMCreate>& c);

    explicit Design_53_53_ANIMCreate(rt::Ref<rt::Object> owner = nullptr);

    void init() override;
    void forwardMessage(const std::string& message) override;

    // Frame maps (the loading itself).
    void _customEvent_start();
    void _customEvent_wait();
    void _customEvent_extra();
    void sliceStep();
    void drawLoading(com::brevant::graphics::G& g);

    // The intro's controls.
    void gamepadPressed(const std::string& id);
    void spaceKey(bool pressed, bool released);
    void enterKey(bool pressed, bool released);
    void keyboardKey(bool pressed, bool released);
    void backspaceKey(bool pressed, bool released);
    void quitKey(bool pressed, bool released);

    // The game's gamepad controls in map order, and the default map.
    static const char* const CONTROLS[24];
    static const char* const DEFAULT_MAP[24];
    // The colour set written at first start: skin, hat, shirt, pants, shoes, deck.
    static const int DEFAULT_COLORS[6];
    static const char* const COLOR_KEYS[6];

    double _LOOPTEXT = 0;
    double _LOOPPART = 0;
    double _LOOPPARTY = 0;
    Image _imgLOOP;
    bool _DONE = false;
    std::string _gettext;
    rt::Ref<rt::Array> _AnimLISTair;
    rt::Ref<rt::Array> _AnimLISTflat;
    rt::Ref<rt::Array> _AnimLISTgrind;
    rt::Ref<rt::Array> _AnimLISTtransdown;
    rt::Ref<rt::Array> _AnimLISTtransright;
    rt::Ref<rt::Array> _AnimLISTtransup;
    rt::Ref<rt::Array> _AnimLISTtransleft;
    Image _imgLOOPSWITCH;
    rt::Ref<rt::Array> _AnimLISTGETTER;
    rt::Ref<rt::Array> _MASTERlist;
    double _LOOPMASTER = 0;
    rt::Ref<rt::Array> _IMGLISTREG;
    rt::Ref<rt::Array> _IMGLISTSWI;
    rt::Ref<rt::Array> _AnimLISTBoard;
    bool _isGOOFY = false;
    double _SelectorPOS = 0;
    std::string _GrindTextStance;
    rt::Ref<rt::Array> _AnimLISTgrind1;
    double _LOOPTEXT1 = 0;
    rt::Ref<rt::Array> _TrickLISTnames;
    rt::Ref<rt::Array> _TrickLISTValue;
    double _CounterNUM = 0;
    bool _Continue = false;
    rt::Ref<rt::Array> _listPROGRESSION;
    int _colorSWAP = 0;
    double _ColorPOS = 0;
    bool _WAIT = false;
    int _colorSHIRT = 0;
    int _colorHAT = 0;
    double _CLOTHSTATE = 0;
    int _colorSHOES = 0;
    rt::Ref<rt::Array> _TrickLISTUnlock;
    double _SelectorMAX = 0;
    int _colorSKIN = 0;
    int _colorPANTS = 0;
    bool _DEBUG = false;
    Instance _imgInstSkin;
    Image _imgSkin;
    bool _TESTSAVE = false;
    bool _LOADED = false;
    bool _CHOOSELOOK = false;
    bool _1stTIME = false;
    int _PREVcolorHAT = 0;
    int _PREVcolorPANTS = 0;
    int _PREVcolorSHIRT = 0;
    int _PREVcolorSHOES = 0;
    int _PREVcolorSKIN = 0;
    rt::Ref<rt::Array> _listColorSAVE;
    double _NUMcolorSKIN = 0;
    double _NUMcolorHAT = 0;
    double _NUMcolorSHIRT = 0;
    double _NUMcolorPANTS = 0;
    double _NUMcolorSHOES = 0;
    Image _imgintro;
    Instance _imgInstintro;
    bool _CONTROLLERDONE = false;
    bool _NOSAVE = false;
    bool _CONCONFIGURE = false;
    bool _CONSETUP = false;
    rt::Ref<rt::Array> _CustomConttroler;
    std::string _txtnosaveresult;
    Image _imgtestsave;
    bool _SETUP = false;
    std::string _txttestsave;
    std::string _txtGOOFY;
    Instance _imgInstcreate;
    bool _BIGLOADING = false;
    bool _FRAMEWAIT = false;
    double _NUMLOADING = 0;
    int _colorDECK = 0;
    int _PREVcolorDECK = 0;
    rt::Ref<com::brevant::models::Sound> _getmusic;
    rt::Ref<rt::Array> _AnimLISTBail;
    Instance _imgInstcreate2;
    Instance _imgInstcreate3;
    std::string _Btext;
    Instance _imgInstConfirm;
    Instance _imgInststart;
    Instance _imgInstcontinue;
    Instance _imgInstnewgame;
    std::string _gamepadinput;
    double _ControllerPOS = 0;
    Instance _ImgInstNoSave;
    rt::Ref<rt::Array> _listtestCheck;
    double _ColorVER = 0;
    bool _CHECKBOX = false;

private:
    friend class FrameSheets;
    // The frames of the walk under way, for repeated frames to share pixels.
    std::shared_ptr<platform::media::BitmapData::SectionIndex> frameIndex_;
    void restoreSettings();
    void ensureColorSet();
    void matchStoreToPictures();
    void showIntro();
    void firstConfirmation();
    void saveTest(int noticeX);
    void playOnWithoutSaving();
    void screenDone();
    void quit();
};

}  // namespace scripts
