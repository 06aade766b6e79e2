// Filling a list on the running scene with rows of the world map's row layout,
// each built from the cached layout as the map builds its rows, then reading
// the list's extent (the first read lays it out). Refilling a full list
// (removing every row, then filling it again) is timed apart.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchEngine.h"
#include "engine/ui/ScrollView.h"

namespace {

constexpr const char* kRowLayout = "res/ui/map_item.json";

struct Host {
    engine::Engine eng{bench::engineOptions(), {}};
    engine::ScenePtr scene = engine::Scene::create();
    std::shared_ptr<engine::ui::ListView> list = engine::ui::ListView::create();

    Host() {
        eng.director().runWithScene(scene);
        list->setContentSize({553, 700});
        list->setItemsMargin(4);
        scene->addChild(list);
        eng.layouts().load(kRowLayout);  // parsed once, as in the game
    }
    void fill(long long rows) {
        for (long long i = 0; i < rows; ++i) list->pushBackCustomItem(eng.layouts().load(kRowLayout));
        list->jumpToBottom();
        benchmark::DoNotOptimize(list->getInnerContainerSize());
    }
};

// Seconds per row (printed with an SI prefix: "16u" is 16 µs).
void perRow(benchmark::State& state) {
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

}  // namespace

static void BM_ListFill(benchmark::State& state) {
    Host h;
    for (auto _ : state) {
        state.PauseTiming();
        h.list->removeAllItems();
        state.ResumeTiming();
        h.fill(state.range(0));
    }
    if (h.list->getItems().size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("rows missing");
    perRow(state);
}
BENCHMARK(BM_ListFill)->Arg(200)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

static void BM_ListRefill(benchmark::State& state) {
    Host h;
    h.fill(state.range(0));
    for (auto _ : state) {
        h.list->removeAllItems();
        h.fill(state.range(0));
    }
    perRow(state);
}
BENCHMARK(BM_ListRefill)->Arg(200)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
