#pragma once

#include "com/brevant/event/BrevantEvent.h"
#include "runtime/IntMap.h"
#include "runtime/Object.h"

namespace com::brevant::event {

// The queues of pending service events, one list per service kind. Lists are
// only ever emptied, never replaced, so references to them stay valid.
class EventMaster : public rt::Object {
public:
    static void describe(rt::ClassBuilder<EventMaster>& c);

    static int TYPE_ADS;
    static int TYPE_GAMECENTER;
    static int TYPE_KEYBOARD;

    EventMaster();

    // Queue type to its array of BrevantEvent, oldest first.
    rt::Ref<rt::IntMap> eventTable;

    void addAdEvent(const rt::Ref<BrevantEvent>& event);
    void addGameCenterEvent(const rt::Ref<BrevantEvent>& event);
    void addKeyboardEvent(const rt::Ref<BrevantEvent>& event);
    void clear();

private:
    void add(int queue, const rt::Ref<BrevantEvent>& event);
};

}  // namespace com::brevant::event
