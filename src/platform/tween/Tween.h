#pragma once

#include <string>
#include <vector>

#include "platform/tween/TweenSpec.h"

namespace platform::tween {

// One running tween. Made and driven by Tweener; handles are for looking at it.
class Tween {
public:
    Tween(TweenSpec spec, double nowMs);

    const void* target() const { return spec_.target; }
    bool isActive() const { return active_; }
    bool isPaused() const { return paused_; }
    bool drives(const std::string& name) const;
    std::size_t propertyCount() const { return spec_.properties.size(); }

    // Moves to nowMs; returns true when the tween has just run to its end
    // (its values are then final and its update handler has run).
    bool advance(double nowMs);
    // Takes the named properties away (all when names is empty), writing their
    // end values first when complete is set. True when none are left.
    bool release(const std::vector<std::string>& names, bool complete);
    void pause(double nowMs);
    void resume(double nowMs);
    // Ends the tween with no more writes or handlers.
    void deactivate() { active_ = false; }
    void complete();

private:
    void begin();
    void write(double fraction);

    TweenSpec spec_;
    std::vector<double> from_;
    double startMs_ = 0;
    double pausedAtMs_ = 0;
    int repeatsLeft_ = 0;
    bool began_ = false;
    bool reversed_ = false;
    bool paused_ = false;
    bool active_ = true;
};

}  // namespace platform::tween
