// One headless frame over a scene of 2,000 widgets with 200 running actions.
#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/core/Action.h"
#include "engine/ui/Widget.h"

// Times one engine tick over a fixed tree in which some widgets are always moving or fading. The
// tree is 40 panels with 49 children each, 40 + 1960 = 2000 widgets, built before timing starts.
static void BM_HeadlessFrame2000Widgets200Actions(benchmark::State& state) {
    engine::Engine eng(bench::engineOptions(), {});
    auto scene = engine::Scene::create();
    eng.director().runWithScene(scene);
    // 40 panels of 50 widgets each, like a few screens kept in the tree.
    int actions = 0;
    for (int p = 0; p < 40; ++p) {
        auto panel = engine::ui::Widget::create();
        scene->addChild(panel);
        for (int w = 0; w < 49; ++w) {
            auto child = engine::ui::Widget::create();
            child->setContentSize({40, 40});
            child->setPosition(static_cast<float>(w * 12), static_cast<float>(p * 20));
            panel->addChild(child);
            // Children 0, 10, 20, 30 and 40 of each panel qualify, five per panel, so the 40
            // panels give exactly 200.
            if (actions < 200 && w % 10 == 0) {
                // The moves cancel out and the fades pair up, so each 3-second round ends where it
                // began and the load stays even.
                child->runAction(
                    engine::repeatForever(engine::sequence(engine::moveBy(1, {10, 0}), engine::fadeOut(0.5f),
                                                           engine::moveBy(1, {-10, 0}), engine::fadeIn(0.5f))));
                ++actions;
            }
        }
    }
    for (auto _ : state) {
        eng.tick(1.0f / 60);
    }
    state.counters["actions"] = actions;
}
BENCHMARK(BM_HeadlessFrame2000Widgets200Actions)->Unit(benchmark::kMicrosecond);
