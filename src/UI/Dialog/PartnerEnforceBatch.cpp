/*
 * Lets the player pick filters and a batch size, checks the price against the balance, sends the
 * batch and passes the reply to the parent dialog. onShow sets the mode, the locks and the parent,
 * and start() depends on all three. Mode 1 sends upPartnerTen and mode 2 skillzhuanjingTen; both
 * charge the displayed balances only in the success callback, then close and call the parent's
 * batchEnforce().
 */
#include "src/UI/Dialog/PartnerEnforceBatch.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <vector>

#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "src/Json.h"
#include "src/Model/Cultivation.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/User.h"

namespace game {

void PartnerEnforceBatch::onCreate() {
    for (int i = 1; i <= MAX; ++i) ui.checkBox(fmt::format("checkBox_{}", i));
    ui.label("lb_5");
    ui.label("lb_cost");
    for (long long n : ENFORCE) onClick(fmt::format("btn_{}", n), [this, n] { start(n); });
    onClick("btn_close", [this] { close(); });
}

void PartnerEnforceBatch::onShow(Parent& parent, long long hero, int mode, const Locks& locks) {
    parent_ = &parent;
    partnerid = hero;
    showType = mode;
    // Ordinary mode ignores the locks passed in and treats all five as free, so use stays 0 and no
    // box is disabled.
    lock = mode == 2 ? locks : Locks{1, 1, 1, 1, 1};
    use = 0;
    // Flags {1, 0, 1, 0, 1} give a use of 2 and disable boxes 2 and 4.
    for (int flag : lock) use += flag == 0 ? 1 : 0;
    const long long level = client_.user().ulv;
    for (int i = 1; i <= MAX; ++i) {
        auto box = ui.checkBox(fmt::format("checkBox_{}", i));
        box->setSelected(false);
        // In special mode box i stands for growth i, and a locked growth is no filter.
        box->setEnabled(lock[static_cast<std::size_t>(i - 1)] != 0);
    }
    if (mode == 2) {
        const auto gold = static_cast<long long>(specialGold(level, 1));
        ui.label("lb_cost")->setString(
            use > 0 ? fmt::sprintf("Each cultivation costs %d gold and %d gems.", gold, specialGems(use, 1))
                    : fmt::sprintf("Each cultivation costs %d gold.", gold));
        ui.label("lb_5")->setString("MP improved.");
    } else {
        ui.label("lb_cost")->setString(
            fmt::sprintf("Each cultivation costs %d gold.", static_cast<long long>(cultivationGold(level, 1))));
        ui.label("lb_5")->setString("raise total stats.");
    }
}

// At least one filter must be checked before anything is priced or sent. A balance equal to the
// price is enough.
void PartnerEnforceBatch::start(long long n) {
    std::vector<int> checked;
    for (int i = 1; i <= MAX; ++i)
        if (ui.checkBox(fmt::format("checkBox_{}", i))->isSelected()) checked.push_back(i);
    selects = filterString(checked);
    auto& messages = client_.messageManager();
    if (checked.empty()) {
        messages.show("Please select Filter condition(s).");
        return;
    }
    const auto& user = client_.user();
    const long long level = user.ulv;
    num = n;
    if (showType != 2) {
        const double gold = cultivationGold(level, n);
        if (user.ucoin < gold) {
            messages.show("Require more golds!");
            return;
        }
        sendOk("upPartnerTen", json::array({partnerid, selects, n}), [this, n, gold](const json& payload) {
            client_.messageManager().show(fmt::sprintf("-Gold*%d", static_cast<long long>(gold)));
            client_.gameUI().addUserCoin(-gold);
            // The parent and the filter go into locals before close(), so the call after it reads
            // no member of a dialog that has already closed.
            Parent* parent = parent_;
            const std::string filter = selects;
            close();
            parent->batchEnforce(n, payload, filter);
        });
        return;
    }
    const double gold = specialGold(level, n);
    // Gems are counted per lock and run: at 20 each, two locks over 10 runs come to 400. Without
    // locks only gold is due.
    const long long gems = specialGems(use, n);
    if (user.ucoin < gold) {
        messages.show("Require more golds!");
        return;
    }
    if (user.ug < static_cast<double>(gems)) {
        messages.show("Not enough Gems!");
        return;
    }
    // The order matters to the request: hero id, the five lock flags, the filter, the batch size.
    // PartnerSelectTrain::afterAnswer() builds the same sequence when it continues a batch.
    json params = json::array({partnerid});
    for (int flag : lock) params.push_back(flag);
    params.push_back(selects);
    params.push_back(n);
    sendOk("skillzhuanjingTen", std::move(params), [this, n, gold, gems](const json& payload) {
        auto& messages = client_.messageManager();
        messages.show(fmt::sprintf("-Gold*%d", static_cast<long long>(gold)));
        if (use > 0) messages.show(fmt::sprintf("-gem*%d", gems));
        client_.gameUI().addUserCoin(-gold);
        client_.gameUI().addUserUg(static_cast<double>(-gems));
        Parent* parent = parent_;
        const std::string filter = selects;
        close();
        parent->batchEnforce(n, payload, filter);
    });
}

}  // namespace game
