#pragma once

#include "runtime/Object.h"

#include <memory>
#include <string>
#include <vector>

#include "com/brevant/models/scene/Corners.h"

namespace com::brevant::models::scene {

// Maps each of the 256 neighbour flag combinations to one of a few looks
// (animations); looks are told apart by the identity of their Corners.
class AutotileFormat : public rt::Object {
public:
    static void describe(rt::ClassBuilder<AutotileFormat>& c);

    static constexpr int FLAG_COUNT = 256;

    // cornersByFlag[f] is the look of flag combination f; a missing entry counts as one more look.
    AutotileFormat(std::string name, int id, int tilesAcross, int tilesDown,
                   const std::vector<std::shared_ptr<Corners>>& cornersByFlag);

    // The look of a flag combination, 0 outside the table.
    int lookFor(int flags) const;

    int autotileArrayLength = 0;
    int defaultAnimationIndex = 0;
    std::string name;
    int id = 0;
    int tilesAcross = 0;
    int tilesDown = 0;
    std::vector<int> animIndex;
    // Look index -> its quarter positions (null for the look of unset flags).
    std::vector<std::shared_ptr<Corners>> animCorners;
};

}  // namespace com::brevant::models::scene
