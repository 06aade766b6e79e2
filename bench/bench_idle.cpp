// The idle frame of a window over 2,000 widgets, nothing changing: the frame
// itself and the check that the picture on screen is still current, by the
// dirty marks the desktop program uses and, for comparison, by the scene
// fingerprint it used before.
#include <benchmark/benchmark.h>

#include "bench/BenchEngine.h"
#include "engine/Engine.h"
#include "engine/render/SceneSignature.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

void build2000(engine::Scene& scene) {
    for (int p = 0; p < 40; ++p) {
        auto panel = engine::ui::Widget::create();
        scene.addChild(panel);
        for (int w = 0; w < 49; ++w) {
            engine::NodePtr child;
            if (w % 7 == 0)
                child = engine::ui::Text::create("label", "", 20);
            else if (w % 7 == 1)
                child = engine::ui::Button::create();
            else
                child = engine::ui::Widget::create();
            child->setContentSize({40, 40});
            child->setPosition(static_cast<float>(w * 12), static_cast<float>(p * 20));
            panel->addChild(child);
        }
    }
}

template <class Check>
void idleFrames(benchmark::State& state, Check check) {
    engine::Engine eng(bench::engineOptions(), {});
    auto scene = engine::Scene::create();
    eng.director().runWithScene(scene);
    build2000(*scene);
    eng.tick(1.0f / 60);
    std::uint64_t shown = check(scene.get());
    int redraws = 0;
    for (auto _ : state) {
        eng.tick(1.0f / 60);
        std::uint64_t now = check(scene.get());
        if (now != shown) {
            shown = now;
            ++redraws;
        }
    }
    state.counters["redraws"] = redraws;
}

void BM_IdleFrame2000Widgets(benchmark::State& state) {
    idleFrames(state, [](engine::Scene*) { return engine::Node::drawRevision(); });
}
BENCHMARK(BM_IdleFrame2000Widgets)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame2000WidgetsByFingerprint(benchmark::State& state) {
    idleFrames(state, [](engine::Scene* s) { return engine::render::sceneSignature(s); });
}
BENCHMARK(BM_IdleFrame2000WidgetsByFingerprint)->Unit(benchmark::kMicrosecond);

}  // namespace
