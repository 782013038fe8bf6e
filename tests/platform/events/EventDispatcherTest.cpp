/*
 * Exercises EventDispatcher by registering listeners that write to a log or counter, dispatching
 * events and checking who ran and in what order. Events are stack objects passed by reference, so
 * what a listener does to one can be seen by the dispatcher and by the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/events/KeyboardEvent.h"

using namespace platform::events;

namespace {

Listener recorder(std::vector<std::string>& log, const std::string& name) {
    // The log is captured by reference and must outlive the listener; the name is copied, as the
    // argument may be a temporary.
    return makeListener([&log, name](Event&) { log.push_back(name); });
}

}  // namespace

TEST(EventDispatcher, HigherPriorityFirstThenInsertionOrder) {
    EventDispatcher d;
    std::vector<std::string> log;
    d.addEventListener("x", recorder(log, "a0"));
    d.addEventListener("x", recorder(log, "b2"), false, 2);
    d.addEventListener("x", recorder(log, "c0"));
    d.addEventListener("x", recorder(log, "d2"), false, 2);
    d.addEventListener("x", recorder(log, "e-1"), false, -1);
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"b2", "d2", "a0", "c0", "e-1"}));
}

TEST(EventDispatcher, SameHandleAddedTwiceRunsOnceAndRemovesByIdentity) {
    EventDispatcher d;
    int calls = 0;
    auto l = makeListener([&](Event&) { ++calls; });
    auto lookalike = makeListener([&](Event&) { ++calls; });
    d.addEventListener("x", l);
    // Adding the same handle again, even with another priority, must not make a second entry.
    d.addEventListener("x", l, false, 5);
    // Does the same work as l but is a different handle, so removing it must leave l registered.
    d.removeEventListener("x", lookalike);
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(calls, 1);
    d.removeEventListener("x", l);
    EXPECT_FALSE(d.hasEventListener("x"));
    d.dispatchEvent(e);
    EXPECT_EQ(calls, 1);
}

TEST(EventDispatcher, RemovalDuringDispatchSkipsRemovedAndAddedWaits) {
    EventDispatcher d;
    std::vector<std::string> log;
    Listener second = recorder(log, "second");
    Listener late = recorder(log, "late");
    Listener first;
    // Captures the variable first by reference, because it is assigned only after the lambda is
    // built. By the time of the dispatch it holds the handle to remove.
    first = makeListener([&](Event&) {
        log.push_back("first");
        d.removeEventListener("x", first);
        d.removeEventListener("x", second);
        d.addEventListener("x", late);
    });
    d.addEventListener("x", first, false, 1);
    d.addEventListener("x", second);
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    d.dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(EventDispatcher, StopImmediatePropagationEndsTheList) {
    EventDispatcher d;
    std::vector<std::string> log;
    d.addEventListener("x", makeListener([&](Event& e) {
        log.push_back("stopper");
        e.stopImmediatePropagation();
    }), false, 1);
    d.addEventListener("x", recorder(log, "never"));
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"stopper"}));
    // The flags do not leak into the next dispatch of the same object.
    d.dispatchEvent(e);
    // The stopper runs again and stops again, adding one entry. Had the stop flag stayed set, the
    // size would still be 1.
    EXPECT_EQ(log.size(), 2u);
}

TEST(EventDispatcher, TypedListenerSeesItsClassOnlyAndTargetIsSet) {
    EventDispatcher d;
    int code = 0;
    EventDispatcher* target = nullptr;
    d.addEventListener(KeyboardEvent::KEY_DOWN, makeTypedListener<KeyboardEvent>([&](KeyboardEvent& k) {
        code = k.keyCode;
        target = k.target;
    }));
    // Has the right type string but the wrong class, so the typed listener is passed over and code
    // stays 0.
    Event plain(KeyboardEvent::KEY_DOWN);
    d.dispatchEvent(plain);
    EXPECT_EQ(code, 0);
    KeyboardEvent key(KeyboardEvent::KEY_DOWN, true, false, 67, 67);
    d.dispatchEvent(key);
    EXPECT_EQ(code, 67);
    EXPECT_EQ(target, &d);
}

TEST(EventDispatcher, PreventDefaultOnlyForCancelable) {
    EventDispatcher d;
    d.addEventListener("x", makeListener([](Event& e) { e.preventDefault(); }));
    Event plain("x");
    // dispatchEvent returns false when the default was prevented. This event is not cancelable, so
    // the listener's call has no effect.
    EXPECT_TRUE(d.dispatchEvent(plain));
    Event cancelable("x", false, true);
    EXPECT_FALSE(d.dispatchEvent(cancelable));
}
