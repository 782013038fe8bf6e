#include "scripts/GameClasses.h"

#include "runtime/ClassBuilder.h"
#include "scripts/MyAssets.h"
#include "scripts/MyScripts.h"
#include "scripts/SceneAmbience.h"
#include "scripts/input/Design_1_1_INPUT.h"

namespace scripts {

void registerGameClasses() {
    rt::registerClass<MyAssets>();
    rt::registerClass<MyScripts>();
    rt::registerClass<SceneAmbience>();
    rt::registerClass<Design_1_1_INPUT>();
}

}  // namespace scripts
