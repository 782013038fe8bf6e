#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/events/Event.h"

namespace platform::events {

// A listener is a handle with identity: removal finds the same handle.
using ListenerFunction = std::function<void(Event&)>;
using Listener = std::shared_ptr<ListenerFunction>;

template <class F>
Listener makeListener(F&& f) {
    return std::make_shared<ListenerFunction>(std::forward<F>(f));
}

// A listener for one event class: events of any other class are ignored.
template <class E, class F>
Listener makeTypedListener(F&& f) {
    return makeListener([g = std::forward<F>(f)](Event& e) mutable {
        if (auto* typed = dynamic_cast<E*>(&e)) g(*typed);
    });
}

class EventDispatcher {
public:
    EventDispatcher() = default;
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Higher priority runs first; equal priorities run in the order added.
    // Adding a listener already registered for the type and phase is ignored.
    // A listener removed during a dispatch does not run for the rest of it; one
    // added during a dispatch first runs for the next event.
    virtual void addEventListener(const std::string& type, const Listener& listener, bool useCapture = false,
                                  int priority = 0, bool useWeakReference = false);
    virtual void removeEventListener(const std::string& type, const Listener& listener, bool useCapture = false);
    bool hasEventListener(const std::string& type) const;
    // Whether a listener of the type runs in the capture phase (capture) or in the others.
    bool hasListenersFor(const std::string& type, bool capture) const;

    // Runs the capture, target and bubble phases along propagationPath().
    // Returns false when a listener prevented the default action.
    virtual bool dispatchEvent(Event& event);
    // Delivers to this object's own listeners only, as broadcast events
    // ("enterFrame", "activate", "deactivate") are delivered.
    bool dispatchAtTarget(Event& event);
    // As dispatchEvent, along the given ancestors (nearest first) instead of
    // propagationPath(): for a caller that builds the paths of many objects.
    bool dispatchAlong(Event& event, const std::vector<std::shared_ptr<EventDispatcher>>& path);

protected:
    // The ancestors an event travels through, nearest first; empty for a plain
    // dispatcher. Display objects return their parent chain.
    virtual void propagationPath(std::vector<std::shared_ptr<EventDispatcher>>& out) const;
    // Called when the first listener of a type is added or the last removed,
    // so the stage can keep its per-frame broadcast list short.
    virtual void listenersChanged(const std::string& type, bool nowListening);

private:
    struct Entry {
        Listener listener;
        bool useCapture = false;
        int priority = 0;
        bool removed = false;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    void invoke(Event& event, EventPhase phase);
    // Whether a dispatcher other than this one has a listener of the type.
    bool listenedElsewhere(const std::string& type) const;

    std::map<std::string, EntryList, std::less<>> listeners_;
};

}  // namespace platform::events
