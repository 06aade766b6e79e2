#pragma once
// The screen a buying popup was opened from: the shop, the honour shop and the
// manor's market take this role. After a confirmed purchase the popup books
// the goods into the bag and then writes back here: the bought lists, the
// redraws and the money labels. Each kind of offer uses its own members:
//
//   daily offer    buys, draw(), itemlist1ChildCount(), refreshShop(), n,
//                  showNewRate(), labels lbm_coin, lbm_ug, lbm_lv, bmf_vip
//   secret offer   buysct, drawSct(), the same four labels
//   honour offer   buys, draw(), getShopItem(), label lbl_honor
//
// so a parent overrides the operations of the offers it opens and leaves the
// others as they are. Labels are looked up by name in shopUi() and written
// only where the parent has them.
//
// What a confirmed purchase does to the parent is booked here once, for the
// shop's own buttons and for the popups alike.

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "src/Functions.h"
#include "src/Model/SecretShopRecord.h"

namespace game {

class Client;
struct BoughtEntry;

class ShopParent {
public:
    virtual ~ShopParent() = default;

    // Goods ids bought: the daily shop's, or the honour shop's.
    std::vector<long long> buys;
    // The daily shop's purchases of the day.
    long long n = 0;
    // Secret-shop records bought. A record is the parent's own: a purchase
    // sets its `buy` to 1 and appends it here, so the grid that holds it
    // shows it bought.
    std::vector<std::shared_ptr<SecretShopRecord>> buysct;

    // Rebuilds the daily offers (the honour shop: its six offers) from what is not bought.
    virtual void draw() {}
    // Redraws the secret offers, bought ones marked.
    virtual void drawSct() {}
    // Clears the daily lists and fetches the daily shop again.
    virtual void refreshShop() {}
    // Shows the rate that follows from `n`.
    virtual void showNewRate() {}
    // The honour shop: fetches a new batch of offers.
    virtual void getShopItem() {}
    // The tiles left in the daily-offer grid.
    virtual std::size_t itemlist1ChildCount() const { return 0; }

    // The parent's widgets, where the money labels are looked up by name.
    virtual UiDelegate& shopUi() = 0;

    // --- the bookings of a purchase
    // A daily offer bought: its id joins `buys`, the offers are redrawn and,
    // when no tile is left, fetched again.
    void dailyBought(long long goodsId);
    // A daily offer paid for (`buyEquip` result 2): the price leaves the gold
    // (buytype 1) or the gems, the header and the money labels follow, the
    // day's count rises and the rate shows it.
    void dailyPaid(Client& client, const BoughtEntry& bought);
    // A secret offer bought (`buyEquipNew` result 1, `payload` its reply):
    // each entry booked with "You've bought %d %s.", the record marked bought
    // and redrawn, the player record of [3] applied, the header and the money
    // labels rewritten.
    void secretBought(Client& client, const std::shared_ptr<SecretShopRecord>& record,
                      const nlohmann::json& payload);
    // "%s" gold, "%d" gems, "Level: %d", "V%d", where the parent has the labels.
    void writeMoneyLabels(Client& client);
};

}  // namespace game
