// The fullest gear tooltips (an artifact with five gems, listed split; a suit
// piece with its suit block) written into a panel, and the longest help page
// opened in the help dialog: each laid out as the player sees it.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "engine/ui/Layout.h"
#include "src/ConfigData.h"
#include "src/Platform.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/HelpText.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace {

// pstr and ptable hold the same six pairs, once as text and once parsed ("1|60" is {1, 60}), so
// change them together.
game::GearRecord artifact() {
    game::GearRecord g;
    g.ceid = 10101;
    g.etype = 1;
    g.ejob = 1;
    g.star = 4;
    g.uplv = 12;
    g.p1 = 26;
    g.p1value = 400;
    g.pstr = "1|60,2|20,3|20,4|40,7|15,12|10";
    g.ptable = {{1, 60}, {2, 20}, {3, 20}, {4, 40}, {7, 15}, {12, 10}};
    g.pstrmelt = "1|1.1,4|1.2";
    g.score = 900;
    g.oldscore = 700;
    g.advp = 41042;
    g.advlv = 3;
    g.enclv = 4;
    g.encp = 39;
    g.sock = 5;
    g.gemstr = "104,204,304,404,105";
    return g;
}

// Starts from artifact() and keeps its gems, props and scores; clearing advp and setting issuit
// turn it into the suit case.
game::GearRecord suitPiece() {
    game::GearRecord g = artifact();
    g.advp = 0;
    g.etype = 6;
    g.ejob = 0;
    g.issuit = 1;
    g.euser = 1;
    return g;
}

// Shared set-up for the benchmarks below. The config data is loaded before a tooltip is asked for,
// and the user wears five suit pieces for the suit block to find.
struct Tooltips {
    bench::Game game;
    std::shared_ptr<engine::ui::Layout> panel = engine::ui::Layout::create();
    Tooltips() {
        game.client.configData().loadCfgData();
        panel->setContentSize({420, 900});
        auto& user = game.client.user();
        user.senior = 4;
        // The map key and the piece's etype must name the same slot, so etype is overwritten
        // before the piece is stored.
        for (long long slot : {6, 14, 10, 12, 3}) {
            auto piece = suitPiece();
            piece.etype = slot;
            user.userEquips[slot] = piece;
        }
    }
};

}  // namespace

static void BM_TooltipArtifactFiveGemsSplit(benchmark::State& state) {
    Tooltips t;
    const auto gear = artifact();
    auto& common = t.game.client.uiCommon();
    // The one panel is reused by each pass, so a pass also pays for whatever showEquipDetails does
    // with the content left by the pass before.
    for (auto _ : state) benchmark::DoNotOptimize(common.showEquipDetails(t.panel, gear, 2, true, true, 0));
}
BENCHMARK(BM_TooltipArtifactFiveGemsSplit)->Unit(benchmark::kMicrosecond);

static void BM_TooltipSuitPieceWithItsSuit(benchmark::State& state) {
    Tooltips t;
    const auto gear = suitPiece();
    auto& common = t.game.client.uiCommon();
    for (auto _ : state) benchmark::DoNotOptimize(common.showEquipDetails(t.panel, gear, 2, true, false, 1));
}
BENCHMARK(BM_TooltipSuitPieceWithItsSuit)->Unit(benchmark::kMicrosecond);

static void BM_HelpLongestPage(benchmark::State& state) {
    Tooltips t;
    auto& client = t.game.client;
    auto& dialogs = client.dialogManager();
    // helpMain() is called inside the loop, so making the page text is timed together with showing
    // it. The loop does not close the dialog between passes.
    for (auto _ : state) dialogs.showDialog<game::HelpDialog>(game::HelpText::helpMain(client.platform()));
}
BENCHMARK(BM_HelpLongestPage)->Unit(benchmark::kMicrosecond);
