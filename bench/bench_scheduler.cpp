// The frame scheduler with 10,000 global timers: one frame's update.
#include <benchmark/benchmark.h>

#include "engine/core/FrameScheduler.h"

static void BM_SchedulerFrame10000Timers(benchmark::State& state) {
    engine::FrameScheduler s;
    long fired = 0;
    for (int i = 0; i < 10000; ++i) {
        // A mix like the game's: per-frame polls, 1-second ticks, 0.05-second polls.
        double interval = i % 10 == 0 ? 0.0 : (i % 3 == 0 ? 0.05 : 1.0);
        s.schedule([&fired](float) { ++fired; }, interval);
    }
    for (auto _ : state) {
        s.update(1.0 / 60);
    }
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_SchedulerFrame10000Timers)->Unit(benchmark::kMicrosecond);
