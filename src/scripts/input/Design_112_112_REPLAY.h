#pragma once

#include "runtime/Array.h"
#include "scripts/movement/PlayerScript.h"

namespace scripts {

// Records the player's input states of every step into lists, with the
// skater's starting place, direction and stance. Nothing starts it in the
// game as shipped; its start event is the way in.
class Design_112_112_REPLAY : public PlayerScript {
public:
    static void describe(rt::ClassBuilder<Design_112_112_REPLAY>& c);

    explicit Design_112_112_REPLAY(rt::Ref<rt::Object> owner = nullptr);

    void init() override;
    void _customEvent_start();
    void _customEvent_stop();

    bool _REPLAYON = false;
    rt::Ref<rt::Array> _ListLTpressure;
    rt::Ref<rt::Array> _ListRTpressure;
    rt::Ref<rt::Array> _ListUPpressure;
    rt::Ref<rt::Array> _ListFASTROT;
    rt::Ref<rt::Array> _ListTrickState;
    rt::Ref<rt::Array> _ListBumperState;
    rt::Ref<rt::Array> _ListRotationStat;
    rt::Ref<rt::Array> _ListInputState;
    rt::Ref<rt::Array> _ListSTARTING;

private:
    void step();
    // Empties a list the configuration supplied; one it did not supply is
    // made empty here (and announced), so a recording never writes into nothing.
    void empty(const char* name, rt::Ref<rt::Array>& list);
    void ensure(const char* name, rt::Ref<rt::Array>& list);
};

}  // namespace scripts
