#pragma once

#include <string>

#include "runtime/Array.h"
#include "scripts/menus/ScreenSheet.h"

namespace scripts {

// The tuning editor: the tuning list "GameSETTINGS" as 15 pages of 10 rows
// with a label and a default per entry from two text files. The player picks
// a page and a row, steps the value coarsely or finely, resets it to its
// default, and leaves saving the edited copy or cancelling; both exits
// restart the play scene so its behaviours read the list afresh.
class Design_45_45_STATSScreen : public ScreenSheet {
public:
    static void describe(rt::ClassBuilder<Design_45_45_STATSScreen>& c);

    void init() override;

    void save();
    void cancel();
    void moveDown();
    void moveUp();
    void fineDown();
    void fineUp();
    void toggleStep();
    void select();
    void back();
    void resetEntry();
    void onDraw(com::brevant::graphics::G& g);

    // The selected index of the tuning list: 10 x page + row.
    int selectedIndex() const;

    bool _STATS = false;
    double _SelectorPOSX = 0;
    double _SelectorPOSY = 0;
    double _SelectorPosition = 0;
    double _StatsMaxY = 0;
    double _MaxY = 0;
    rt::Ref<rt::Array> _defaultListPHYSIC;
    rt::Ref<rt::Array> _defaultListSPEED;
    rt::Ref<rt::Array> _defaultListTRANS;
    rt::Ref<rt::Array> _defaultListJUMP;
    std::string _text1stMENU;
    rt::Ref<rt::Array> _list1stMENU;
    double _StatsSelectionPosition = 0;
    rt::Ref<rt::Array> _defaultListMASTER;
    bool _isSELECTED = false;
    rt::Ref<rt::Array> _textListMASTER;
    rt::Ref<rt::Array> _ShowListMASTER;
    double _NUMMOD = 0;
    std::string _gettext;

private:
    // Sets the selected entry to a number, then snaps a fine step's residue to 0.
    void stepValue(double delta, bool snap);
    double selectedValue() const;
};

}  // namespace scripts
