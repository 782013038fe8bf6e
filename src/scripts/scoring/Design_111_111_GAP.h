#pragma once

#include <memory>
#include <string>

#include "scripts/movement/PlayerScript.h"

namespace com::brevant::graphics {
class BitmapWrapper;
}

namespace scripts {

// The gap tracker: follows the skater over the map's gap zones, records the
// zone of a take-off and of the touch-down that ends it, and once a landing
// has stood a while without a bail judges it, marking the gap and its tasks
// in the progress records and showing the outcome on the display.
class Design_111_111_GAP : public PlayerScript {
public:
    static void describe(rt::ClassBuilder<Design_111_111_GAP>& c);

    explicit Design_111_111_GAP(rt::Ref<rt::Object> owner = nullptr);

    void init() override;
    void _customEvent_img();
    void _customEvent_jump();
    void _customEvent_land();
    void _customEvent_pts();

    double _GAPNUMBER = 0;
    double _GapJUMP = 0;
    double _GapLAND = 0;
    double _TIMERLand = 0;
    bool _TIMER = false;
    double _testNUM = 0;
    bool _JUMPACTIVE = false;
    rt::Ref<rt::Array> _ListGAPBOOL;
    std::string _txtLANDEDGAP;
    rt::Ref<rt::Array> _ListIconGap;
    rt::Ref<rt::Array> _ListIconNUM;
    double _IconTIMER = 0;
    bool _IMGisATTACH = false;
    rt::Dynamic _imgInstIcon;
    rt::Dynamic _imgInstNumber;
    double _NUMGapNumber = 0;
    double _GAPNUMinList = 0;
    double _TrickAsterix = 0;
    std::string _startTrick;
    std::string _RotSIDE;
    double _startROT = 0;
    std::string _TrickGapTXT;
    bool _PTSisATTACH = false;
    rt::Dynamic _imgInstGapPlus;
    double _GAPNUMBERLAG = 0;
    double _NUMLAGincr = 0;

    // The ten-per-map index of the judged gap, or -1 when it has no place in the records.
    int judgedIndex() const;
    // The chosen map's number, from the map folder name "mapN" in "MAP_CHOOSER".
    static double mapNumber();

private:
    using Instance = std::shared_ptr<com::brevant::graphics::BitmapWrapper>;

    void onUpdate(double elapsed, const rt::Dynamic& list);
    void step() { onUpdate(10, rt::Dynamic()); }
    void judge();
    void hideIcons();
    double cellGapNumber() const;
    static Instance instance(const rt::Dynamic& v);
    // A new image instance of picture n of the list; a 1x1 one when the list has no such picture.
    static rt::Dynamic instanceOf(const rt::Ref<rt::Array>& pictures, double n);
};

}  // namespace scripts
