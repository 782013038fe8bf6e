#include "scripts/GameClasses.h"

#include "runtime/ClassBuilder.h"
#include "scripts/MyAssets.h"
#include "scripts/MyScripts.h"

namespace scripts {

void registerGameClasses() {
    rt::registerClass<MyAssets>();
    rt::registerClass<MyScripts>();
}

}  // namespace scripts
