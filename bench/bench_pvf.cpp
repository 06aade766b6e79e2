// The fight record viewer: a whole long fight (100 turns, the player against
// three enemies, about 600 lines) printed at once.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchGame.h"
#include "src/UI/Dialog/PvfResult.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"

namespace {

using json = nlohmann::json;

// Builds one fight reply as a JSON array: the two sides sit in slot 1 and the turns in slot 2. A
// turn carries seven log strings, four in its first object and one in each of the three that
// follow, so 100 turns hold 700.
json longLog() {
    auto role = [](const std::string& name) {
        return json{{"name", name}, {"lv", 30}, {"hp", 1e6}, {"mp", 1e4}, {"job", 1}, {"sex", 1}};
    };
    json turns = json::array();
    for (int t = 0; t < 100; ++t) {
        json turn = json::array();
        // The fourth field of the three longer strings rotates with the turn: t = 4 gives 21, 22
        // and 20.
        turn.push_back(json{
            {"log",
             {"1,10,1,2" + std::to_string(t % 3) + ",2,40", "1001,10,7,1,0,0",
              "1,10,1,2" + std::to_string((t + 1) % 3) + ",1,35", "1,10,1,2" + std::to_string((t + 2) % 3) + ",3,0"}}});
        for (int e = 0; e < 3; ++e) turn.push_back(json{{"log", {"1,2" + std::to_string(e) + ",1,10,1,5"}}});
        turns.push_back(turn);
    }
    return json::array({1, json::array({json::array({role("Hero")}), json::array({role("A"), role("B"), role("C")})}),
                        turns, 0, 0, json::array(), 0, 0});
}

}  // namespace

static void BM_PvfResultPrintsALongFight(benchmark::State& state) {
    bench::Game g;
    game::Client& client = g.client;
    // Built before the loop, so making the JSON is not timed.
    const json record = json{{"log", longLog()}};
    std::size_t lines = 0;
    for (auto _ : state) {
        auto& viewer = client.dialogManager().showDialog<game::PvfResult>(record);
        // Read before close(), while the dialog is still open, and kept for the counter after the
        // loop.
        lines = viewer.richtextlist.size();
        state.PauseTiming();
        viewer.close();
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_PvfResultPrintsALongFight)->Unit(benchmark::kMillisecond);
