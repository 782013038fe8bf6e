#pragma once

#include <memory>
#include <initializer_list>
#include <string>
#include <vector>

#include "scripts/menus/ScreenSheet.h"
#include "runtime/Array.h"
#include "runtime/Dynamic.h"

namespace com::brevant::behavior {
class TimedTask;
}
namespace com::brevant::graphics {
class BitmapWrapper;
class G;
}

namespace scripts {

// The map select: shows the selected map with its points, high score and
// target, browses the map's ten gaps with their states and tasks, sells a
// locked map for points, loads the progress records on every visit, and on
// start loads the map's tables and goes to the play scene.
class Design_113_113_DemoLevel : public ScreenSheet {
public:
    static void describe(rt::ClassBuilder<Design_113_113_DemoLevel>& c);

    void init() override;

    // Refreshes the gap picture and the task panel for the selected gap.
    void _customEvent_check();
    // Shows the overlay that fits the selected map's unlock state.
    void _customEvent_img();
    // Loads the selected map's tables and goes to the play scene shortly after.
    void _customEvent_play();
    void onPlayDelay(const rt::Dynamic& task);

    // The screen's step: gap state, browser, gap choice, confirm and back;
    // nothing while the screen is disabled. The elapsed time is ignored.
    void onUpdate(double elapsed);
    // The drawing listener's body: the screen's marks on the canvas g, while
    // the screen is enabled; anything but a canvas draws nothing. The
    // position is ignored, the canvas keeps its own.
    void onDraw(const rt::Dynamic& g, double x, double y);
    // The points, the selector marks, the price, and with the browser open
    // the gap's high score, number, state, target and tasks.
    void drawScreen(com::brevant::graphics::G& g);

    // Fills the progress records from the store "game" where they are still
    // the data's empty lists, then takes the stored points.
    void loadRecords();
    // Turns the earned gap unlocks of every map into unlocked gaps.
    void applyEarnedUnlocks();
    // The end of the game: every task of every gap of the first map done.
    void checkEndOfGame();

    double _SelectorY = 0;
    double _SelectorGAP = 0;
    double _MaxMAP = 0;
    std::string _gettext;
    rt::Ref<rt::Array> _ListunlockPTS;
    rt::Dynamic _imgShowMap;
    rt::Dynamic _instShowIMG;
    rt::Dynamic _ImgInstGapInfo;
    rt::Dynamic _ImgInstGapInfo2;
    bool _GAPisATTACH = false;
    bool _Gap2isATTACH = false;
    rt::Dynamic _instShowOVER;
    bool _IMGisATTACH = false;
    bool _SHOWOVER = false;
    std::string _txtGAPSTATE;
    std::string _TXTTrickGap;
    double _XposgapInfo = 0;
    rt::Dynamic _ImgInstShow;
    rt::Dynamic _ImgInstShowSelect;
    rt::Dynamic _ImgInstUnlock;
    rt::Dynamic _ImgInstSelectpts;
    rt::Dynamic _ImgInstSelectnopts;
    rt::Dynamic _ImgInstEndGame;
    std::string _txtoverlaystate;
    std::string _txtboxstate;
    double _LOOPCHECK = 0;
    double _NUMGetGap = 0;
    double _targetNumber = 0;
    bool _ENDGAME = false;
    rt::Ref<rt::Array> _MAPSET, _MAPxSET, _MAPID, _MAPxID, _MAPRAIL, _MAPxRAIL, _MAPGAP, _MAPxGAP;
    double _LOOPITEM = 0;

    // Declared by the data, used by nothing.
    double _SceneWidth = 0, _SceneHeight = 0, _CurrentROW = 0, _NUMfiller = 0, _MapNUMBER = 0;
    double _RandomListGetter = 0, _RandomNUM = 0, _LOOPCheckMap = 0, _REALselector = 0;
    rt::Ref<rt::Array> _test = rt::Array::make({rt::Dynamic(1)});
    rt::Dynamic _thumbmap01, _thumbmap02, _thumbeditor, _imgShowOver;
    rt::Ref<rt::Array> _listthumbPNG, _ListrandomMap1, _ListrandomMap2, _MAPANCHOR, _MAPMASK, _MAPxANCHOR, _MAPxMASK;

private:
    void eachStep() { onUpdate(10); }
    static ImageInstance asInstance(const rt::Dynamic& v);
    static rt::Dynamic held(const ImageInstance& i);
    // Attaches a picture to the layer with that id, in front unless told otherwise.
    static void attach(const rt::Dynamic& picture, const char* layer, int x, int y, bool behind = false);
    static void remove(const rt::Dynamic& picture);
    // Index of the selected gap in the per-gap records, and its state (missing reads 0).
    int gapIndex() const;
    double gapState() const;
    double price() const;
    void toggleBrowser();
    void confirm();
    void back();
    // The records' save: nothing while "NOSAVE" is set.
    static void save(std::initializer_list<const char*> tags);

    // Reads the eight table files into their attributes and checks each
    // table; false (after tracing what is wrong) when one does not fit the map.
    bool readMapFiles(long long cells, std::vector<std::vector<std::string>>& tables);
};

}  // namespace scripts
