#pragma once
// Time sources. Timers and actions advance on `now()` (monotonic); the wall
// clock is what the client reads as the device time.

#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds since an arbitrary start.
    virtual double now() const = 0;
    // Seconds since the epoch, with the fraction of a second.
    virtual double wallTime() const = 0;
};

class RealClock final : public Clock {
public:
    double now() const override;
    double wallTime() const override;
};

// A clock that moves only when told: tests set the device time and advance
// both clocks together, so a 10-second wait takes no real time and is exact.
class ManualClock final : public Clock {
public:
    static constexpr double kWallStart = 1767225600.0;  // 2026-01-01T00:00:00Z
    explicit ManualClock(double wallStart = kWallStart) : wall_(wallStart) {}
    double now() const override { return now_; }
    double wallTime() const override { return wall_; }
    void advance(double seconds) {
        now_ += seconds;
        wall_ += seconds;
    }
    void setWallTime(double t) { wall_ = t; }

private:
    double now_ = 0;
    double wall_;
};

}  // namespace engine
