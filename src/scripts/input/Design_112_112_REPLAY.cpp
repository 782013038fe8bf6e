/*
 * Records one row of input states per step, spread over eight parallel lists, between a start and
 * a stop event. The start event empties the lists and stores the starting values, step() appends
 * while _REPLAYON is set, and standing on the spot or entering ghost mode ends the recording.
 */
#include "scripts/input/Design_112_112_REPLAY.h"

#include "runtime/ClassBuilder.h"
#include "scripts/GameMessages.h"

namespace scripts {

namespace {
using com::brevant::behavior::ActorScript;
}  // namespace

Design_112_112_REPLAY::Design_112_112_REPLAY(rt::Ref<rt::Object> owner) : PlayerScript(std::move(owner)) {}

void Design_112_112_REPLAY::init() { everyStep(&Design_112_112_REPLAY::step); }

void Design_112_112_REPLAY::ensure(const char* name, rt::Ref<rt::Array>& list) {
    if (!list) set(name, list, rt::Array::make());
}

// Pops the entries instead of replacing the array, so other holders of the same array see it
// emptied too.
void Design_112_112_REPLAY::empty(const char* name, rt::Ref<rt::Array>& list) {
    ensure(name, list);
    while (list->length() > 0) list->pop();
}

// A start during a recording drops the rows so far and begins again.
void Design_112_112_REPLAY::_customEvent_start() {
    set("_REPLAYON", _REPLAYON, true);
    empty("_ListSTARTING", _ListSTARTING);
    // The order is fixed by position: 0 is x, 1 is y, 2 is direction and 3 is the switch stance.
    _ListSTARTING->push(actorX());
    _ListSTARTING->push(actorY());
    _ListSTARTING->push(read(attr::turn::DIRECTION));
    _ListSTARTING->push(read(attr::turn::SWITCHSTANCE));
    empty("_ListLTpressure", _ListLTpressure);
    empty("_ListRTpressure", _ListRTpressure);
    empty("_ListUPpressure", _ListUPpressure);
    empty("_ListTrickState", _ListTrickState);
    empty("_ListBumperState", _ListBumperState);
    empty("_ListFASTROT", _ListFASTROT);
    empty("_ListRotationStat", _ListRotationStat);
    empty("_ListInputState", _ListInputState);
}

// Only the flag changes; the recorded lists stay filled until the next start.
void Design_112_112_REPLAY::_customEvent_stop() {
    set("_REPLAYON", _REPLAYON, false);
}

void Design_112_112_REPLAY::step() {
    if (!_REPLAYON) return;
    if (text(attr::speed::OnSpotSTATE) == "onspot" || flag(attr::input::GHOST)) _customEvent_stop();
    // The step that stops the recording still records its row.
    struct Column {
        const char* name;
        rt::Ref<rt::Array>* list;
        AttributeRef from;
    };
    // Pairs each list with the attribute it records. The pointers refer to the members themselves,
    // so a list that ensure() creates in the loop is the one pushed to.
    const Column row[] = {
        {"_ListLTpressure", &_ListLTpressure, attr::input::LeftPressure},
        {"_ListRTpressure", &_ListRTpressure, attr::input::RightPressure},
        {"_ListUPpressure", &_ListUPpressure, attr::input::UpPressure},
        {"_ListTrickState", &_ListTrickState, attr::input::TrickSTATE},
        {"_ListBumperState", &_ListBumperState, attr::input::BUMPERState},
        {"_ListFASTROT", &_ListFASTROT, attr::input::FASTROT},
        {"_ListRotationStat", &_ListRotationStat, attr::input::RotationSTATE},
        {"_ListInputState", &_ListInputState, attr::input::INPUTState},
    };
    for (const Column& c : row) {
        // _REPLAYON is also a configurable attribute, so recording can begin without the start
        // event having made the lists. One push per list and step keeps index i the same step in
        // all eight.
        ensure(c.name, *c.list);
        (*c.list)->push(read(c.from));
    }
}

void Design_112_112_REPLAY::describe(rt::ClassBuilder<Design_112_112_REPLAY>& c) {
    using T = Design_112_112_REPLAY;
    c.name("scripts.Design_112_112_REPLAY")
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_REPLAYON", "REPLAY_ON", &T::_REPLAYON)
        .attribute("_ListLTpressure", "List_LTpressure", &T::_ListLTpressure)
        .attribute("_ListRTpressure", "List_RTpressure", &T::_ListRTpressure)
        .attribute("_ListUPpressure", "List_UPpressure", &T::_ListUPpressure)
        .attribute("_ListFASTROT", "List_FASTROT", &T::_ListFASTROT)
        .attribute("_ListTrickState", "List_TrickState", &T::_ListTrickState)
        .attribute("_ListBumperState", "List_BumperState", &T::_ListBumperState)
        .attribute("_ListRotationStat", "List_RotationStat", &T::_ListRotationStat)
        .attribute("_ListInputState", "List_InputState", &T::_ListInputState)
        .attribute("_ListSTARTING", "List_STARTING", &T::_ListSTARTING)
        .event(msg::START, &T::_customEvent_start)
        .event(msg::STOP, &T::_customEvent_stop);
}

}  // namespace scripts
