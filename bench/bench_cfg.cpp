// Loading a 3 MB static tables file into ConfigData, against a bare simdjson
// parse and an nlohmann parse of the same text, in one run.
//
//   build/dev/bench/bench_cfg                      the benchmarks
//   build/dev/bench/bench_cfg --write=FILE [MB]    writes the generated file
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "bench/CfgGenerator.h"
#include "engine/Engine.h"
#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/User.h"

namespace {

constexpr std::size_t kFileBytes = 3 * 1024 * 1024;

// The generated file, with the spare capacity simdjson reads past the end.
const std::string& fileText() {
    static const std::string text = [] {
        std::string t = benchcfg::Generator().make(kFileBytes);
        t.reserve(t.size() + simdjson::SIMDJSON_PADDING);
        return t;
    }();
    return text;
}

// A headless engine and a client, as the tests build them.
struct Headless {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench_cfg";
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<game::Client> client;

    Headless() {
        std::filesystem::create_directories(dir);
        engine::EngineServices services;
        services.clock = std::make_unique<engine::ManualClock>();
        services.store = std::make_unique<engine::MemoryKeyValueStore>();
        services.http = std::make_unique<engine::FakeHttpClient>();
        services.audio = std::make_unique<engine::RecordingAudio>();
        services.native = std::make_unique<engine::ScriptedNativeBridge>(engine::TargetPlatform::Linux);
        services.credentials = std::make_unique<engine::MemoryCredentialStore>();
        engine::EngineOptions eo;
        eo.resourceRoot = IDLE_RESOURCE_ROOT;
        eo.writableDir = dir;
        engine = std::make_unique<engine::Engine>(std::move(eo), std::move(services));
        client = std::make_unique<game::Client>(*engine, game::Settings{});
    }
    ~Headless() {
        client.reset();
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

void setCounters(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileText().size()));
    state.counters["MB"] = static_cast<double>(fileText().size()) / (1024 * 1024);
}

}  // namespace

// The loader: parse and fill every table, as at the first login press.
static void BM_LoadIntoConfigData(benchmark::State& state) {
    Headless h;
    const std::string& text = fileText();
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<game::ConfigData>(*h.client);
        state.ResumeTiming();
        data->loadCfgText(text);
        state.PauseTiming();
        rows = data->cfg_equip.size() + data->cfg_skill.size() + data->cfg_item.size() + data->cfg_map.size();
        data.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    setCounters(state);
}
BENCHMARK(BM_LoadIntoConfigData)->Unit(benchmark::kMillisecond);

// The same through the search path, the file read included (the first login press).
static void BM_LoadCfgDataFromFile(benchmark::State& state) {
    Headless h;
    auto dir = h.dir / "download" / "src" / "cfg";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "cfg.json", std::ios::binary) << fileText();
    h.engine->files().addSearchPathFront(h.dir / "download");
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<game::ConfigData>(*h.client);
        state.ResumeTiming();
        data->loadCfgData();
        state.PauseTiming();
        if (!data->cfgInited) state.SkipWithError("not loaded");
        data.reset();
        state.ResumeTiming();
    }
    setCounters(state);
}
BENCHMARK(BM_LoadCfgDataFromFile)->Unit(benchmark::kMillisecond);

// simdjson's DOM parse alone, with a new parser each time (as the loader does).
static void BM_SimdjsonParse(benchmark::State& state) {
    const std::string& text = fileText();
    for (auto _ : state) {
        simdjson::dom::parser parser;
        simdjson::dom::element doc;
        auto error = parser.parse(text).get(doc);
        if (error) state.SkipWithError(simdjson::error_message(error));
        benchmark::DoNotOptimize(doc);
    }
    setCounters(state);
}
BENCHMARK(BM_SimdjsonParse)->Unit(benchmark::kMillisecond);

// simdjson's DOM parse alone, its parser reused (buffers allocated once).
static void BM_SimdjsonParseReusedParser(benchmark::State& state) {
    const std::string& text = fileText();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc;
        auto error = parser.parse(text).get(doc);
        if (error) state.SkipWithError(simdjson::error_message(error));
        benchmark::DoNotOptimize(doc);
    }
    setCounters(state);
}
BENCHMARK(BM_SimdjsonParseReusedParser)->Unit(benchmark::kMillisecond);

static void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = fileText();
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    setCounters(state);
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--write=", 8) == 0) {
            std::size_t mb = i + 1 < argc ? std::strtoul(argv[i + 1], nullptr, 10) : 3;
            std::string text = benchcfg::Generator().make((mb ? mb : 3) * 1024 * 1024);
            std::ofstream(argv[i] + 8, std::ios::binary) << text;
            std::printf("%zu bytes written to %s\n", text.size(), argv[i] + 8);
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
