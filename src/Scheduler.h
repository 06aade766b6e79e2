#pragma once
// Every timer the client uses, on top of the engine's frame scheduler and its
// actions. Global timers run their callbacks inside the error trap, so an
// error ends one call and the timer goes on; node-bound timers live and pause
// with their node.
//
// Owners hold their timers as `Timer` objects (after / every / countdown):
// a Timer cancels its timer when it is destroyed, reset or assigned, so no
// owner keeps a handle and a cancel by hand. The handle-returning forms stay
// for the few global timers that must outlive whoever started them; those are
// cancelled by handle, where they are started.

#include <functional>
#include <memory>
#include <set>

#include "engine/core/FrameScheduler.h"
#include "engine/core/Node.h"

namespace game {

class Client;
class Scheduler;
using engine::TimerHandle;

// One global timer, owned. Move-only; cancels the timer when destroyed, reset
// or overwritten. Safe to outlive the scheduler (it then does nothing).
class [[nodiscard]] Timer {
public:
    Timer() = default;
    ~Timer() { reset(); }
    Timer(Timer&& other) noexcept;
    Timer& operator=(Timer&& other) noexcept;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Cancels the timer (nothing when it is spent or empty).
    void reset();
    // Whether the timer is still scheduled (a one-shot that fired, a finished
    // countdown or a cancelled timer is not).
    bool active() const;
    // The whole-number handle, for code that keeps one as a sentinel; 0 when empty.
    TimerHandle handle() const { return handle_; }
    explicit operator bool() const { return active(); }

private:
    friend class Scheduler;
    Timer(Scheduler& scheduler, TimerHandle handle);

    Scheduler* scheduler_ = nullptr;
    std::weak_ptr<void> alive_;  // expires with the scheduler
    TimerHandle handle_ = 0;
};

class Scheduler {
public:
    using Fn = std::function<void()>;
    using TickFn = std::function<void(float dt)>;
    using CountFn = std::function<void(int count)>;

    explicit Scheduler(Client& client);
    // Cancels every global timer this client started.
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- owned timers
    // Once, `delay` seconds from now (0 = next frame).
    Timer after(double delay, Fn fn);
    // Every `interval` seconds (0 = every frame) until the Timer goes.
    Timer every(double interval, Fn fn);
    // The countdown of scheduleGlobalWithTime, owned.
    Timer countdown(double interval, int count, CountFn fn, Fn onEnd = {});
    // Takes ownership of a timer started by handle.
    Timer adopt(TimerHandle handle) { return Timer(*this, handle); }

    // --- global timers by handle
    TimerHandle scheduleGlobal(TickFn fn, double interval);
    TimerHandle scheduleUpdateGlobal(TickFn fn);
    void unscheduleGlobal(TimerHandle handle);
    TimerHandle performWithDelayGlobal(Fn fn, double delay);
    TimerHandle scheduleGlobalWithTime(CountFn fn, double interval, int count, Fn onEnd = {});
    // Like scheduleGlobalWithTime, but stops silently once the player has left the game.
    TimerHandle schedulePreGlobalWithTime(CountFn fn, double interval, int count, Fn onEnd = {});

    // --- node-bound timers: actions of the node, no handle
    void scheduleNode(const engine::NodePtr& node, Fn fn, double interval);
    void scheduleNodeOnce(const engine::NodePtr& node, Fn fn, double delay);

    // Whether a global timer started here is still scheduled.
    bool isActive(TimerHandle handle) const { return handles_.count(handle) > 0; }
    // Live global timers started through this service.
    std::size_t activeCount() const { return handles_.size(); }

private:
    friend class Timer;
    TimerHandle add(TickFn fn, double interval, bool once = false);
    TimerHandle countdownHandle(CountFn fn, double interval, int count, Fn onEnd, bool stopAfterLeaving);
    Fn nodeGuard(Fn fn);

    Client& client_;
    engine::FrameScheduler& frames_;
    std::set<TimerHandle> handles_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace game
