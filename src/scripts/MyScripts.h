#pragma once

#include "runtime/Object.h"

namespace scripts {

class MyAssets;

// A registered holder of a script and the settings; nothing creates or reads it.
class MyScripts : public rt::Object {
public:
    static void describe(rt::ClassBuilder<MyScripts>& c);

    rt::Ref<rt::Object> s;
    rt::Ref<MyAssets> a;
};

}  // namespace scripts
