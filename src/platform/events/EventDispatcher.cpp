#include "platform/events/EventDispatcher.h"

#include <algorithm>

namespace platform::events {

namespace {

bool runsInPhase(bool useCapture, EventPhase phase) {
    if (phase == EventPhase::CAPTURING_PHASE) return useCapture;
    return !useCapture;
}

// How many dispatchers have a listener of each type. Events are dispatched on
// the main thread only. A type no other dispatcher listens to needs no path:
// a bubbling event sent down a deep chain then costs its target only.
std::map<std::string, long, std::less<>>& listeningDispatchers() {
    // Never destroyed: dispatchers held by other statics may go at exit.
    static auto* counts = new std::map<std::string, long, std::less<>>();
    return *counts;
}

void countListening(const std::string& type, bool listening) {
    auto& counts = listeningDispatchers();
    if (listening) {
        ++counts[type];
        return;
    }
    auto it = counts.find(type);
    if (it != counts.end() && --it->second <= 0) counts.erase(it);
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    for (const auto& [type, list] : listeners_) {
        if (!list.empty()) countListening(type, false);
    }
}

bool EventDispatcher::listenedElsewhere(const std::string& type) const {
    const auto& counts = listeningDispatchers();
    auto it = counts.find(type);
    if (it == counts.end()) return false;
    return it->second > (hasEventListener(type) ? 1 : 0);
}

void EventDispatcher::addEventListener(const std::string& type, const Listener& listener, bool useCapture,
                                       int priority, bool /*useWeakReference*/) {
    if (!listener) return;
    bool wasListening = hasEventListener(type);
    EntryList& list = listeners_[type];
    for (const auto& e : list) {
        if (!e->removed && e->listener == listener && e->useCapture == useCapture) return;
    }
    auto entry = std::make_shared<Entry>(Entry{listener, useCapture, priority, false});
    // After every entry of the same or higher priority, so ties keep insertion order.
    auto pos = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->priority < priority; });
    list.insert(pos, std::move(entry));
    if (!wasListening) {
        countListening(type, true);
        listenersChanged(type, true);
    }
}

void EventDispatcher::removeEventListener(const std::string& type, const Listener& listener, bool useCapture) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    EntryList& list = it->second;
    auto pos = std::find_if(list.begin(), list.end(), [&](const auto& e) {
        return e->listener == listener && e->useCapture == useCapture;
    });
    if (pos == list.end()) return;
    // A dispatch in progress holds its own copy of the list; the flag stops it
    // from running this entry later in that copy.
    (*pos)->removed = true;
    list.erase(pos);
    if (!list.empty()) return;
    listeners_.erase(it);
    countListening(type, false);
    listenersChanged(type, false);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

bool EventDispatcher::hasListenersFor(const std::string& type, bool capture) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](const auto& e) { return e->useCapture == capture; });
}

void EventDispatcher::invoke(Event& event, EventPhase phase) {
    auto it = listeners_.find(event.type);
    if (it == listeners_.end()) return;
    bool capture = phase == EventPhase::CAPTURING_PHASE;
    if (!hasListenersFor(event.type, capture)) return;
    event.currentTarget = this;
    event.eventPhase = phase;
    // A copy: listeners may add or remove listeners, or drop this object.
    EntryList snapshot = it->second;
    for (const auto& entry : snapshot) {
        if (entry->removed || !runsInPhase(entry->useCapture, phase)) continue;
        Listener keep = entry->listener;
        (*keep)(event);
        if (event.immediatePropagationStopped()) return;
    }
}

bool EventDispatcher::dispatchAtTarget(Event& event) {
    event.resetDispatchState();
    event.target = this;
    invoke(event, EventPhase::AT_TARGET);
    return !event.isDefaultPrevented();
}

bool EventDispatcher::dispatchEvent(Event& event) {
    std::vector<std::shared_ptr<EventDispatcher>> path;
    if (listenedElsewhere(event.type)) {
        propagationPath(path);
        return dispatchAlong(event, path);
    }
    // No ancestor listens, so there is no capture phase to run. The target's
    // own listeners may add some; the bubbling phase then walks the path.
    event.resetDispatchState();
    event.target = this;
    invoke(event, EventPhase::AT_TARGET);
    if (!event.bubbles || event.propagationStopped() || !listenedElsewhere(event.type)) {
        return !event.isDefaultPrevented();
    }
    propagationPath(path);
    for (auto it = path.begin(); it != path.end() && !event.propagationStopped(); ++it) {
        (*it)->invoke(event, EventPhase::BUBBLING_PHASE);
    }
    return !event.isDefaultPrevented();
}

bool EventDispatcher::dispatchAlong(Event& event, const std::vector<std::shared_ptr<EventDispatcher>>& path) {
    event.resetDispatchState();
    event.target = this;
    for (auto it = path.rbegin(); it != path.rend() && !event.propagationStopped(); ++it) {
        (*it)->invoke(event, EventPhase::CAPTURING_PHASE);
    }
    if (!event.propagationStopped()) invoke(event, EventPhase::AT_TARGET);
    if (event.bubbles) {
        for (auto it = path.begin(); it != path.end() && !event.propagationStopped(); ++it) {
            (*it)->invoke(event, EventPhase::BUBBLING_PHASE);
        }
    }
    return !event.isDefaultPrevented();
}

void EventDispatcher::propagationPath(std::vector<std::shared_ptr<EventDispatcher>>&) const {}

void EventDispatcher::listenersChanged(const std::string&, bool) {}

}  // namespace platform::events
