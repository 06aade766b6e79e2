// Loading a layout of 300 widgets: parse once, then build trees from the cache.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/ui/LayoutLoader.h"

namespace {
// Compares building a widget tree from a layout the loader already holds with parsing the text and
// building it. The layout is generated here as JSON text, a list of 60 rows with four widgets in
// each, and reaches the loader through a callback in place of a file. The first benchmark keeps
// one loader for all passes, the second makes a new one each time.
std::string bigLayout() {
    using nlohmann::json;
    json rows = json::array();
    for (int i = 0; i < 60; ++i) {
        json row = {{"type", "Layout"}, {"name", "row_" + std::to_string(i)}, {"size", {600, 80}}};
        row["children"] = json::array({
            {{"type", "ImageView"}, {"name", "img_" + std::to_string(i)}, {"image", "res/ui/images/img_156.png"}},
            {{"type", "Text"}, {"name", "lbl_name_" + std::to_string(i)}, {"text", "Server " + std::to_string(i)}},
            {{"type", "Text"}, {"name", "lbl_state_" + std::to_string(i)}, {"text", "Smooth"}, {"fontSize", 18}},
            {{"type", "Button"}, {"name", "btn_go_" + std::to_string(i)}, {"size", {120, 50}}, {"text", "Enter"}},
        });
        rows.push_back(row);
    }
    json root = {{"type", "Layout"},
                 {"name", "root"},
                 {"size", {640, 960}},
                 {"children",
                  json::array({{{"type", "ListView"}, {"name", "list"}, {"size", {600, 900}}, {"children", rows}}})}};
    return root.dump();
}
}  // namespace

// 1 + 1 + 60 * 5 = 302 widgets.
static void BM_LoadLayout300Widgets(benchmark::State& state) {
    const std::string text = bigLayout();
    // The callback ignores the name and returns the same text, so "big.json" need not exist. It
    // holds `text` by reference, so the text must outlive the loader.
    engine::ui::LayoutLoader loader([&](const std::string&) { return std::optional<std::string>(text); });
    loader.load("big.json");  // the first load parses; the game loads each layout many times
    for (auto _ : state) {
        auto tree = loader.load("big.json");
        // The tree is released at the end of each pass, so its teardown is part of the time.
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(BM_LoadLayout300Widgets)->Unit(benchmark::kMicrosecond);

static void BM_ParseAndLoadLayout300Widgets(benchmark::State& state) {
    const std::string text = bigLayout();
    for (auto _ : state) {
        // A new loader has nothing cached, so this load has to parse. Making and destroying the
        // loader is timed as well.
        engine::ui::LayoutLoader loader([&](const std::string&) { return std::optional<std::string>(text); });
        auto tree = loader.load("big.json");
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(BM_ParseAndLoadLayout300Widgets)->Unit(benchmark::kMicrosecond);
