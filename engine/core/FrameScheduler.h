#pragma once
// Global timers of the frame loop, each with a whole-number handle. Due
// timers fire in creation order; a timer created during frame N first counts
// time in frame N+1, so interval 0 means "every frame from the next one".
// Adding and cancelling timers, the running one included, is safe inside a tick.

#include <cstdint>
#include <functional>
#include <map>

namespace engine {

using TimerHandle = int;

class FrameScheduler {
public:
    // fn receives the seconds since it last fired (or since it was created).
    using Callback = std::function<void(float dt)>;

    // Repeats every `interval` seconds (0 = every frame) until cancelled.
    TimerHandle schedule(Callback fn, double interval, bool paused = false);
    // Fires once, `delay` seconds from now (0 = on the next frame), and is gone.
    TimerHandle scheduleOnce(Callback fn, double delay);
    // Unknown or already cancelled handles are ignored.
    void unschedule(TimerHandle handle);
    void unscheduleAll();
    bool isScheduled(TimerHandle handle) const;
    void setPaused(TimerHandle handle, bool paused);
    std::size_t size() const;
    // Seconds until the next timer is due (0 for a per-frame timer), or a
    // negative value when none runs: lets an idle loop sleep exactly that long.
    double nextDueIn() const;
    // Whether a one-shot timer fires on the next frame whenever it comes: the
    // loop need not wait a frame interval for it.
    bool onceDueNextFrame() const;

    // Starts a new frame: whatever is created from now on waits for the next one.
    // The engine calls it first thing in a frame; update() calls it when nobody did.
    void beginFrame();
    // Advances all timers by dt seconds.
    void update(double dt);
    std::uint64_t frame() const { return frame_; }

private:
    struct Timer {
        Callback fn;
        double interval = 0;
        double elapsed = 0;
        std::uint64_t createdFrame = 0;
        bool paused = false;
        bool cancelled = false;
        bool once = false;
    };

    std::map<TimerHandle, Timer> timers_;  // handles grow, so the map keeps creation order
    TimerHandle next_ = 1;
    std::uint64_t frame_ = 0;
    bool updating_ = false;
    bool frameBegun_ = false;
};

}  // namespace engine
