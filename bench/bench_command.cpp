// A game command's round trip on loopback against the local server, from the
// call to its callback, through the desktop frame loop (tick, then wait).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/net/HttpClient.h"
#include "tools/localserver/LocalServer.h"

namespace {

// Measures one HTTP command at a time against a server started in this process. Each iteration
// posts the same body, then ticks the engine until the reply's callback sets a flag, and reports
// its own wall time. The times are also collected, so that the median and the 90th percentile can
// be shown beside the mean.
constexpr int kIdleWaitMs = 100;

void BM_GameCommandRoundTrip(benchmark::State& state) {
    localserver::Options so;
    so.dataDir = localserver::defaultDataDir();
    localserver::LocalServer server(so);
    server.start();
    const std::string url = "http://127.0.0.1:" + std::to_string(server.httpPort()) + "/game";
    const std::string body = "cmd=g&ver=1.0.0&func=getServerTime&platform=local&param=%7B%7D";

    engine::EngineServices services;
    services.http = std::make_unique<engine::CurlHttpClient>();
    engine::Engine eng(bench::engineOptions(), std::move(services));
    engine::Clock& clock = eng.clock();

    std::vector<double> ms;
    for (auto _ : state) {
        bool done = false;
        const auto start = std::chrono::steady_clock::now();
        // The callback writes to this iteration's locals by reference; the loop below ends only
        // after it has run, so they are still alive then.
        eng.http().post(url, body, [&](const engine::HttpResponse& r) {
            if (!r.ok || r.status != 200) state.SkipWithError("no reply");
            done = true;
        });
        double last = clock.now();
        while (!done) {
            const double frameStart = clock.now();
            eng.tick(static_cast<float>(frameStart - last));
            last = frameStart;
            // Without this check a reply delivered by the tick would be followed by an idle wait
            // of up to 100 ms, counted as round trip.
            if (done) break;
            // The desktop loop with nothing animating: the idle wait, woken by the socket.
            eng.http().wait(std::chrono::milliseconds(kIdleWaitMs));
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        ms.push_back(took * 1000);
    }
    server.stop();
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        // The index stays below the size for one sample or more: 100 sorted samples give ms[50]
        // and ms[90].
        state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    }
}
BENCHMARK(BM_GameCommandRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
