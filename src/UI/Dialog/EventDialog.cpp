/*
 * Gives event dialogs their shared buttons, period line, reward booking and gem spending. A
 * purchase passes through nested callbacks: the confirm box, the request, then the reply, where
 * the gems leave the bag and the caller's onOk runs. bookRewards filters a list against the item
 * table and hands what remains to the bag in one call.
 */
#include "src/UI/Dialog/EventDialog.h"

#include <fmt/printf.h>

#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/Charge.h"
#include "src/UI/DialogManager.h"
#include "src/UI/MessageManager.h"
#include "src/User.h"

namespace game {

namespace {
constexpr long long kGearItem = 6;
constexpr long long kGemItem = 2;
constexpr long long kTimedItemType = 4;
// The widgets of the shared form, which each event's own layout carries.
constexpr std::string_view kCloseButtons[] = {"btn_close", "btn_close1"};
constexpr std::string_view kChargeButton = "btn_charge";
constexpr std::string_view kPeriodLabel = "lbl_time";
}  // namespace

void EventDialog::onCreate() {
    // btn_close stands in every layout (the test over every view checks it); btn_close1 in some.
    onClick(kCloseButtons[0], [this] { close(); });
    if (ui.find(kCloseButtons[1])) onClick(kCloseButtons[1], [this] { close(); });
    if (ui.find(kChargeButton)) onClick(kChargeButton, [this] { client_.dialogManager().showDialog<Charge>(); });
}

void EventDialog::showPeriod(const nlohmann::json& period) {
    if (absent(period)) return;
    ui.label(kPeriodLabel)->setString(jstr(period));
}

void EventDialog::bookRewards(const std::vector<RewardEntry>& list) {
    const auto& items = client_.configData().cfg_item;
    std::vector<RewardEntry> known;
    bool timed = false;
    for (const auto& entry : list) {
        // Gear entries skip the table lookup, so they are kept whether or not the item table has a
        // row for id 6.
        if (entry.itemid == kGearItem) {
            known.push_back(entry);
            continue;
        }
        const ItemRow* row = findRow(items, entry.itemid);
        if (!row) {
            cclog("%s: reward item %d is not in the item table, skipped", dialogName(), entry.itemid);
            continue;
        }
        // One timed item is enough to set the flag, and later plain items cannot clear it.
        timed = timed || row->type == kTimedItemType;
        known.push_back(entry);
    }
    auto& bag = client_.bagUI();
    bag.addItemArr(known);
    if (timed) bag.setTimeNeedRefresh();
}

void EventDialog::spendGems(long long cost, const std::string& func, nlohmann::json params,
                            std::function<void(const nlohmann::json&)> onOk) {
    // A balance equal to the cost passes: 50 gems can pay a cost of 50.
    if (client_.user().ug < static_cast<double>(cost)) {
        client_.messageManager().show("Not enough Gems!");
        return;
    }
    client_.alertManager().yesno(
        "Purchase confirm", {alertText(fmt::sprintf("It costs %d gems, sure to continue?", cost))},
        [this, cost, func, params = std::move(params), onOk = std::move(onOk)] {
            // The reply comes later than the confirm callback, so this lambda holds its own copies
            // of the cost and onOk.
            sendOk(func, params, [this, cost, onOk](const nlohmann::json& reply) {
                // The gems are booked here as item 2, so onOk must not subtract them again.
                client_.bagUI().reduceItem(kGemItem, static_cast<double>(cost));
                client_.messageManager().show(fmt::sprintf("Gem - %d", cost));
                if (onOk) onOk(reply);
            });
        });
}

void EventDialog::everySecond(std::function<void()> tick) { client_.scheduler().scheduleNode(root(), std::move(tick), 1); }

}  // namespace game
