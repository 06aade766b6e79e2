// The world map over 200 maps in every boss state (beaten and swept, beaten
// and fought, the farmed map, the newest): its first opening, from the switch
// to the drawn list, and a later showing, which redraws nothing.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchEngine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/ScrollView.h"
#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/UI/GameUI.h"
#include "src/UI/Map.h"
#include "src/User.h"

namespace {

constexpr long long kMaps = 200;

struct Host {
    Host() : eng(bench::engineOptions(), services()) {
        eng.director().runWithScene(scene);
        scene->addChild(client.gameUI().initMainUI());
        auto& cfg = client.configData();
        cfg.cfg_map.clear();
        for (long long m = 1; m <= kMaps; ++m) {
            auto& row = cfg.cfg_map[m];
            row.mid = m;
            row.mname = "Map " + std::to_string(m);
            row.minlv = 8 * m;
            row.isFirst = m % 10 == 1;
        }
    }
    engine::EngineServices services() {
        engine::EngineServices s;
        auto http = std::make_unique<engine::FakeHttpClient>();
        http->setHandler([](const engine::FakeHttpClient::Request&) {
            return std::optional<engine::HttpResponse>(engine::HttpResponse{true, 200, "[1,[1]]", ""});
        });
        s.http = std::move(http);
        return s;
    }
    // Switches to the map and lets the map info's reply arrive.
    void open() {
        client.gameUI().switchTo("mapUI");
        eng.tick(0);
    }
    engine::ScenePtr scene = engine::Scene::create();
    engine::Engine eng;
    game::Client client{eng, game::Settings{}};
};

// The pictures of maps past the packaged ones are missing here; their log
// lines would time the console.
struct QuietLog {
    QuietLog() : previous(engine::setLogSink([](std::string_view) {})) {}
    ~QuietLog() { engine::setLogSink(previous); }
    engine::LogSink previous;
};

void setPlayer(game::Client& client, long long vip) {
    auto& user = client.user();
    user.umid = kMaps;
    user.vip = vip;
    user.pvb = 3;
    client.map().mapid = kMaps / 2;
}

}  // namespace

static void BM_MapFirstOpening(benchmark::State& state) {
    QuietLog quiet;
    Host h;
    setPlayer(h.client, state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        h.client.gameUI().releaseScreens();
        h.scene->addChild(h.client.gameUI().initMainUI());
        state.ResumeTiming();
        h.open();
    }
    if (h.client.map().itemlist()->getItems().size() != kMaps) state.SkipWithError("the list was not drawn");
    state.counters["rows"] = static_cast<double>(kMaps);
}
BENCHMARK(BM_MapFirstOpening)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_MapReShow(benchmark::State& state) {
    QuietLog quiet;
    Host h;
    setPlayer(h.client, 1);
    h.open();
    for (auto _ : state) {
        state.PauseTiming();
        h.client.gameUI().switchTo("battleUI");
        state.ResumeTiming();
        h.open();
    }
    if (h.client.map().itemlist()->getItems().size() != kMaps) state.SkipWithError("the list was not drawn");
}
BENCHMARK(BM_MapReShow)->Unit(benchmark::kMicrosecond);
