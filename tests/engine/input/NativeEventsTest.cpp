/*
 * Checks how native events pass from an EventMaster, which keeps a list for each kind, to
 * NativeListener objects that match on kind and event type. A test adds events, calls checkEvents
 * and looks at what the callback received. Checking does not take events out of the list, so they
 * are delivered again on each check until clear is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/brevant/InputClasses.h"
#include "com/brevant/event/BrevantEvent.h"
#include "com/brevant/event/EventMaster.h"
#include "com/brevant/event/NativeListener.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

using com::brevant::event::BrevantEvent;
using com::brevant::event::EventMaster;
using com::brevant::event::NativeListener;

namespace {

// The event is created by class name, so registration has to come first. The type is the first
// argument and the data follows it. The cast gives null if the object is of another class.
rt::Ref<BrevantEvent> event(int type, const rt::Args& data = {}) {
    rt::Args args{type};
    args.insert(args.end(), data.begin(), data.end());
    com::brevant::registerInputClasses();
    return std::dynamic_pointer_cast<BrevantEvent>(rt::createInstance("com.brevant.event.BrevantEvent", args));
}

// The function captures this, so the recorder must outlive any listener that may still call it. A
// call without arguments is recorded as "()".
struct Recorder {
    std::vector<std::string> calls;
    rt::Function fn() {
        return rt::Function([this](const rt::Args& a) {
            calls.push_back(a.empty() ? "()" : a[0].toText());
            return rt::Dynamic();
        });
    }
};

TEST(NativeEvents, AdListenerGetsNoArgumentsOncePerMatchingEventEveryCheck) {
    auto q = std::make_shared<EventMaster>();
    q->addAdEvent(event(BrevantEvent::AD_LOADED));
    q->addAdEvent(event(BrevantEvent::AD_FAILED));
    q->addAdEvent(event(BrevantEvent::AD_LOADED));
    Recorder r;
    // Two of the three queued events are AD_LOADED, so one check makes two calls and a second
    // check brings the total to 4.
    NativeListener listener(EventMaster::TYPE_ADS, BrevantEvent::AD_LOADED, r.fn());
    listener.checkEvents(q);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"()", "()"}));
    listener.checkEvents(q);  // nothing was removed
    EXPECT_EQ(r.calls.size(), 4u);
}

TEST(NativeEvents, KeyboardListenerGetsDataAndEventsAddedDuringDelivery) {
    auto q = std::make_shared<EventMaster>();
    q->addKeyboardEvent(event(BrevantEvent::KEYBOARD_DONE, {"hello"}));
    q->addKeyboardEvent(event(BrevantEvent::KEYBOARD_DONE));
    q->addKeyboardEvent(event(BrevantEvent::KEYBOARD_SHOW, {"other"}));
    std::vector<std::string> got;
    bool added = false;
    NativeListener listener(EventMaster::TYPE_KEYBOARD, BrevantEvent::KEYBOARD_DONE,
                            rt::Function([&](const rt::Args& a) {
                                // An event without data still passes one argument, which appears
                                // as "[]".
                                got.push_back("[" + a.at(0).toText() + "]");
                                // The walk also reaches events added while it runs. Without the
                                // flag, each delivery would add another match and the check would
                                // not end.
                                if (!added) q->addKeyboardEvent(event(BrevantEvent::KEYBOARD_DONE, {"late"}));
                                added = true;
                                return rt::Dynamic();
                            }));
    listener.checkEvents(q);
    EXPECT_EQ(got, (std::vector<std::string>{"[hello]", "[]", "[late]"}));
}

TEST(NativeEvents, ClearEmptiesTheSameListsAndUnknownKindsCallNothing) {
    auto q = std::make_shared<EventMaster>();
    // Holding the list from before clear shows that it is emptied in place and not replaced by a
    // new one.
    auto ads = q->eventTable->get(EventMaster::TYPE_ADS).array();
    q->addAdEvent(event(BrevantEvent::AD_CLICKED));
    q->addGameCenterEvent(event(BrevantEvent::GAME_CENTER_READY, {"me"}));
    Recorder r;
    // The event type matches a queued event, but no list belongs to kind 2, so nothing is called.
    NativeListener odd(2, BrevantEvent::AD_CLICKED, r.fn());
    odd.checkEvents(q);
    q->clear();
    NativeListener ad(EventMaster::TYPE_ADS, BrevantEvent::AD_CLICKED, r.fn());
    ad.checkEvents(q);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(q->eventTable->get(EventMaster::TYPE_ADS).array(), ads);
    EXPECT_EQ(ads->length(), 0);
    EXPECT_EQ(q->eventTable->get(EventMaster::TYPE_GAMECENTER).array()->length(), 0);
}

}  // namespace
