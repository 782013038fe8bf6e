/*
 * Keeps the running tweens in one process-wide list and drives them from a replaceable clock.
 * Tweener::tween adds to the list, update advances each entry and completes those that reach their
 * end, and stopping or overwriting only marks tweens inactive. Inactive entries are erased later
 * by compact, which waits until no update pass is running.
 */
#include "platform/tween/Tweener.h"

#include <algorithm>

#include "platform/system/FrameClock.h"

namespace platform::tween {

namespace {

struct State {
    std::vector<std::shared_ptr<Tween>> tweens;
    std::function<double()> clock;
    int updating = 0;
};

// Never destroyed: class-wide objects (an engine's post-process passes, sound
// channels) stop their tweens as they are released at exit, after the
// function-local statics made since them are gone.
State& state() {
    static auto* s = new State();
    return *s;
}

void compact() {
    State& s = state();
    // Erasing during a pass would shift entries under update's index and skip some; update calls
    // this again once its count is back down.
    if (s.updating > 0) return;
    std::erase_if(s.tweens, [](const std::shared_ptr<Tween>& t) { return !t->isActive(); });
}

// Handlers may start and stop tweens; walking a copy keeps that safe.
std::vector<std::shared_ptr<Tween>> tweensOf(const void* target) {
    std::vector<std::shared_ptr<Tween>> out;
    for (const auto& t : state().tweens)
        if (t->isActive() && t->target() == target) out.push_back(t);
    return out;
}

void overwrite(const Tween& incoming, const TweenSpec& spec) {
    std::vector<std::string> names;
    for (const auto& p : spec.properties) names.push_back(p.name);
    // An empty list means every property to release, so a spec without properties would otherwise
    // end all the target's other tweens.
    if (names.empty()) return;
    for (const auto& t : tweensOf(spec.target)) {
        if (t.get() == &incoming) continue;
        if (t->release(names, false)) t->deactivate();
    }
}

}  // namespace

std::shared_ptr<Tween> Tweener::tween(TweenSpec spec) {
    bool replace = spec.overwrite;
    double t0 = now();
    // The spec is copied, not moved, because overwrite and the length test below still read it.
    auto t = std::make_shared<Tween>(spec, t0);
    if (replace) overwrite(*t, spec);
    if (spec.duration <= 0 && spec.delay <= 0) {
        t->advance(t0);
        t->complete();
        return t;
    }
    state().tweens.push_back(t);
    return t;
}

void Tweener::stop(const void* target, const std::vector<std::string>& names, bool complete, bool sendEvent) {
    for (const auto& t : tweensOf(target)) {
        // A tween that still has other properties keeps running with those.
        if (!t->release(names, complete)) continue;
        if (complete && sendEvent) t->complete();
        else t->deactivate();
    }
    compact();
}

void Tweener::pause(const void* target) {
    double t0 = now();
    for (const auto& t : tweensOf(target)) t->pause(t0);
}

void Tweener::resume(const void* target) {
    double t0 = now();
    for (const auto& t : tweensOf(target)) t->resume(t0);
}

void Tweener::unload(const void* target) {
    for (const auto& t : tweensOf(target)) t->deactivate();
    compact();
}

bool Tweener::isTweening(const void* target) { return !tweensOf(target).empty(); }

void Tweener::update() {
    State& s = state();
    double t0 = now();
    ++s.updating;
    // Tweens started by handlers during this pass join from the next one.
    std::size_t n = s.tweens.size();
    // The size is tested again because a handler may call reset, which empties the list in
    // mid-pass.
    for (std::size_t i = 0; i < n && i < s.tweens.size(); ++i) {
        // Holding a reference keeps the tween alive if its own handler drops it from the list or
        // makes the list reallocate.
        std::shared_ptr<Tween> t = s.tweens[i];
        if (t->advance(t0)) t->complete();
    }
    --s.updating;
    compact();
}

void Tweener::setClock(std::function<double()> clock) { state().clock = std::move(clock); }

double Tweener::now() {
    const State& s = state();
    return s.clock ? s.clock() : system::FrameClock::milliseconds();
}

void Tweener::reset() {
    State& s = state();
    // Handles held elsewhere outlive the list, so they are marked inactive before it is cleared.
    for (const auto& t : s.tweens) t->deactivate();
    s.tweens.clear();
}

std::size_t Tweener::activeCount() {
    const auto& tw = state().tweens;
    // Ended tweens can stay in the list until compact runs, so its size would count too many.
    return static_cast<std::size_t>(std::count_if(tw.begin(), tw.end(), [](const auto& t) { return t->isActive(); }));
}

}  // namespace platform::tween
