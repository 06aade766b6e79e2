#pragma once
// Every timer the client uses, on top of the engine's frame scheduler and its
// actions. Global timers run their callbacks inside the error trap, so an
// error ends one call and the timer goes on; node-bound timers live and pause
// with their node.

#include <functional>
#include <set>

#include "engine/core/FrameScheduler.h"
#include "engine/core/Node.h"

namespace game {

class Client;
using engine::TimerHandle;

class Scheduler {
public:
    using Fn = std::function<void()>;
    using TickFn = std::function<void(float dt)>;
    using CountFn = std::function<void(int count)>;

    explicit Scheduler(Client& client);
    // Cancels every global timer this client started.
    ~Scheduler();

    TimerHandle scheduleGlobal(TickFn fn, double interval);
    TimerHandle scheduleUpdateGlobal(TickFn fn);
    void unscheduleGlobal(TimerHandle handle);
    TimerHandle performWithDelayGlobal(Fn fn, double delay);
    TimerHandle scheduleGlobalWithTime(CountFn fn, double interval, int count, Fn onEnd = {});
    // Like scheduleGlobalWithTime, but stops silently once the player has left the game.
    TimerHandle schedulePreGlobalWithTime(CountFn fn, double interval, int count, Fn onEnd = {});
    void scheduleNode(const engine::NodePtr& node, Fn fn, double interval);
    void scheduleNodeOnce(const engine::NodePtr& node, Fn fn, double delay);

    // Live global timers started through this service.
    std::size_t activeCount() const { return handles_.size(); }

private:
    TimerHandle add(TickFn fn, double interval);
    TimerHandle countdown(CountFn fn, double interval, int count, Fn onEnd, bool stopAfterLeaving);
    Fn nodeGuard(Fn fn);

    Client& client_;
    engine::FrameScheduler& frames_;
    std::set<TimerHandle> handles_;
};

}  // namespace game
