#pragma once

#include <string>

#include "com/brevant/behavior/ActorScript.h"
#include "runtime/Array.h"

namespace scripts {

// The cursor of the gamepad mapping screen: every step it moves to the
// current slot's place from the two offset files and shows that slot's state
// (0 free, 1 being assigned, 2 assigned) as its frame. The mapping behaviour
// hands it the slot and the states.
class ActorEvents_116 : public com::brevant::behavior::ActorScript {
public:
    static void describe(rt::ClassBuilder<ActorEvents_116>& c);

    explicit ActorEvents_116(rt::Ref<rt::Object> owner = nullptr) : ActorScript(std::move(owner)) {}

    void init() override;
    void forwardMessage(const std::string&) override {}
    void onUpdate();

    double _InputSetupCOUNTER = 0;
    rt::Ref<rt::Array> _listxoffsetX;
    rt::Ref<rt::Array> _listxoffsetY;
    std::string _gettext;
    bool _CONFIGURE = false;
    rt::Ref<rt::Array> _listButtonState;
};

}  // namespace scripts
