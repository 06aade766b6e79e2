/*
 * Drives a FrameScheduler by hand and checks when its callbacks run, in what order, and what they
 * may do to the scheduler while it is running them. Time moves only through update(), so the
 * results don't depend on the wall clock. Callbacks write to locals captured by reference, which
 * the tests read once the frames have run. The last two tests cover the queries that tell a main
 * loop how soon it is needed again.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FrameScheduler.h"

using namespace engine;

namespace {

void frames(FrameScheduler& s, int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) s.update(dt);
}

TEST(FrameScheduler, FiresDueTimersInCreationOrder) {
    FrameScheduler s;
    std::string order;
    s.schedule([&](float) { order += 'a'; }, 0.5);
    s.schedule([&](float) { order += 'b'; }, 0);
    s.schedule([&](float) { order += 'c'; }, 0.5);
    frames(s, 30);
    // b fires every frame; on frame 30 a, b and c fire in creation order.
    EXPECT_EQ(order.substr(order.size() - 3), "abc");
    EXPECT_EQ(std::count(order.begin(), order.end(), 'b'), 30);
}

TEST(FrameScheduler, TimerCreatedDuringTickWaitsForNextFrame) {
    FrameScheduler s;
    int inner = 0;
    s.schedule(
        [&](float) {
            // The size check holds only on the first tick; without it every tick would add another
            // timer and the counts below would grow.
            if (s.size() == 1) s.schedule([&](float) { ++inner; }, 0);
        },
        0);
    s.update(0.016);
    EXPECT_EQ(inner, 0);
    s.update(0.016);
    EXPECT_EQ(inner, 1);
}

TEST(FrameScheduler, CancelInsideTickIncludingTheRunningOne) {
    FrameScheduler s;
    std::vector<int> fired;
    TimerHandle second = 0;
    TimerHandle first = s.schedule(
        [&](float) {
            fired.push_back(1);
            // The handle is captured by reference and read at tick time, so it may be assigned
            // after this callback is created. On the second frame it names a timer already gone,
            // which must be harmless.
            s.unschedule(second);  // a later timer cancelled before its turn
        },
        0);
    second = s.schedule([&](float) { fired.push_back(2); }, 0);
    TimerHandle self = 0;
    self = s.schedule(
        [&](float) {
            fired.push_back(3);
            s.unschedule(self);  // cancels itself while running
            s.unschedule(999);   // unknown handles are ignored
        },
        0);
    s.update(0.016);
    s.update(0.016);
    // Frame one runs 1, skips the cancelled 2 and runs 3; frame two has only 1 left.
    EXPECT_EQ(fired, (std::vector<int>{1, 3, 1}));
    EXPECT_TRUE(s.isScheduled(first));
    EXPECT_FALSE(s.isScheduled(second));
    EXPECT_FALSE(s.isScheduled(self));
    EXPECT_EQ(s.size(), 1u);
}

TEST(FrameScheduler, CallbacksThatAdvanceTheClockOrThrowLeaveLaterFramesWorking) {
    FrameScheduler s;
    int ticks = 0;
    bool thrown = false;
    s.schedule(
        [&](float) {
            ++ticks;
            // If the nested update ran timers, this callback would call itself without end; ticks
            // staying at 1 shows that it doesn't.
            s.update(1.0);  // fires nothing inside the running pass
        },
        0);
    TimerHandle failing = s.schedule(
        [&](float) {
            if (!std::exchange(thrown, true)) throw std::runtime_error("callback failed");
        },
        0);
    EXPECT_THROW(s.update(0.016), std::runtime_error);
    EXPECT_EQ(ticks, 1);
    s.unschedule(failing);
    EXPECT_FALSE(s.isScheduled(failing));
    // Were the scheduler still marked as running after the exception, this update would fire
    // nothing and ticks would stay at 1.
    s.update(0.016);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(s.size(), 1u);
}

TEST(FrameScheduler, HandlesAreDistinctWholeNumbersAndIntervalsKeepTheirBeat) {
    FrameScheduler s;
    int count = 0;
    TimerHandle h = s.schedule([&](float) { ++count; }, 1.0);
    EXPECT_GT(h, 0);
    EXPECT_NE(s.schedule([](float) {}, 1.0), h);
    // Lateness must not add up: if each firing slipped one frame and restarted the interval from
    // there, 600 frames would give 600 / 61, or 9 firings, not 10.
    frames(s, 600);  // 10 s of 1/60 frames
    EXPECT_EQ(count, 10);
    s.update(5.0);  // a stall fires once, not five times
    EXPECT_EQ(count, 11);
}

TEST(FrameScheduler, NextDueInTellsAnIdleLoopHowLongItMaySleep) {
    FrameScheduler s;
    EXPECT_LT(s.nextDueIn(), 0) << "no timer: nothing to wake for";
    TimerHandle slow = s.schedule([](float) {}, 1.0);
    s.schedule([](float) {}, 0.5, /*paused=*/true);
    frames(s, 15);  // 0.25 s
    // 1.0 - 0.25 leaves 0.75; the paused timer would have given 0.25 had it counted.
    EXPECT_NEAR(s.nextDueIn(), 0.75, 1e-6);
    s.schedule([](float) {}, 0);
    EXPECT_EQ(s.nextDueIn(), 0) << "a per-frame timer keeps the loop at frame rate";
    s.unscheduleAll();
    EXPECT_LT(s.nextDueIn(), 0);
    EXPECT_FALSE(s.isScheduled(slow));
}

TEST(FrameScheduler, AOneShotFiresOnceAndTellsTheLoopTheNextFrameHasWork) {
    FrameScheduler s;
    s.schedule([](float) {}, 0);
    EXPECT_FALSE(s.onceDueNextFrame()) << "a per-frame timer is no reason to hurry";
    std::vector<std::string> fired;
    TimerHandle later = s.scheduleOnce([&](float) { fired.push_back("later"); }, 0.5);
    EXPECT_FALSE(s.onceDueNextFrame());
    TimerHandle next = s.scheduleOnce(
        [&](float) {
            fired.push_back("next");
            EXPECT_FALSE(s.isScheduled(next)) << "spent before its callback";
            s.scheduleOnce([&](float) { fired.push_back("chained"); }, 0);
        },
        0);
    EXPECT_TRUE(s.onceDueNextFrame());
    frames(s, 1);
    EXPECT_EQ(fired, (std::vector<std::string>{"next"}));
    EXPECT_TRUE(s.onceDueNextFrame()) << "the chained one runs on the frame after";
    frames(s, 1);
    EXPECT_EQ(fired, (std::vector<std::string>{"next", "chained"}));
    EXPECT_FALSE(s.onceDueNextFrame());
    // One more second passes the 0.5 s mark and leaves time for a second firing, so a single
    // "later" shows it doesn't repeat.
    frames(s, 60);
    EXPECT_EQ(fired, (std::vector<std::string>{"next", "chained", "later"}));
    EXPECT_FALSE(s.isScheduled(later));
}

}  // namespace
