// The main page's one-second tick: the server clock's label rewritten (a new
// text every tick) and the expiry check over a full row of active buffs, none
// of which has ended, so that no request goes out.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "src/UI/MainUI.h"

static void BM_MainPageClockTick(benchmark::State& state) {
    bench::OfflineGame bc;
    game::Client& client = bc.client;
    game::MainUI& page = client.gameUI().switchTo<game::MainUI>();
    std::vector<game::BuffRecord> buffs(7);
    const double now = game::serverNow(client);
    for (std::size_t i = 0; i < buffs.size(); ++i) buffs[i].endts = now + 1e8 * static_cast<double>(i + 1);
    page.buffList = buffs;
    for (auto _ : state) {
        // One second on: the label gets the next second's text.
        client.session().timeDiff -= 1;
        page.refreshTime();
    }
    state.counters["requests"] = static_cast<double>(bc.eng.http().pending());
}
BENCHMARK(BM_MainPageClockTick)->Unit(benchmark::kMicrosecond);
