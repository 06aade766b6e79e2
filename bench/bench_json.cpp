// The depth-bounded JSON reader against a plain parse, on a 3 MB document.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "src/Json.h"

namespace {

// About 3 MB of records like a server's tables: objects, arrays, numbers, texts.
const std::string& document() {
    // A static local, so both benchmarks parse the same text, and it is built only once, before
    // either timed loop.
    static const std::string doc = [] {
        nlohmann::json rows = nlohmann::json::array();
        // The size test serialises all rows so far, so it is made once per 500 rows rather than
        // per row. The text may therefore pass 3 MB by part of a batch; 100000 rows is the upper
        // limit.
        for (int i = 0; rows.dump().size() < 3'000'000 && i < 100000; i += 500)
            for (int k = i; k < i + 500; ++k)
                rows.push_back({{"id", k},
                                {"name", "item name " + std::to_string(k)},
                                {"value", k * 1.25},
                                {"props", {k % 7, k % 11, k % 13}},
                                {"flags", {{"lock", k % 2 == 0}, {"star", k % 5}}}});
        return rows.dump();
    }();
    return doc;
}

void BM_PlainParse3MB(benchmark::State& state) {
    const std::string& doc = document();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(doc));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_PlainParse3MB)->Unit(benchmark::kMillisecond);

void BM_ParseBounded3MB(benchmark::State& state) {
    const std::string& doc = document();
    for (auto _ : state) benchmark::DoNotOptimize(game::parseBounded(doc));
    // Bytes per second on the same document lets this figure be set directly against the plain
    // parse.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_ParseBounded3MB)->Unit(benchmark::kMillisecond);

}  // namespace
