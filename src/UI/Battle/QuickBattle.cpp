// Quick combat: two hours of fights on the farming map bought for gems. The
// server fights them and answers with a report; the loop goes on meanwhile.

#include <fmt/printf.h>

#include "engine/ui/RichText.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Dialog/Charge.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/Map.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr long long kTopVip = 15;
constexpr engine::Color3B kNote{152, 84, 162};
constexpr engine::Color3B kVip{209, 201, 1};

engine::ui::RichElementPtr white(const std::string& text) { return RTE(text, 25, UICommon::White); }

}  // namespace

// Takes the number of purchases already made and gives the price of the next. With none made it is
// 30; after 1 or 2 it is 50, so with 4 made the fifth costs 90. From 15 on it stays at 400.
long long BattleUI::quickPrice(long long bought) {
    if (bought <= 0) return 30;
    if (bought <= 2) return 50;
    if (bought <= 5) return 90;
    if (bought <= 9) return 150;
    if (bought <= 14) return 250;
    return 400;
}

void BattleUI::quickBattle() {
    const User& user = client_.user();
    // A VIP level without a table row counts as an allowance of 0. The lambda is copied into the
    // callbacks below because they run after quickBattle has returned.
    auto allowance = [this](long long vip) {
        const VipRow* row = findRow(client_.configData().cfg_vip, vip);
        return row ? row->quickpve : 0;
    };
    // The purchases left are the allowance less those made: with 5 allowed and 2 made, the text
    // offers 3 more at 50 gems.
    const RichElements ask = {
        white("Quick Combat for 2 hours will cost"),
        RTE(std::to_string(quickPrice(user.pvequick)), 25, UICommon::Purple), white(" gems, sure to continue?"),
        RTE(fmt::sprintf("(You are VIP%d. You can buy %d more times.", user.vip, allowance(user.vip) - user.pvequick),
            20, kNote),
        RTE(" Reset at 06:00 a.m.)", 20, kNote)};
    auto openCharge = [this] { client_.dialogManager().showDialog<Charge>(); };

    client_.alertManager().yesno("Quick", ask, [this, allowance, openCharge] {
        // Nothing is sent until the player agrees, and the map id is read at that moment, so a map
        // changed while the question is open is the one that counts.
        send("pvequick", json::array({client_.map().mapid}), [this, allowance, openCharge](const json& payload) {
            if (jint(at(payload, 1)) == 1) {
                // The inner handler: a fault here goes to the command link's
                // guard, and the fight in play keeps going.
                _BattleHandler(payload);
                client_.gameUI().loadUinfo();
                return;
            }
            // On refusal the third element holds the reason: 1 for no purchases left, 2 for too
            // few gems. Other codes show no message. The VIP level is read again here, as it may
            // have changed since the question was asked.
            const long long code = jint(at(payload, 2));
            const long long vip = client_.user().vip;
            if (code == 1) {
                RichElements runs = {white("You are"),
                                     RTE(fmt::sprintf("VIP%d", vip), 25, kVip),
                                     white(", and you can use Quick Combat"),
                                     RTE(std::to_string(allowance(vip)), 25, UICommon::Green),
                                     white(" times."),
                                     RTE("(consumed)\n", 25, UICommon::Red)};
                // From this level up there is no next level to advertise, so the player gets a
                // plain notice without the way to Charge.
                if (vip >= kTopVip) {
                    client_.alertManager().ok("No Quick Combat Left", runs);
                    return;
                }
                runs.insert(runs.end(), {white("Next level"), RTE(fmt::sprintf("VIP%d", vip + 1), 25, kVip),
                                         white(", and you can use Quick Combat"),
                                         RTE(std::to_string(allowance(vip + 1)), 25, UICommon::Green), white("times")});
                client_.alertManager().yesno("No more chances", runs, openCharge, "Charge");
            } else if (code == 2) {
                client_.alertManager().yesno("Not enough Gems!", {white("Not enough Gems! Buy now!")}, openCharge,
                                             "Charge");
            }
        });
    });
}

}  // namespace game
