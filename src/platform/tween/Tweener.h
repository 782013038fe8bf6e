#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenSpec.h"

namespace platform::tween {

// The tweening facility: every running tween, advanced to the frame clock's
// time by update(). Progress depends on elapsed time only, so calling
// update() twice in one frame does not speed anything up. Main thread only.
class Tweener {
public:
    // Starts a tween. With overwrite set, running tweens of the same target lose
    // the properties this one drives, and one left with none ends without its
    // completion handler. A tween of no length and no delay finishes here and
    // now: end values written, update then completion handler run.
    static std::shared_ptr<Tween> tween(TweenSpec spec);

    // Stops the target's tweens of the named properties (all when names is
    // empty). With complete set the end values are written, and a tween that
    // loses all its properties runs its completion handler if sendEvent is set.
    static void stop(const void* target, const std::vector<std::string>& names = {}, bool complete = false,
                     bool sendEvent = true);
    static void pause(const void* target);
    static void resume(const void* target);
    // Forgets the target altogether, completing nothing.
    static void unload(const void* target);
    static bool isTweening(const void* target);

    // Advances every tween to the current time of the clock.
    static void update();

    // The clock in ms; the frame clock unless a test sets its own. Null restores it.
    static void setClock(std::function<double()> clock);
    static double now();
    // Drops every tween without handlers (tests, shutdown).
    static void reset();
    static std::size_t activeCount();
};

}  // namespace platform::tween
