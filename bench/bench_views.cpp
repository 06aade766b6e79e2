// The view kit: building every registered view, a click through a bound
// button, and an owned timer against a timer by handle.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "src/Client.h"
#include "src/Scheduler.h"
#include "src/UI/Dialog.h"
#include "src/UI/Views.h"

namespace {

struct Host {
    Host() : eng(options(), {}), client(eng, game::Settings{}) { eng.director().runWithScene(engine::Scene::create()); }
    static engine::EngineOptions options() {
        engine::EngineOptions o;
        o.resourceRoot = IDLE_RESOURCE_ROOT;
        o.writableDir = "/tmp";
        return o;
    }
    engine::Engine eng;
    game::Client client;
};

// A dialog whose close button is bound with the kit's onClick.
class ClickView : public game::Dialog {
public:
    static constexpr std::string_view kName = "ClickView";
    static constexpr std::string_view kLayout = "res/ui/dialog-info.json";
    explicit ClickView(game::Client& c) : Dialog(c, kName, kLayout) {}
    int clicks = 0;

private:
    void onCreate() override {
        onClick("btn_close", [this] { ++clicks; });
    }
};

}  // namespace

static void BM_BuildEveryRegisteredView(benchmark::State& state) {
    Host h;
    for (auto _ : state) {
        for (const auto& e : game::registeredViews()) {
            std::unique_ptr<game::View> holder;
            game::View& view = game::viewOf(e, h.client, holder);
            view.create();
            view.checkRows();
            view.releaseTree();
        }
    }
    state.counters["views"] = static_cast<double>(game::registeredViews().size());
}
BENCHMARK(BM_BuildEveryRegisteredView)->Unit(benchmark::kMicrosecond);

// One tap (began and ended, one frame each) on a button bound through onClick.
static void BM_TapABoundButton(benchmark::State& state) {
    Host h;
    ClickView v(h.client);
    v.create();
    h.eng.director().getRunningScene()->addChild(v.root());
    auto button = v.ui.button("btn_close");
    engine::Size s = button->getContentSize();
    engine::Vec2 at = button->convertToWorldSpace({s.width / 2, s.height / 2});
    for (auto _ : state) {
        h.eng.touches().touchBegan(1, at);
        h.eng.tick(1.0f / 60);
        h.eng.touches().touchEnded(1, at);
        h.eng.tick(1.0f / 60);
    }
    if (v.clicks == 0) state.SkipWithError("the tap missed");
}
BENCHMARK(BM_TapABoundButton)->Unit(benchmark::kMicrosecond);

// Start and cancel a one-shot: owned by a Timer, and by handle.
static void BM_OwnedTimerStartAndCancel(benchmark::State& state) {
    Host h;
    auto& sched = h.client.scheduler();
    for (auto _ : state) {
        game::Timer t = sched.after(1, [] {});
        benchmark::DoNotOptimize(t.handle());
    }
}
BENCHMARK(BM_OwnedTimerStartAndCancel);

static void BM_HandleTimerStartAndCancel(benchmark::State& state) {
    Host h;
    auto& sched = h.client.scheduler();
    for (auto _ : state) {
        auto handle = sched.performWithDelayGlobal([] {}, 1);
        sched.unscheduleGlobal(handle);
        benchmark::DoNotOptimize(handle);
    }
}
BENCHMARK(BM_HandleTimerStartAndCancel);
