#pragma once

#include "runtime/Function.h"
#include "runtime/Object.h"

namespace com::brevant::event {

class EventMaster;

// One behaviour's interest in one event type of one service kind.
class NativeListener : public rt::Object {
public:
    static void describe(rt::ClassBuilder<NativeListener>& c);

    NativeListener() = default;
    NativeListener(int metaType, int type, rt::Function fn) : metaType(metaType), type(type), fn(std::move(fn)) {}

    int metaType = 0;
    int type = 0;
    rt::Function fn;

    // Hands every queued event of this listener's type to fn; removes nothing.
    void checkEvents(const rt::Ref<EventMaster>& q);
};

}  // namespace com::brevant::event
