/*
 * Publishes the neighbour flag constants under their own names as static properties, each boxed in
 * a Dynamic when it is read.
 */
#include "com/brevant/models/scene/Autotile.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant::models::scene {

void Autotile::describe(rt::ClassBuilder<Autotile>& c) {
    c.name("com.brevant.models.scene.Autotile");
    const std::pair<const char*, int> flags[] = {
        {"NO_AUTOTILE_DATA", NO_AUTOTILE_DATA}, {"CORNER_TL", CORNER_TL}, {"CORNER_TR", CORNER_TR},
        {"CORNER_BR", CORNER_BR}, {"CORNER_BL", CORNER_BL}, {"SIDE_L", SIDE_L}, {"SIDE_T", SIDE_T},
        {"SIDE_R", SIDE_R}, {"SIDE_B", SIDE_B}};
    for (const auto& flag : flags) {
        // The getter captures this copy by value, because a reference to the loop's entry would
        // dangle once describe returns.
        int value = flag.second;
        c.staticProperty(flag.first, [value] { return rt::Dynamic(value); });
    }
}

}  // namespace com::brevant::models::scene
