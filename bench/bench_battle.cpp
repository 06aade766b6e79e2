// The battle replay: one tick of a long fight (100 turns, the player against
// three enemies, buff changes chained to the skills), on the battle screen
// with its log pane, bars, buff strips, damage numbers and motions.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchGame.h"
#include "src/UI/BattleUI.h"
#include "src/UI/GameUI.h"

namespace {

using json = nlohmann::json;

json longLog() {
    auto role = [](const std::string& name, double hp, double mp) {
        return json{{"name", name}, {"lv", 30}, {"hp", hp}, {"mp", mp}, {"job", 1}, {"sex", 1}, {"picindex", 1}};
    };
    json turns = json::array();
    for (int t = 0; t < 100; ++t) {
        json turn = json::array();
        turn.push_back(json{{"log",
                             {"1,10,5,2" + std::to_string(t % 3) + ",2,40",
                              "1001,10,7," + std::to_string(t % 4) + ",0,0", "1001,10,8,1,0,0"}}});
        for (int e = 0; e < 3; ++e)
            turn.push_back(json{{"log",
                                 {"1,2" + std::to_string(e) + ",1,10,1,5",
                                  "1001,2" + std::to_string(e) + ",9," + std::to_string(t % 2) + ",0,0"}}});
        turns.push_back(turn);
    }
    return json::array({1,
                        json::array({json::array({role("Hero", 1e6, 1e4)}),
                                     json::array({role("A", 1e6, 0), role("B", 1e6, 0), role("C", 1e6, 0)})}),
                        turns, 10, 20, json::array(), 0, 0});
}

}  // namespace

static void BM_BattleReplayTick(benchmark::State& state) {
    // The re-read of the player record after each fight is answered between ticks.
    bench::Game g;
    game::Client& client = g.client;
    game::BattleUI& b = client.gameUI().switchTo<game::BattleUI>();
    const json payload = json::array({1, json{{"type", "pve"}, {"log", longLog()}, {"battletime", 0}}});
    long long ticks = 0;
    for (auto _ : state) {
        if (b.battleState != "playing") {
            state.PauseTiming();
            b.battleState.clear();
            b.BattleHandler(payload);
            state.ResumeTiming();
        }
        b.onBattleTimer();
        ++ticks;
        // A second of frames between ticks lets the motions and numbers run out.
        state.PauseTiming();
        g.eng.tick(1.0f);
        state.ResumeTiming();
    }
    state.counters["ticks"] = static_cast<double>(ticks);
    state.counters["actions_per_fight"] = 100 * 4;
}
BENCHMARK(BM_BattleReplayTick)->Unit(benchmark::kMicrosecond);
