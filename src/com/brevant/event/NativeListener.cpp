/*
 * Delivers queued service events to one callback. The listener picks the queue by metaType, walks
 * it from oldest to newest and calls fn for each event whose type matches; the queue is left as it
 * was, so emptying it is up to EventMaster::clear.
 */
#include "com/brevant/event/NativeListener.h"

#include "com/brevant/event/EventMaster.h"
#include "com/brevant/utils/CallOutHold.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::event {

void NativeListener::checkEvents(const rt::Ref<EventMaster>& q) {
    if (!q || !q->eventTable) return;
    auto list = q->eventTable->get(metaType).array();
    if (!list) return;
    // fn may let go of this listener, yet the loop reads type, metaType and fn again after each
    // call. The local list reference likewise keeps the array alive if a callback replaces the
    // table.
    const utils::CallOutHold hold(*this);
    // The length is read again each time: events added during delivery are reached too.
    for (int i = 0; i < list->length(); ++i) {
        auto e = list->get(i).objectAs<BrevantEvent>();
        // Entries that are not a BrevantEvent are skipped, since scripts can reach the array.
        // Advertising callbacks then get no argument, the other two services get the event's text,
        // and any other metaType calls nothing.
        if (!e || e->type != type) continue;
        if (metaType == EventMaster::TYPE_ADS)
            fn({});
        else if (metaType == EventMaster::TYPE_GAMECENTER || metaType == EventMaster::TYPE_KEYBOARD)
            fn({e->data1});
    }
}

void NativeListener::describe(rt::ClassBuilder<NativeListener>& c) {
    c.name("com.brevant.event.NativeListener")
        .factory([](const rt::Args& a) {
            // Missing arguments become 0, 0 and an empty function.
            return std::make_shared<NativeListener>(a.size() > 0 ? a[0].toInt() : 0, a.size() > 1 ? a[1].toInt() : 0,
                                                    a.size() > 2 ? a[2].function() : rt::Function());
        })
        .field("metaType", &NativeListener::metaType)
        .field("type", &NativeListener::type)
        .field("fn", &NativeListener::fn)
        .method("checkEvents", &NativeListener::checkEvents);
}

}  // namespace com::brevant::event
