#pragma once

#include "runtime/Object.h"
#include "runtime/StringMap.h"

namespace com::brevant::behavior {

// One behaviour's configuration for one owner, as the game data gives it:
// which behaviour, and the stored value of each configured attribute by id.
class BehaviorInstance : public rt::Object {
public:
    static void describe(rt::ClassBuilder<BehaviorInstance>& c);

    BehaviorInstance() = default;
    BehaviorInstance(int behaviorID, rt::Ref<rt::StringMap> values);

    int behaviorID = 0;
    rt::Ref<rt::StringMap> values;
    bool enabled = true;
};

}  // namespace com::brevant::behavior
