/*
 * Moves a set of properties from their start values to their end values as the clock advances. The
 * constructor tidies the spec, begin reads the start values once the delay is over, and advance
 * turns the time into a fraction that write eases and hands to the setters. Progress is worked out
 * afresh from startMs_ on each call, so repeats and pauses work by shifting startMs_. When advance
 * returns true, the caller is expected to call complete.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace platform::tween {

Tween::Tween(TweenSpec spec, double nowMs) : spec_(std::move(spec)), startMs_(nowMs), repeatsLeft_(spec_.repeat) {
    if (!spec_.ease) spec_.ease = Easing::linear;
    if (!std::isfinite(spec_.duration)) spec_.duration = 0;
    if (!std::isfinite(spec_.delay) || spec_.delay < 0) spec_.delay = 0;
    // Repeating a tween with no length would never end.
    if (spec_.duration <= 0) repeatsLeft_ = 0;
    // Start values are read when the tween begins, so a delayed tween starts from
    // wherever its properties are by then.
    if (spec_.delay <= 0) begin();
}

bool Tween::drives(const std::string& name) const {
    return std::any_of(spec_.properties.begin(), spec_.properties.end(),
                       [&](const TweenProperty& p) { return p.name == name; });
}

void Tween::begin() {
    began_ = true;
    from_.clear();
    // Pushes 0 when there is no getter, so that from_ keeps the same indices as the properties.
    for (const auto& p : spec_.properties) from_.push_back(p.get ? p.get() : 0.0);
}

void Tween::write(double fraction) {
    // A reversed run follows the same curve backwards: fraction 0.25 is eased as 0.75.
    double k = reversed_ ? 1 - fraction : fraction;
    double eased = fraction >= 1 ? (reversed_ ? 0.0 : 1.0) : spec_.ease(k);
    for (std::size_t i = 0; i < spec_.properties.size(); ++i) {
        const auto& p = spec_.properties[i];
        if (!p.set) continue;
        // The end is written exactly, not as start + (end - start) * 1.
        if (eased == 1.0) p.set(p.to);
        else if (eased == 0.0) p.set(from_[i]);
        else p.set(from_[i] + (p.to - from_[i]) * eased);
    }
    if (spec_.onUpdate) spec_.onUpdate();
}

bool Tween::advance(double nowMs) {
    if (!active_ || paused_) return false;
    // startMs_ leaves out the delay, and repeats move it by the length alone, so the delay is
    // waited for only once.
    double run = nowMs - startMs_ - spec_.delay * 1000.0;
    if (run < 0) return false;
    if (!began_) begin();
    double length = spec_.duration * 1000.0;
    if (length <= 0) {
        write(1);
        return true;
    }
    // Uses up whole runs and carries the rest over: with length 1000, run 2300 and 5 repeats left,
    // 300 ms and 3 repeats remain. A count of -1 is not decremented and so never reaches 0.
    while (run >= length && repeatsLeft_ != 0) {
        run -= length;
        startMs_ += length;
        if (repeatsLeft_ > 0) --repeatsLeft_;
        if (spec_.reflect) reversed_ = !reversed_;
    }
    double fraction = std::min(1.0, run / length);
    write(fraction);
    return fraction >= 1;
}

bool Tween::release(const std::vector<std::string>& names, bool complete) {
    auto hit = [&](const TweenProperty& p) {
        return names.empty() || std::find(names.begin(), names.end(), p.name) != names.end();
    };
    std::vector<TweenProperty> kept;
    std::vector<double> keptFrom;
    for (std::size_t i = 0; i < spec_.properties.size(); ++i) {
        auto& p = spec_.properties[i];
        if (!hit(p)) {
            kept.push_back(std::move(p));
            // Before begin, from_ is empty and there is no start value to keep.
            if (i < from_.size()) keptFrom.push_back(from_[i]);
            continue;
        }
        if (complete && p.set) p.set(p.to);
    }
    spec_.properties = std::move(kept);
    if (began_) from_ = std::move(keptFrom);
    return spec_.properties.empty();
}

void Tween::pause(double nowMs) {
    // A second pause must not move pausedAtMs_, or the time already spent paused would count as
    // progress.
    if (paused_) return;
    paused_ = true;
    pausedAtMs_ = nowMs;
}

void Tween::resume(double nowMs) {
    if (!paused_) return;
    paused_ = false;
    // Paused at 400 and resumed at 900, the start moves 500 later, so the elapsed time is
    // unchanged.
    startMs_ += nowMs - pausedAtMs_;
}

void Tween::complete() {
    // Cleared before the handler runs, so the handler already sees this tween as ended.
    active_ = false;
    // A copy: the handler may end or restart tweens, which may replace this one's spec.
    const auto onComplete = spec_.onComplete;
    if (onComplete) onComplete();
}

}  // namespace platform::tween
