#pragma once

#include "runtime/Object.h"

namespace com::brevant::models::scene {

// Neighbour flags of an autotile cell: a set bit means that neighbour does not
// join the cell. Bottom right (4) comes before bottom left (8).
class Autotile : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Autotile>& c);

    static constexpr int NO_AUTOTILE_DATA = 0;
    static constexpr int CORNER_TL = 1;
    static constexpr int CORNER_TR = 2;
    static constexpr int CORNER_BR = 4;
    static constexpr int CORNER_BL = 8;
    static constexpr int SIDE_L = 16;
    static constexpr int SIDE_T = 32;
    static constexpr int SIDE_R = 64;
    static constexpr int SIDE_B = 128;
};

}  // namespace com::brevant::models::scene
