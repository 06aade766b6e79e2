// The static tables loader: any text either fills the tables or is refused
// with the loader's error, leaving them empty for the next try.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "src/ConfigData.h"
#include "src/ScriptError.h"
#include "tests/support/TestClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto* tc = new testing_support::TestClient(testing_support::TestClientOptions{.start = false});
    static auto* client = [] {
        tc->startClient();
        return &tc->client();
    }();
    game::ConfigData& cd = client->configData();
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        cd.loadCfgText(text);
    } catch (const game::ScriptError& e) {
        if (std::string(e.what()).rfind("static tables ", 0) != 0) {
            std::fprintf(stderr, "unexpected error text: %s\n", e.what());
            std::abort();
        }
        if (cd.cfgInited || !cd.cfg_item.empty() || !cd.cfg_map.empty() || !cd.cfg_enchant.empty() ||
            !cd.cfg_buy_coin.empty() || !cd.cfg_equip_prop.empty()) {
            std::fprintf(stderr, "a refused file left tables behind\n");
            std::abort();
        }
        return 0;
    }
    if (!cd.cfgInited) {
        std::fprintf(stderr, "loaded but not marked loaded\n");
        std::abort();
    }
    // isFirst must hold for every map, missing neighbours included.
    for (const auto& [mid, row] : cd.cfg_map)
        if (row.isFirst != 0 && row.isFirst != 1) std::abort();
    return 0;
}
