#pragma once

#include <string>

#include "runtime/Array.h"
#include "scripts/menus/ScreenSheet.h"

namespace scripts {

// The play scene's map: lays the chosen map's thirty pictures out in rows of
// six on the map layer, which stays hidden until the scene's sheet shows it.
class Design_40_40_testmap : public ScreenSheet {
public:
    static void describe(rt::ClassBuilder<Design_40_40_testmap>& c);

    void init() override;

    // Pictures per map, and how many lie in one row.
    static constexpr int PIECES = 30;
    static constexpr int PER_ROW = 6;

    double _CurrentLOOP = 0;
    std::string _getlist;
    rt::Ref<rt::Array> _listTotalImage;
    double _LOOPX = 0;
    double _LOOPY = 0;
    Image _imgGround;
    Image _imgScreen;
    bool _SUCCES = false;
    rt::Ref<rt::Array> _listIMG;
    double _ActorPOSX = 0;
    double _ActorPOSY = 0;
    ImageInstance _bg;
    ImageInstance _blur;
    double _Speed = 0;
};

}  // namespace scripts
