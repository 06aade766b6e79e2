#include "engine/core/FrameScheduler.h"

#include <vector>

namespace engine {

namespace {
// Frame steps are sums of float seconds; tolerate their rounding.
constexpr double kEpsilon = 1e-7;
}  // namespace

TimerHandle FrameScheduler::schedule(Callback fn, double interval, bool paused) {
    TimerHandle h = next_++;
    Timer t;
    t.fn = std::move(fn);
    t.interval = interval > 0 ? interval : 0;
    t.createdFrame = frame_;
    t.paused = paused;
    timers_.emplace(h, std::move(t));
    return h;
}

TimerHandle FrameScheduler::scheduleOnce(Callback fn, double delay) {
    TimerHandle h = schedule(std::move(fn), delay);
    timers_[h].once = true;
    return h;
}

void FrameScheduler::unschedule(TimerHandle handle) {
    auto it = timers_.find(handle);
    if (it == timers_.end()) return;
    if (updating_)
        it->second.cancelled = true;  // erased after the pass
    else
        timers_.erase(it);
}

void FrameScheduler::unscheduleAll() {
    if (updating_) {
        for (auto& [h, t] : timers_) t.cancelled = true;
    } else {
        timers_.clear();
    }
}

bool FrameScheduler::isScheduled(TimerHandle handle) const {
    auto it = timers_.find(handle);
    return it != timers_.end() && !it->second.cancelled;
}

void FrameScheduler::setPaused(TimerHandle handle, bool paused) {
    auto it = timers_.find(handle);
    if (it != timers_.end()) it->second.paused = paused;
}

std::size_t FrameScheduler::size() const {
    std::size_t n = 0;
    for (const auto& [h, t] : timers_) n += t.cancelled ? 0 : 1;
    return n;
}

void FrameScheduler::beginFrame() {
    ++frame_;
    frameBegun_ = true;
}

double FrameScheduler::nextDueIn() const {
    double next = -1;
    for (const auto& [h, t] : timers_) {
        if (t.cancelled || t.paused) continue;
        double due = t.interval - t.elapsed;
        if (due < 0) due = 0;
        if (next < 0 || due < next) next = due;
    }
    return next;
}

bool FrameScheduler::onceDueNextFrame() const {
    for (const auto& [h, t] : timers_)
        if (t.once && !t.cancelled && !t.paused && t.elapsed + kEpsilon >= t.interval) return true;
    return false;
}

void FrameScheduler::update(double dt) {
    if (updating_) return;  // a callback advancing the clock again would fire timers inside themselves
    if (!frameBegun_) ++frame_;
    frameBegun_ = false;
    {
        // Ends the pass however it ends, an exception from a callback included.
        struct Pass {
            bool& updating;
            ~Pass() { updating = false; }
        } pass{updating_};
        updating_ = true;
        // Timers created during this pass carry the current frame number and are skipped.
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            Timer& t = it->second;
            if (t.cancelled || t.paused || t.createdFrame >= frame_) continue;
            t.elapsed += dt;
            if (t.elapsed + kEpsilon < t.interval) continue;
            float since = static_cast<float>(t.elapsed);
            // Keep the remainder so that a 1-second timer stays on its beat;
            // a long stall fires once, not once per missed interval.
            t.elapsed = t.interval > 0 ? t.elapsed - t.interval : 0;
            if (t.elapsed >= t.interval) t.elapsed = 0;
            if (t.once) t.cancelled = true;  // before the callback, which may look
            // The callback may add timers (map insertions keep iterators valid) or cancel any: a
            // cancelled one stays in the map until the pass ends, so the callback is not copied.
            t.fn(since);
        }
    }
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->second.cancelled)
            it = timers_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
