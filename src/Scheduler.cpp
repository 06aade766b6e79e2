/*
 * Starts timers on the engine's frame scheduler, records their handles and runs their callbacks
 * inside the client's error trap. All global forms end in add, which stores the handle in
 * handles_; unscheduleGlobal removes it there and in the engine, so isActive can answer from the
 * set alone. Timer objects wrap such a handle and cancel it through the scheduler while that still
 * exists. Node-bound timers bypass the set and run as actions of their node.
 */
#include "src/Scheduler.h"

#include <memory>

#include "engine/core/Action.h"
#include "src/Client.h"
#include "src/GameStay.h"
#include "src/Log.h"

namespace game {

// --- Timer

Timer::Timer(Scheduler& scheduler, TimerHandle handle)
    : scheduler_(&scheduler), alive_(scheduler.alive_), handle_(handle) {}

Timer::Timer(Timer&& other) noexcept
    : scheduler_(other.scheduler_), alive_(std::move(other.alive_)), handle_(other.handle_) {
    // The source is emptied so that its destructor cannot cancel the timer it has just handed
    // over.
    other.scheduler_ = nullptr;
    other.handle_ = 0;
}

Timer& Timer::operator=(Timer&& other) noexcept {
    if (this != &other) {
        // The timer held so far is cancelled first; overwriting its handle would leave it running
        // with no owner.
        reset();
        scheduler_ = other.scheduler_;
        alive_ = std::move(other.alive_);
        handle_ = other.handle_;
        other.scheduler_ = nullptr;
        other.handle_ = 0;
    }
    return *this;
}

void Timer::reset() {
    // An expired alive_ means the scheduler is gone and has cancelled its timers itself, so the
    // pointer must not be followed.
    if (handle_ != 0 && !alive_.expired()) scheduler_->unscheduleGlobal(handle_);
    scheduler_ = nullptr;
    alive_.reset();
    handle_ = 0;
}

bool Timer::active() const { return handle_ != 0 && !alive_.expired() && scheduler_->isActive(handle_); }

// --- Scheduler

Scheduler::Scheduler(Client& client) : client_(client), frames_(client.engine().scheduler()) {}

Timer Scheduler::after(double delay, Fn fn) { return Timer(*this, performWithDelayGlobal(std::move(fn), delay)); }

Timer Scheduler::every(double interval, Fn fn) {
    // The tick's elapsed time is dropped, because an owned repeating callback takes no argument.
    return Timer(*this, scheduleGlobal([fn = std::move(fn)](float) { fn(); }, interval));
}

Timer Scheduler::countdown(double interval, int count, CountFn fn, Fn onEnd) {
    return Timer(*this, scheduleGlobalWithTime(std::move(fn), interval, count, std::move(onEnd)));
}

Scheduler::~Scheduler() {
    // Goes to the engine directly, since unscheduleGlobal would erase from the set being walked.
    // The callbacks hold this scheduler's address, so none may stay behind in the engine.
    for (TimerHandle h : handles_) frames_.unschedule(h);
}

TimerHandle Scheduler::add(TickFn fn, double interval, bool once) {
    // The callback runs inside the error trap with its default for the crash screen.
    auto guardedFn = [this, fn = std::move(fn)](float dt) { client_.guarded([&] { fn(dt); }); };
    TimerHandle h =
        once ? frames_.scheduleOnce(std::move(guardedFn), interval) : frames_.schedule(std::move(guardedFn), interval);
    handles_.insert(h);
    return h;
}

TimerHandle Scheduler::scheduleGlobal(TickFn fn, double interval) { return add(std::move(fn), interval); }

TimerHandle Scheduler::scheduleUpdateGlobal(TickFn fn) { return add(std::move(fn), 0); }

void Scheduler::unscheduleGlobal(TimerHandle handle) {
    // Unknown and spent handles are ignored by both.
    handles_.erase(handle);
    frames_.unschedule(handle);
}

TimerHandle Scheduler::performWithDelayGlobal(Fn fn, double delay) {
    // The callback needs its own handle, which is known only once add returns. The shared cell
    // starts at 0 and is filled then, before the callback reads it.
    auto handle = std::make_shared<TimerHandle>(0);
    *handle = add(
        [this, handle, fn = std::move(fn)](float) {
            // Spent before the function runs, so that it may start new timers.
            unscheduleGlobal(*handle);
            fn();
        },
        delay, true);
    return *handle;
}

TimerHandle Scheduler::countdownHandle(CountFn fn, double interval, int count, Fn onEnd, bool stopAfterLeaving) {
    struct State {
        int count;
        TimerHandle handle = 0;
    };
    // The remaining count and the handle are shared between this function and the callback, so the
    // handle can be filled in after the callback is built.
    auto st = std::make_shared<State>(State{count});
    st->handle = add(
        [this, st, stopAfterLeaving, fn = std::move(fn), onEnd = std::move(onEnd)](float) {
            // The count drops before the call: a count of 3 passes 2, 1 and 0 to fn, one interval
            // apart, and onEnd follows the 0. A count of 0 still waits one interval and passes -1.
            st->count -= 1;
            if (stopAfterLeaving) {
                auto num = client_.stay().num();
                cclog("code%s", num ? std::to_string(*num) : std::string("nil"));
                // Only a value of 1 stops the countdown here, and then neither fn nor onEnd runs.
                // An absent value lets it go on.
                if (num && *num == 1) {
                    unscheduleGlobal(st->handle);
                    return;
                }
            }
            // An error in the function ends that call, not the count: the
            // countdown still ends on time and runs its end function.
            if (fn) client_.guarded([&] { fn(st->count); });
            if (st->count <= 0) {
                // Unscheduled before onEnd, so the countdown is already inactive if that function
                // fails or starts another one.
                unscheduleGlobal(st->handle);
                if (onEnd) onEnd();
            }
        },
        interval);
    return st->handle;
}

TimerHandle Scheduler::scheduleGlobalWithTime(CountFn fn, double interval, int count, Fn onEnd) {
    return countdownHandle(std::move(fn), interval, count, std::move(onEnd), false);
}

TimerHandle Scheduler::schedulePreGlobalWithTime(CountFn fn, double interval, int count, Fn onEnd) {
    return countdownHandle(std::move(fn), interval, count, std::move(onEnd), true);
}

Scheduler::Fn Scheduler::nodeGuard(Fn fn) {
    // A node callback that fails must not unwind through the frame loop; it
    // is logged and reported like any other error.
    return [this, fn = std::move(fn)] { client_.guarded(fn); };
}

void Scheduler::scheduleNode(const engine::NodePtr& node, Fn fn, double interval) {
    if (!node) return;
    // The delay comes first in the sequence, so the first call happens after one full interval,
    // not at once.
    node->runAction(engine::repeatForever(
        engine::sequence(engine::delayTime(static_cast<float>(interval)), engine::callFunc(nodeGuard(std::move(fn))))));
}

void Scheduler::scheduleNodeOnce(const engine::NodePtr& node, Fn fn, double delay) {
    if (!node) return;
    node->runAction(
        engine::sequence(engine::delayTime(static_cast<float>(delay)), engine::callFunc(nodeGuard(std::move(fn)))));
}

}  // namespace game
