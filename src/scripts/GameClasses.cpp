#include "scripts/GameClasses.h"

#include "runtime/ClassBuilder.h"
#include "scripts/MyAssets.h"
#include "scripts/MyScripts.h"
#include "scripts/SceneAmbience.h"

namespace scripts {

void registerGameClasses() {
    rt::registerClass<MyAssets>();
    rt::registerClass<MyScripts>();
    rt::registerClass<SceneAmbience>();
}

}  // namespace scripts
