#pragma once

#include <memory>
#include <string>

#include "platform/media/BitmapData.h"
#include "runtime/Array.h"
#include "scripts/loader/LookPictures.h"
#include "scripts/menus/ScreenSheet.h"

namespace scripts {

// The main menu and its skater creator. In the menu a selector over five
// entries leads to play, the creator, help, settings or the end of the game;
// in the creator each of six parts of the skater takes a palette colour and
// the stance can be switched; confirming rewrites the skater's pictures in
// the new colours and rebuilds the frame maps from them, one sheet pair a
// step, then reloads the menu.
class SceneEvents_14 : public ScreenSheet {
public:
    static void describe(rt::ClassBuilder<SceneEvents_14>& c);

    void init() override;

    void _customEvent_create();
    void _customEvent_extra();
    void _customEvent_wait();
    void _customEvent_swap();

    // Handlers, public for the tests that drive them.
    void rebuildStep();
    void draw(com::brevant::graphics::G& g);
    void spaceUp();
    void pUp();
    void enterUp();
    void stanceQ();
    void stanceS();
    void leave();
    void left();
    void right();
    void up();
    void down();
    void contact();

    double _Selector = 0;
    std::string _gettext;
    rt::Ref<rt::Array> _getlist;
    rt::Ref<rt::Array> _getxlist;
    double _LOOPITEM = 0;
    std::string _txtGOOFY;
    double _SelectorMAX = 0;
    int _colorSWAP = 0;
    double _ColorPOS = 0;
    double _CLOTHSTATE = 0;
    bool _CHANGESK8ER = false;
    int _colorSKIN = 0;
    int _colorHAT = 0;
    int _colorSHIRT = 0;
    int _colorPANTS = 0;
    int _colorSHOES = 0;
    ImageInstance _imgInstSkin;
    Image _imgSkin;
    int _PREVcolorSKIN = 0;
    int _PREVcolorHAT = 0;
    int _PREVcolorSHIRT = 0;
    int _PREVcolorPANTS = 0;
    int _PREVcolorSHOES = 0;
    Image _imgintro;
    rt::Ref<rt::Array> _MASTERlist;
    rt::Ref<rt::Array> _IMGLISTREG;
    rt::Ref<rt::Array> _IMGLISTSWI;
    double _LOOPMASTER = 0;
    rt::Ref<rt::Array> _AnimLISTGETTER;
    Image _imgLOOP;
    bool _TESTSAVE = false;
    Image _imgLOOPSWITCH;
    double _LOOPTEXT = 0;
    double _LOOPPART = 0;
    double _LOOPPARTY = 0;
    rt::Ref<rt::Array> _AnimLISTgrind;
    rt::Ref<rt::Array> _AnimLISTgrind1;
    double _LOOPTEXT1 = 0;
    rt::Ref<rt::Array> _AnimLISTBoard;
    bool _DONE = false;
    bool _WAIT = false;
    ImageInstance _imgInstmenu;
    ImageInstance _imgInstintroBG;
    ImageInstance _imgInstcreate;
    double _NUMLOADING = 0;
    double _LoadingTimer = 0;
    bool _BIGLOADING = false;
    bool _FRAMEWAIT = false;
    int _colorDECK = 0;
    int _PREVcolorDECK = 0;
    rt::Ref<rt::Array> _AnimLISTBail;
    ImageInstance _imgInstcreate2;
    bool _FORCEA = false;
    ImageInstance _imgInstcreate3;
    rt::Ref<rt::Array> _ListColorPOS;
    double _ColorPosSKIN = 0;
    double _ColorPosHAT = 0;
    double _ColorPosSHIRT = 0;
    double _ColorPosPANTS = 0;
    double _ColorPosSHOES = 0;
    double _ColorPosDECK = 0;

private:
    friend class FrameSheets;
    // The frames of the walk under way, for repeated frames to share pixels.
    std::shared_ptr<platform::media::BitmapData::SectionIndex> frameIndex_;
    void menuChoice();
    void openCreator();
    void confirm();
    void toggleStance();
    void movePart(int delta);
    void moveColour(int delta);
    void rebuildPreview();
    // The six current colours, part by part.
    LookPictures::Colors current() const;
    int* colourOf(int part);
    double* positionOf(int part);
    // Writes a part's colour or palette position and announces it.
    void setColour(int part, int value);
    void setPosition(int part, double value);
    // Reads, recolours to the current colours and keeps the rewritten copy.
    Image rewrite(const std::string& path, unsigned parts);
};

}  // namespace scripts
