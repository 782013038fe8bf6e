#include "scripts/MyScripts.h"

#include "runtime/ClassBuilder.h"
#include "scripts/MyAssets.h"

namespace scripts {

void MyScripts::describe(rt::ClassBuilder<MyScripts>& c) {
    c.name("scripts.MyScripts").field("s", &MyScripts::s).field("a", &MyScripts::a);
}

}  // namespace scripts
