#pragma once

#include "com/brevant/behavior/ActorScript.h"

namespace scripts {

// The player actor's sheet: the skater's behaviours do all his work.
class ActorEvents_0 : public com::brevant::behavior::ActorScript {
public:
    static void describe(rt::ClassBuilder<ActorEvents_0>& c);

    using ActorScript::ActorScript;
    void init() override {}
};

}  // namespace scripts
