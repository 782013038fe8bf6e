#pragma once

#include "runtime/IntMap.h"
#include "runtime/Object.h"
#include "runtime/StringMap.h"

namespace com::brevant {

// What the game-data loader needs of the project settings, which it only
// knows by class name: the preloaded images and the scene names.
class AssetLoader : public rt::Object {
public:
    static void describe(rt::ClassBuilder<AssetLoader>& c);

    // Fills the image cache with the preloaded images and font texts.
    virtual void loadResources(const rt::Ref<rt::StringMap>& resources) = 0;
    // Fills scene id -> scene name.
    virtual void loadScenes(const rt::Ref<rt::IntMap>& scenes) = 0;
};

}  // namespace com::brevant
