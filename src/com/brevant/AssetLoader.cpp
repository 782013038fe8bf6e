/*
 * Registers the two loading calls for use by name; the settings class supplies their bodies.
 */
#include "com/brevant/AssetLoader.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant {

void AssetLoader::describe(rt::ClassBuilder<AssetLoader>& c) {
    c.name("com.brevant.AssetLoader")
        .method("loadResources", &AssetLoader::loadResources)
        .method("loadScenes", &AssetLoader::loadScenes);
}

}  // namespace com::brevant
