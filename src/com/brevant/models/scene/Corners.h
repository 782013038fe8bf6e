#pragma once

#include <string>

#include "runtime/Object.h"

#include "platform/geom/Point.h"

namespace com::brevant::models::scene {

// The four quarter-tile positions that make up one look of an autotile.
class Corners : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Corners>& c);

    Corners(platform::geom::Point tl, platform::geom::Point tr, platform::geom::Point bl, platform::geom::Point br)
        : tl(tl), tr(tr), bl(bl), br(br) {}

    std::string toString() const override;

    platform::geom::Point tl;
    platform::geom::Point tr;
    platform::geom::Point bl;
    platform::geom::Point br;
};

}  // namespace com::brevant::models::scene
