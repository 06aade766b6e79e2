// The bag screen's gear tab over 500 gear records: its first display, which
// builds a tile per gear; a rebuild, which puts the kept tiles back; a
// redraw with nothing marked; the sale of one gear with its redraw; and the
// sale of 200 whites by colour, removals and redraw included.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "bench/BenchGame.h"
#include "engine/core/Log.h"
#include "src/ConfigData.h"
#include "src/UI/BagUI.h"
#include "src/User.h"

namespace {

using json = nlohmann::json;

constexpr int kGears = 500;
constexpr int kWhites = 200;

// 500 unworn gears of every slot; the first 200 plain whites that a sale by
// colour takes, the others of higher grades, some enhanced or socketed.
json gearList() {
    const long long templates[] = {10101, 10102, 10103};
    const long long slots[] = {1, 2, 3, 5, 6, 7, 8, 10, 12, 14};
    json gears = json::array();
    for (int i = 0; i < kGears; ++i) {
        const bool white = i < kWhites;
        gears.push_back({{"eid", 100000 + i},
                         {"ceid", templates[i % 3]},
                         {"etype", slots[i % 10]},
                         {"lv", 1 + i % 120},
                         {"star", white ? 0 : 1 + i % 4},
                         {"uplv", white ? 0 : i % 13},
                         {"gemstr", white || i % 7 ? "" : "101"},
                         {"p1", 5},
                         {"p1value", 40 + i % 200},
                         {"pstr", "1|" + std::to_string(5 + i % 30) + ",4|12"},
                         {"encp", 16},
                         {"euser", 0}});
    }
    return gears;
}

struct Bag {
    bench::Game game;
    json gears = gearList();
    game::Client& client = game.client;
    game::BagUI& bag = client.bagUI();
    Bag() {
        client.configData().loadCfgData();
        client.user().ujob = 1;
        client.user().ulv = 120;
        client.user().bag = 200;
        book();
        client.gameUI().switchTo("bagUI");
        bag.doOpenNormal();
    }
    void book() {
        client.user().userEquips.clear();
        bag.bagNum = 0;
        bag.onBag(json::array({1, gears, json::array(), json::array()}));
    }
    // One frame: the reply of a request made before it arrives.
    void frame() { game.eng.tick(0); }
};

// The gear icons past the packaged ones are missing here; their log lines would time the console.
struct QuietLog {
    QuietLog() : previous(engine::setLogSink([](std::string_view) {})) {}
    ~QuietLog() { engine::setLogSink(previous); }
    engine::LogSink previous;
};

}  // namespace

static void BM_BagFirstDisplayOf500(benchmark::State& state) {
    QuietLog quiet;
    Bag b;
    for (auto _ : state) {
        state.PauseTiming();
        // A new stay in the game: no tree, no tiles.
        b.bag.releaseTree();
        state.ResumeTiming();
        b.bag.create();
        b.bag.doOpenNormal();
    }
}
BENCHMARK(BM_BagFirstDisplayOf500)->Unit(benchmark::kMillisecond);

static void BM_BagRebuildOf500(benchmark::State& state) {
    QuietLog quiet;
    Bag b;
    for (auto _ : state) {
        b.bag.setNeedRefresh();
        b.bag.refreshUI(true);
    }
}
BENCHMARK(BM_BagRebuildOf500)->Unit(benchmark::kMillisecond);

static void BM_BagRefreshUnmarked(benchmark::State& state) {
    QuietLog quiet;
    Bag b;
    for (auto _ : state) b.bag.refreshUI();
}
BENCHMARK(BM_BagRefreshUnmarked)->Unit(benchmark::kNanosecond);

static void BM_BagSellOneAndRedraw(benchmark::State& state) {
    QuietLog quiet;
    Bag b;
    b.game.server->reply("sellEquip", json::array({1, json::array({1, 100, 0, 2})}));
    const json record = b.gears[kGears - 1];
    for (auto _ : state) {
        state.PauseTiming();
        b.bag.addEquipToBag(game::GearRecord::from(record), false);
        b.bag.refreshUI(true);
        const game::GearRecord gear = b.client.user().userEquips.at(record["eid"].get<long long>());
        state.ResumeTiming();
        b.bag.doSellEquip(gear);
        b.frame();
    }
}
BENCHMARK(BM_BagSellOneAndRedraw)->Unit(benchmark::kMillisecond);

static void BM_BagSell200WhitesByColour(benchmark::State& state) {
    QuietLog quiet;
    Bag b;
    b.game.server->reply("sellEquipByStar", json::array({1, json::array({1, 20000, 0, kWhites})}));
    for (auto _ : state) {
        state.PauseTiming();
        b.book();
        b.bag.refreshUI();
        state.ResumeTiming();
        b.bag.doDoSellMulti(0);
        b.frame();
    }
    if (b.bag.bagNum != kGears - kWhites) state.SkipWithError("the whites were not sold");
}
BENCHMARK(BM_BagSell200WhitesByColour)->Unit(benchmark::kMillisecond);
