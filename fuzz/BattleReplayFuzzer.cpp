// The battle log replay as in play: a client in the game with the battle
// screen shown is handed the input as a fight reply and plays it one action
// a tick to its end, rewards booked. An object is taken as the whole fight
// reply (its `type` and report fields included); anything else as the battle
// log of a farming fight. Faults the loop guards against end in its own
// "Combat Error" rest; anything else is a finding.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "src/Client.h"
#include "src/Json.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BattleUI.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "tests/support/Fixtures.h"

namespace {

using game::json;
using testing_support::InGame;

// The harness keeps every request and log line of its run; a fresh client now
// and then keeps memory and time per input flat.
constexpr int kRunsPerClient = 50;
// Ticks a replay may take: a longer log is cut short, as a hang would be.
constexpr int kMaxTicks = 400;

std::unique_ptr<InGame> freshClient() {
    auto g = std::make_unique<InGame>();
    // Error reports the trap sends are answered, so none stays in flight.
    g->tc.server().replyText("logreport", "[1, {}]");
    g->client().gameUI().switchTo<game::BattleUI>();
    return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed at exit: the engine's registries are statics of their
    // own, and may already be gone by then.
    static InGame* g = nullptr;
    static int runs = 0;
    if (!g || ++runs % kRunsPerClient == 0) {
        delete g;
        g = freshClient().release();
    }
    json v;
    try {
        v = game::parseBounded(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;
    }
    json reply = v.is_object() ? v : json{{"type", "pve"}, {"log", v}};
    game::BattleUI& battle = g->client().battleUI();
    battle.init();
    battle.BattleHandler(json::array({1, reply}));
    for (int t = 0; t < kMaxTicks && battle.battleState == "playing"; ++t) g->tc.frame(1.0f);
    // The rest that follows would ask the server for the next fight.
    battle.init();
    g->client().dialogManager().closeAllDialog();
    g->client().alertManager().closeAlert();
    return 0;
}
