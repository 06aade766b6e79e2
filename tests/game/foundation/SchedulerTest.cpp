/*
 * Timers are checked against the client's own clock: the fixture builds the client unstarted,
 * starts it in SetUp, and the tests register callbacks through sched(), move time with advance()
 * or frame() and compare what was recorded. No real time is waited for, so the number of calls and
 * the moment of each can be stated. Together the tests cover countdowns, one-shots, node timers,
 * throwing callbacks, leaving the game and a client restart.
 */
#include <gtest/gtest.h>

#include "engine/core/Action.h"
#include "src/ErrorTrap.h"
#include "src/Scheduler.h"
#include "src/ScriptError.h"
#include "tests/support/TestClient.h"

using testing_support::TestClient;
using testing_support::TestClientOptions;

namespace {

struct SchedulerTest : ::testing::Test {
    TestClient tc{TestClientOptions{.start = false}};
    void SetUp() override { tc.startClient(); }
    game::Scheduler& sched() { return tc.client().scheduler(); }
    double now() { return tc.clock().now(); }
};

TEST_F(SchedulerTest, CountdownCallsWithRemainingCountThenEnds) {
    struct Call {
        int count;
        double at;
    };
    std::vector<Call> calls;
    double endedAt = -1;
    double t0 = now();
    sched().scheduleGlobalWithTime(
        [&](int n) {
            calls.push_back({n, now() - t0});
        },
        0.5, 3, [&] { endedAt = now() - t0; });
    tc.advance(3);
    ASSERT_EQ(calls.size(), 3u);
    const int expected[] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].count, expected[i]);
        // With count 3 and interval 0.5 the calls are due at 0.5, 1.0 and 1.5 s. A timer fires on
        // a frame, so each may come up to one sixtieth of a second away from its due time.
        EXPECT_NEAR(calls[i].at, 0.5 * (i + 1), 1.0 / 60 + 1e-6);
    }
    EXPECT_DOUBLE_EQ(endedAt, calls[2].at) << "the end function runs right after the call with 0";
}

TEST_F(SchedulerTest, CountdownFromZeroCallsOnceWithMinusOne) {
    std::vector<int> calls;
    bool ended = false;
    sched().scheduleGlobalWithTime([&](int n) { calls.push_back(n); }, 0.1, 0, [&] { ended = true; });
    tc.advance(1);
    // The count is lowered before the call, so 0 gives 0 - 1 = -1. A countdown function must
    // accept that value, and the end function still runs.
    EXPECT_EQ(calls, std::vector<int>{-1});
    EXPECT_TRUE(ended);
}

TEST_F(SchedulerTest, OneShotWithDelayZeroRunsOnTheNextFrameAndCanBeCancelled) {
    int runs = 0;
    sched().performWithDelayGlobal([&] { ++runs; }, 0);
    EXPECT_EQ(runs, 0) << "not during the call that created it";
    auto h = sched().performWithDelayGlobal([&] { runs += 100; }, 0.5);
    tc.frame();
    EXPECT_EQ(runs, 1);
    sched().unscheduleGlobal(h);
    sched().unscheduleGlobal(987654);  // unknown handles are ignored
    tc.advance(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, OneShotMayStartNewTimersFromItsCallback) {
    int inner = 0;
    // The inner timer is due at once but is created during a frame's timer run, so it waits for
    // the next frame. A callback that re-arms itself with delay 0 thus cannot keep one frame busy
    // forever.
    sched().performWithDelayGlobal([&] { sched().performWithDelayGlobal([&] { ++inner; }, 0); }, 0);
    tc.frame();
    EXPECT_EQ(inner, 0);
    tc.frame();
    EXPECT_EQ(inner, 1);
}

TEST_F(SchedulerTest, ThrowingCallbackIsTrappedAndTheTimerKeepsFiring) {
    int calls = 0;
    sched().scheduleGlobal(
        [&](float) {
            ++calls;
            throw game::ScriptError("tick failed");
        },
        0.25);
    // Calls are due at 0.25, 0.5, 0.75 and 1.0 s; the extra 0.01 s keeps the fourth from being
    // lost to rounding.
    tc.advance(1.01);
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(tc.logged("tick failed"));
}

TEST_F(SchedulerTest, CountdownWhoseFunctionFailsStillEndsOnTime) {
    std::vector<int> calls;
    bool ended = false;
    sched().scheduleGlobalWithTime(
        [&](int n) {
            calls.push_back(n);
            throw game::ScriptError("count failed");
        },
        0.1, 3, [&] { ended = true; });
    tc.advance(1);
    EXPECT_EQ(calls, (std::vector<int>{2, 1, 0})) << "no calls past the count";
    EXPECT_TRUE(ended);
    EXPECT_TRUE(tc.logged("ERROR: count failed"));
}

TEST_F(SchedulerTest, PreGlobalCountdownStopsSilentlyAfterLeavingTheGame) {
    auto& stay = tc.client().stay();
    stay.enter();
    std::vector<int> calls;
    bool ended = false;
    sched().schedulePreGlobalWithTime([&](int n) { calls.push_back(n); }, 1, 5, [&] { ended = true; });
    tc.advance(2.01);
    EXPECT_EQ(calls, (std::vector<int>{4, 3}));
    stay.leave();
    tc.advance(5);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FALSE(ended);
    // The countdown is removed, not just muted, although three of its five counts were still open.
    EXPECT_EQ(sched().activeCount(), 0u);
    EXPECT_TRUE(tc.logged("code1"));
}

TEST_F(SchedulerTest, NodeTimerPausesWhileDetachedAndResumesOnReattach) {
    auto scene = tc.engine().director().getRunningScene();
    auto dialog = engine::Node::create();
    scene->addChild(dialog);
    int ticks = 0;
    sched().scheduleNode(
        dialog, [&] { ++ticks; }, 1);
    tc.advance(2.01);
    EXPECT_EQ(ticks, 2);
    dialog->removeFromParent(false);
    tc.advance(3);
    // Time spent detached is not made up later: after three seconds away, the next tick needs a
    // further second in the scene.
    EXPECT_EQ(ticks, 2);
    scene->addChild(dialog);
    tc.advance(1.01);
    EXPECT_EQ(ticks, 3);
}

TEST_F(SchedulerTest, ARestartedClientLeavesNoTimersOfTheOldOneBehind) {
    int calls = 0;
    sched().scheduleGlobal([&](float) { ++calls; }, 0);
    tc.client().requestRestart();
    tc.frame();  // the old client's timer fires once more in this frame, then the client is rebuilt
    // The baseline is read after the restart frame because the old timer still fires in it. With
    // interval 0 a surviving timer would add a call on every later frame.
    int afterRestart = calls;
    tc.advance(0.5);
    EXPECT_EQ(calls, afterRestart);
}

}  // namespace
