/*
 * Gives the four quarter positions a text form and makes them creatable and accessible by name.
 * The order is top left, top right, bottom left, bottom right throughout, unlike the corner flags
 * of Autotile, where bottom right comes before bottom left.
 */
#include "com/brevant/models/scene/Corners.h"

#include "com/brevant/models/actor/ByNameValues.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models::scene {

namespace {

// The display framework's text form of a point.
std::string pointText(const platform::geom::Point& p) {
    return "(x=" + rt::Dynamic(p.x).toText() + ", y=" + rt::Dynamic(p.y).toText() + ")";
}

}  // namespace

std::string Corners::toString() const {
    return "TL: " + pointText(tl) + ", TR: " + pointText(tr) + ", BL: " + pointText(bl) + ", BR: " + pointText(br);
}

void Corners::describe(rt::ClassBuilder<Corners>& c) {
    // The four arguments are converted in constructor order; swapping two entries of p would
    // silently exchange quarters, as they share one type.
    c.name("com.brevant.models.scene.Corners").factory([](const rt::Args& a) {
        platform::geom::Point p[4];
        for (std::size_t i = 0; i < 4; ++i) actor::pointFromDynamic(rt::detail::argAt(a, i), p[i]);
        return std::make_shared<Corners>(p[0], p[1], p[2], p[3]);
    });
    actor::pointProperty(c, "tl", &Corners::tl);
    actor::pointProperty(c, "tr", &Corners::tr);
    actor::pointProperty(c, "bl", &Corners::bl);
    actor::pointProperty(c, "br", &Corners::br);
    c.method("toString", &Corners::toString);
}

}  // namespace com::brevant::models::scene
