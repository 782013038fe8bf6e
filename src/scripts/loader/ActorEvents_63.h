#pragma once

#include "com/brevant/behavior/ActorScript.h"

namespace scripts {

// The sheet of the loader's carrier actor; the loader behaviour beside it does the work.
class ActorEvents_63 : public com::brevant::behavior::ActorScript {
public:
    static void describe(rt::ClassBuilder<ActorEvents_63>& c);

    explicit ActorEvents_63(rt::Ref<rt::Object> owner = nullptr) : ActorScript(std::move(owner)) {}

    void init() override {}
    void forwardMessage(const std::string&) override {}
};

}  // namespace scripts
