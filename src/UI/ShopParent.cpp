/*
 * Carries a confirmed purchase into the screen it was opened from. The sold id or record is
 * entered in its bought list before the redraw, because the redraw tells what is sold from that
 * list or from the record's own mark. Money changes come before the labels are written, since the
 * labels are filled from the player record and not from the reply.
 */
#include "src/UI/ShopParent.h"

#include <fmt/printf.h>

#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Model/ItemUse.h"
#include "src/UI/BagUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/MainHeader.h"
#include "src/UI/MessageManager.h"
#include "src/User.h"

namespace game {

namespace {

void refreshHeader(Client& client) {
    if (MainHeader* header = client.gameUI().mainHeader()) header->refreshUinfoDisplay();
}

}  // namespace

void ShopParent::dailyBought(long long goodsId) {
    buys.push_back(goodsId);
    draw();
    // A parent that overrides neither call gets a count of 0 here and then the empty base
    // refreshShop(), so nothing is fetched.
    if (itemlist1ChildCount() == 0) refreshShop();
}

void ShopParent::dailyPaid(Client& client, const BoughtEntry& bought) {
    GameUI& game = client.gameUI();
    if (bought.buytype == 1)
        game.addUserCoin(-bought.price);
    else
        game.addUserUg(-bought.price);
    refreshHeader(client);
    writeMoneyLabels(client);
    // Raised before the rate is shown, because the shop's showNewRate() reads `n`.
    n += 1;
    showNewRate();
}

void ShopParent::secretBought(Client& client, const std::shared_ptr<SecretShopRecord>& record, const json& payload) {
    const std::vector<RewardEntry> entries = rewardEntries(at(payload, 2));
    client.bagUI().addItemArr(entries, false);
    for (const auto& e : entries) {
        const ItemRow* row = findRow(client.configData().cfg_item, e.itemid);
        client.messageManager().show(fmt::sprintf("You've bought %d %s.", whole(e.count), row ? row->name : ""));
    }
    playEffectSound(client, "main");
    // The grid shares this record, so the mark must be set before drawSct() reads it.
    record->buy = 1;
    buysct.push_back(record);
    drawSct();
    client.gameUI().onLoadUinfo(at(payload, 3));
    refreshHeader(client);
    writeMoneyLabels(client);
}

void ShopParent::writeMoneyLabels(Client& client) {
    UiDelegate& pui = shopUi();
    if (!pui) return;
    const User& u = client.user();
    auto write = [&](std::string_view name, const std::string& text) {
        if (auto l = std::dynamic_pointer_cast<engine::ui::Text>(pui.find(name))) l->setString(text);
    };
    write("lbm_coin", fmt::sprintf("%s", numText(u.ucoin)));
    write("lbm_ug", fmt::sprintf("%d", whole(u.ug)));
    write("lbm_lv", fmt::sprintf("Level: %d", u.ulv));
    write("bmf_vip", fmt::sprintf("V%d", u.vip));
}

}  // namespace game
