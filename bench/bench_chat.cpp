// The chat's frame reader: 1,000 chat-line frames (1022, JSON bodies) in one
// received chunk, read to line data (the counter "per_frame" is the time of
// one frame); a chat log taking 2,000 lines, 1,500 of them evicting the
// oldest (counters: the mean and the longest append); and a frame drawing a
// full log (counter: the log's lines walked, of the 500 it holds).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include <algorithm>
#include <chrono>

#include "bench/BenchGame.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "src/ByteArray2.h"
#include "src/ChatFrameReader.h"
#include "src/UI/RichTextScroll.h"

namespace {

constexpr int kFrames = 1000;

const std::string& chunk() {
    static const std::string bytes = [] {
        std::string out;
        for (int i = 0; i < kFrames; ++i) {
            nlohmann::json body = {
                {"content", {{{"msg", "Anyone up for the guild boss at eight? We need two more, line " +
                                          std::to_string(i)}}}},
                {"chid", i % 5},
                {"cid", i % 3 == 0 ? 12 : 0}};
            if (i % 4 == 0) body["ts"] = 1767225600 - i;
            game::ByteArray2 payload;
            payload.writeInt(1022).writeInt(100000 + i).writeStringUShort("Player " + std::to_string(i));
            payload.writeStringUShort(body.dump()).writeInt(1 + i % 2);
            out += game::chatFrame(payload);
        }
        return out;
    }();
    return bytes;
}

class Lines : public game::ChatPacketSink {
public:
    long long seen = 0;
    void onAuth(const game::ChatAuthReply&) override {}
    void onChat1022(const game::ChatLine& line) override {
        seen += static_cast<long long>(line.content.size()) + line.uid;
        benchmark::DoNotOptimize(line);
    }
    void onChat1023(const game::ChatColouredLine&) override {}
    void onChat1024(const game::ChatBroadcast&) override {}
    void onChat1025(const game::ChatVoiceLine&) override {}
};

void BM_ChatLineFramesInOneChunk(benchmark::State& state) {
    const std::string& bytes = chunk();
    Lines sink;
    // The client's guard: each frame's reading inside a try block.
    game::ChatFrameReader reader([](const std::function<void()>& readFrame) {
        try {
            readFrame();
        } catch (const std::exception&) {
        }
    });
    for (auto _ : state) {
        reader.reset();
        benchmark::DoNotOptimize(reader.read(bytes, sink));
    }
    benchmark::DoNotOptimize(sink.seen);
    state.counters["per_frame"] =
        benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ChatLineFramesInOneChunk)->Unit(benchmark::kMicrosecond);

constexpr int kLines = 2000;

// A line as the chat builds it: a name, ": ", the text and its age.
game::RichElements chatRuns(int i) {
    return {game::RTE("Player " + std::to_string(i % 40)), game::RTE(": "),
            game::RTE("Anyone up for the guild boss at eight? We need two more, line " + std::to_string(i)),
            game::RTE("[5M ago]", 25, {128, 128, 128})};
}

std::shared_ptr<engine::ui::ScrollView> logView(bench::Game& game) {
    auto view = engine::ui::ScrollView::create();
    view->setContentSize({580, 355});
    view->setPosition(30, 85);
    game.scene->addChild(view);
    return view;
}

void BM_ChatLogAppends(benchmark::State& state) {
    bench::Game game;
    double total = 0, longest = 0;
    long long appends = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = logView(game);
        game::RichTextScroll log(game.client, view, true);
        state.ResumeTiming();
        for (int i = 0; i < kLines; ++i) {
            const auto start = std::chrono::steady_clock::now();
            log.appendText({}, chatRuns(i));
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            total += ms;
            longest = std::max(longest, ms);
            ++appends;
        }
        state.PauseTiming();
        view->removeFromParent();
        state.ResumeTiming();
    }
    state.counters["mean_ms"] = total / static_cast<double>(appends);
    state.counters["max_ms"] = longest;
}
BENCHMARK(BM_ChatLogAppends)->Unit(benchmark::kMillisecond);

void BM_ChatLogDrawFull(benchmark::State& state) {
    bench::Game game;
    // The log alone on a scene of its own, so that what is walked is the log's.
    auto scene = engine::Scene::create();
    auto view = engine::ui::ScrollView::create();
    view->setContentSize({580, 355});
    scene->addChild(view);
    game::RichTextScroll log(game.client, view, true);
    for (int i = 0; i < 500; ++i) log.appendText({}, chatRuns(i));
    engine::render::SoftwareCanvas canvas(580, 355);
    engine::render::SceneRenderer renderer(
        canvas, [&](const std::string& n) { return game.eng.files().fullPathForFilename(n); }, game.eng.fonts());
    auto& inner = *view->getInnerContainer();
    inner.setChildCullingEnabled(false);
    renderer.render(scene.get(), {580, 355});
    const auto everything = renderer.stats().nodesVisited;
    inner.setChildCullingEnabled(true);
    renderer.render(scene.get(), {580, 355});
    for (auto _ : state) renderer.render(scene.get(), {580, 355});
    std::size_t inSight = 0;
    for (const auto& line : log.richtextlist) {
        const float top = line->getPosition().y + view->getInnerContainerPosition().y;
        if (top > 0 && top - line->getContentSize().height < view->getContentSize().height) ++inSight;
    }
    state.counters["lines_held"] = static_cast<double>(log.richtextlist.size());
    state.counters["lines_in_sight"] = static_cast<double>(inSight);
    state.counters["nodes_walked"] = static_cast<double>(renderer.stats().nodesVisited);
    state.counters["nodes_walked_unculled"] = static_cast<double>(everything);
}
BENCHMARK(BM_ChatLogDrawFull)->Unit(benchmark::kMillisecond);

}  // namespace
