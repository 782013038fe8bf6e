#include "platform/events/EventDispatcher.h"

#include <algorithm>

namespace platform::events {

namespace {

bool runsInPhase(bool useCapture, EventPhase phase) {
    if (phase == EventPhase::CAPTURING_PHASE) return useCapture;
    return !useCapture;
}

}  // namespace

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
    if (!wasListening) listenersChanged(type, true);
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
    propagationPath(path);
    return dispatchAlong(event, path);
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
