#pragma once

#include <string>

#include "scripts/movement/PlayerScript.h"

namespace com::brevant::graphics {
class BitmapWrapper;
}

namespace scripts {

// Scenery masks: pictures of the map's scenery laid over the skater where it
// stands between him and the viewer. At the start it loads the chosen map's
// mask tables (which mask each cell calls for, which cell anchors each mask),
// the masks' types, parts, offsets and pictures; every step it keeps the
// pictures of the mask under the skater attached in front of him.
class Design_106_106_NEWMASK : public PlayerScript {
public:
    static void describe(rt::ClassBuilder<Design_106_106_NEWMASK>& c);

    explicit Design_106_106_NEWMASK(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    using Instance = rt::Ref<com::brevant::graphics::BitmapWrapper>;

    std::string _gettext;
    double _LOOPMASK = 0;
    rt::Ref<rt::Array> _GetListanchor;
    rt::Ref<rt::Array> _GetListXanchor;
    rt::Ref<rt::Array> _GetListmask;
    rt::Ref<rt::Array> _GetListXmask;
    rt::Ref<rt::Array> _ListXPOS;
    rt::Ref<rt::Array> _ListYPOS;
    rt::Ref<rt::Array> _ListZPOS;
    double _NUMXPOS = 0;
    double _NUMYPOS = 0;
    double _NUMZPOS = 0;
    double _PlayerPOSX = 0;
    double _PlayerPOSY = 0;
    double _MASKNUMBER = 0;
    double _MASKTYPE = 0;
    double _HEIGHT = 0;
    rt::Ref<rt::Array> _ListMaskType;
    rt::Ref<rt::Array> _ImgListMask;
    bool _IMGisATTACH = false;
    Instance _ImgInstMask;
    bool _IMG2isATTACH = false;
    Instance _ImgInstMask2;
    rt::Ref<rt::Array> _ListDupMaskA;
    rt::Ref<rt::Array> _ListDupMaskB;
    double _MaskNumREF = 0;
    double _ISOPOSX = 0;
    double _ISOPOSY = 0;
    double _GROUND = 0;
    rt::Ref<rt::Array> _listoffsetPOSX;
    rt::Ref<rt::Array> _listoffsetPOSY;
    bool _IMGLAG = false;
    double _LayerNUMBER = 0;
    double _lastMASKNUMBER = 0;

    // Masks 0 to this-1 start with the anchor position -1, -1.
    static constexpr int PRESET_POSITIONS = 64;
    // Below this fraction of his cell along x (or y) the conditional masks show.
    static constexpr double FIRST_PART = 0.45;

private:
    void onUpdate(double elapsed, const rt::Dynamic& list);
    void step() { onUpdate(10, rt::Dynamic()); }

    // Reads one of the map's mask files into a list of its lines.
    rt::Ref<rt::Array> readLines(const char* suffix);
    // Empties the game attribute's list in place and appends the expanded runs.
    void expandInto(const char* gameAttribute, const rt::Ref<rt::Array>& values, const rt::Ref<rt::Array>& counts,
                    const char* countSuffix);
    void anchorPass();

    void attachSingle(int n);
    void attachComposite();
    void attachAroundSkater(int m);
    Instance instanceOf(int n) const;
    // Whether RAIL's value is a number below the first part of the cell.
    bool inFirstPart(const AttributeRef& r) const;
};

}  // namespace scripts
