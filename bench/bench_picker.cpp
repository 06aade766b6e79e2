// The gear picker over a bag of 500 gears: booking the `getBag` reply that
// brings them (the store only: rows are built by the picker), the picker's
// first opening in the smelting mode, which builds a row per gear, and a
// second opening, which lists the rows it kept.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "bench/BenchGame.h"
#include "engine/core/Log.h"
#include "src/ConfigData.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/BagSelect.h"
#include "src/UI/DialogManager.h"
#include "src/User.h"

namespace {

constexpr int kGears = 500;

// 500 unworn gears of every grade and slot, with secondary props, none an
// artifact, socketed or locked: all of them smeltable.
nlohmann::json bagReply() {
    const long long templates[] = {10101, 10102, 10103};
    const long long slots[] = {1, 2, 3, 5, 6, 7, 8, 10, 12, 14};
    nlohmann::json gears = nlohmann::json::array();
    for (int i = 0; i < kGears; ++i)
        gears.push_back({{"eid", 100000 + i},
                         {"ceid", templates[i % 3]},
                         {"etype", slots[i % 10]},
                         {"ejob", i % 4},
                         {"lv", 1 + i % 120},
                         {"star", i % 5},
                         {"uplv", i % 13},
                         {"p1", 5},
                         {"p1value", 40 + i % 200},
                         {"pstr", "1|" + std::to_string(5 + i % 30) + ",4|12,7|" + std::to_string(i % 9 + 1)},
                         {"encp", 16},
                         {"euser", 0}});
    return nlohmann::json::array({1, gears, nlohmann::json::array(), nlohmann::json::array()});
}

struct Bag {
    bench::Game game;
    nlohmann::json reply = bagReply();
    game::Client& client = game.client;
    Bag() {
        client.configData().loadCfgData();
        client.user().ujob = 1;
        client.user().ulv = 120;
    }
    void book() {
        client.user().userEquips.clear();
        client.bagUI().bagNum = 0;
        client.bagUI().onBag(reply);
    }
};

// The gear icons past the packaged ones are missing here; their log lines would time the console.
struct QuietLog {
    QuietLog() : previous(engine::setLogSink([](std::string_view) {})) {}
    ~QuietLog() { engine::setLogSink(previous); }
    engine::LogSink previous;
};

}  // namespace

static void BM_BookBagOf500Gears(benchmark::State& state) {
    Bag bag;
    for (auto _ : state) {
        state.PauseTiming();
        bag.client.user().userEquips.clear();
        bag.client.bagUI().bagNum = 0;
        state.ResumeTiming();
        bag.client.bagUI().onBag(bag.reply);
    }
}
BENCHMARK(BM_BookBagOf500Gears)->Unit(benchmark::kMillisecond);

static void BM_PickerFirstOpeningOver500(benchmark::State& state) {
    QuietLog quiet;
    Bag bag;
    bag.book();
    auto& dialogs = bag.client.dialogManager();
    for (auto _ : state) {
        state.PauseTiming();
        // A new stay in the game: no rows yet.
        dialogs.doCleanup();
        state.ResumeTiming();
        game::BagSelect::doOpenRonglianEquip(bag.client);
    }
}
BENCHMARK(BM_PickerFirstOpeningOver500)->Unit(benchmark::kMillisecond);

static void BM_PickerSecondOpeningOver500(benchmark::State& state) {
    QuietLog quiet;
    Bag bag;
    bag.book();
    game::BagSelect::doOpenRonglianEquip(bag.client);
    auto* picker = bag.client.dialogManager().findDialog<game::BagSelect>();
    for (auto _ : state) {
        state.PauseTiming();
        picker->close();
        state.ResumeTiming();
        game::BagSelect::doOpenRonglianEquip(bag.client);
    }
}
BENCHMARK(BM_PickerSecondOpeningOver500)->Unit(benchmark::kMillisecond);
