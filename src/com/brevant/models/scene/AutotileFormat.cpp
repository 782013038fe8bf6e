/*
 * Compresses a table of looks per flag combination into a list of distinct looks plus an index for
 * each combination. The constructor does all the work once; lookFor then only reads animIndex, and
 * the result is a position in animCorners.
 */
#include "com/brevant/models/scene/AutotileFormat.h"

#include <map>

#include "runtime/ClassBuilder.h"

namespace com::brevant::models::scene {

AutotileFormat::AutotileFormat(std::string name_, int id_, int tilesAcross_, int tilesDown_,
                               const std::vector<std::shared_ptr<Corners>>& cornersByFlag)
    : name(std::move(name_)), id(id_), tilesAcross(tilesAcross_), tilesDown(tilesDown_) {
    // Keyed by address, so two Corners with equal points but separate objects count as two looks.
    std::map<const Corners*, int> seen;
    animIndex.assign(FLAG_COUNT, 0);
    for (int f = 0; f < FLAG_COUNT; ++f) {
        auto c = static_cast<std::size_t>(f) < cornersByFlag.size() ? cornersByFlag[static_cast<std::size_t>(f)]
                                                                    : nullptr;
        // The size is read before the insertion, so a new look gets the next free number, which is
        // also its place in animCorners. With {A, B, A} as input, flags 0 to 2 get 0, 1, 0 and
        // flags 3 to 255 share index 2, whose corners are null.
        auto [it, added] = seen.emplace(c.get(), static_cast<int>(seen.size()));
        animIndex[static_cast<std::size_t>(f)] = it->second;
        if (added) animCorners.push_back(c);
    }
    defaultAnimationIndex = animIndex[FLAG_COUNT - 1];
    autotileArrayLength = static_cast<int>(animCorners.size());
}

int AutotileFormat::lookFor(int flags) const {
    if (flags < 0 || flags >= static_cast<int>(animIndex.size())) return 0;
    return animIndex[static_cast<std::size_t>(flags)];
}

void AutotileFormat::describe(rt::ClassBuilder<AutotileFormat>& c) {
    c.name("com.brevant.models.scene.AutotileFormat")
        .field("autotileArrayLength", &AutotileFormat::autotileArrayLength)
        .field("defaultAnimationIndex", &AutotileFormat::defaultAnimationIndex)
        .field("name", &AutotileFormat::name)
        .field("id", &AutotileFormat::id)
        .field("tilesAcross", &AutotileFormat::tilesAcross)
        .field("tilesDown", &AutotileFormat::tilesDown)
        .field("animIndex", &AutotileFormat::animIndex)
        .field("animCorners", &AutotileFormat::animCorners);
}

}  // namespace com::brevant::models::scene
