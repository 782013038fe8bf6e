#pragma once

#include "com/brevant/behavior/ActorScript.h"

namespace scripts {

// The look chooser's icon: shown, with the frame of the selected look item,
// only while the loader or the main menu's skater creator is choosing.
class ActorEvents_172 : public com::brevant::behavior::ActorScript {
public:
    static void describe(rt::ClassBuilder<ActorEvents_172>& c);

    explicit ActorEvents_172(rt::Ref<rt::Object> owner = nullptr) : ActorScript(std::move(owner)) {}

    void init() override;
    void forwardMessage(const std::string&) override {}
    void onUpdate();

    bool _LoadingCHOOSELOOK = false;
    bool _MenuCHOOSESK8ER = false;
    double _CLOTHSTATE = 0;

private:
    void follow(bool choosing);
};

}  // namespace scripts
