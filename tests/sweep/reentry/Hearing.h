#pragma once

#include "com/brevant/behavior/ActorScript.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Dynamic.h"

namespace sweep_reentry {

// An actor behaviour as a script writes one: its custom events call what its
// attribute `_Heard` holds, so each event is a call out to a function a script gave.
class Hearing : public com::brevant::behavior::ActorScript {
public:
    static constexpr const char* className = "sweep.reentry.Hearing";

    explicit Hearing(rt::Ref<rt::Object> owner);

    // The game's own event too, so a shout meets this behaviour before the game's.
    void _customEvent_bail();
    void _customEvent_heard();

    rt::Dynamic _Heard;

    static void describe(rt::ClassBuilder<Hearing>& c);
};

} // namespace sweep_reentry
