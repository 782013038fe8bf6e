#pragma once

#include <memory>
#include <string>

#include "runtime/Object.h"

namespace platform::events {

class EventDispatcher;

enum class EventPhase { NONE = 0, CAPTURING_PHASE = 1, AT_TARGET = 2, BUBBLING_PHASE = 3 };

// Base of every event. target and currentTarget are set by dispatchEvent and
// stay valid only while the event is being dispatched. A runtime object, so
// handlers called by name can be given one.
class Event : public rt::Object {
public:
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* ADDED = "added";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* FULLSCREEN = "fullScreen";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";
    static constexpr const char* RENDER = "render";

    std::string type;
    bool bubbles = false;
    bool cancelable = false;
    EventDispatcher* target = nullptr;
    EventDispatcher* currentTarget = nullptr;
    EventPhase eventPhase = EventPhase::NONE;

    explicit Event(std::string type_, bool bubbles_ = false, bool cancelable_ = false);
    ~Event() override = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    // A copy that outlives the dispatch, for code that keeps events around.
    virtual std::shared_ptr<Event> clone() const;

    void stopPropagation() { stopped_ = true; }
    void stopImmediatePropagation() { stopped_ = stoppedImmediate_ = true; }
    void preventDefault();
    bool isDefaultPrevented() const { return defaultPrevented_; }

    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedImmediate_; }
    // Clears the per-dispatch flags so one event object can be sent again.
    void resetDispatchState();

private:
    bool stopped_ = false;
    bool stoppedImmediate_ = false;
    bool defaultPrevented_ = false;
};

}  // namespace platform::events
