#pragma once

#include <string>

#include "scripts/movement/PlayerScript.h"

namespace scripts {

// Finds the rail on the skater's cell: its orientation, height, the side the
// skater crosses it from and the height the skater must stay above; riding
// into it below that height bails with "height rail".
class Design_81_81_RAIL : public PlayerScript {
public:
    static void describe(rt::ClassBuilder<Design_81_81_RAIL>& c);

    explicit Design_81_81_RAIL(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    double _CurrentTileIDRAIL = 0;
    double _PlayerPOSX = 0;
    double _PlayerPOSY = 0;
    double _RAILANGLE = 0;
    double _RAILHEIGHT = 0;
    double _PlayerInTILEPOSX = 0;
    double _PlayerInTILEPOSY = 0;
    double _COLLISION = 0;
    double _CurrentTileID = 0;
    bool _BAIL = false;
    double _HEIGHTCollision = 0;
    double _DIRECTION = 0;
    std::string _RAILSIDE;
    double _CurrentTileSET = 0;

private:
    void step();
    void railTop();
};

}  // namespace scripts
