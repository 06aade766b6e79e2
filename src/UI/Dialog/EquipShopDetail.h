#pragma once
// The gear offer of the daily shop, opened from a gear tile over the shop. For
// now the dialog with its layout and what the shop hands over; its content
// comes with its own rules.

#include <string_view>

#include "src/ConfigData.h"
#include "src/UI/Dialog.h"

namespace game {

class ShopParent;

class EquipShopDetail : public Dialog {
public:
    static constexpr std::string_view kName = "EquipShopDetail";
    static constexpr std::string_view kLayout = "res/ui/shop_equip.json";
    explicit EquipShopDetail(Client& c) : Dialog(c, kName, kLayout) {}

    // The gear template row, the offer's grade, the goods id, the shop, the
    // discount, the price and its kind (1 gold, 2 gems).
    void onShow(const EquipRow& row, long long grade, long long goodsId, ShopParent& shop, long long offerCheap,
                double offerPrice, long long offerBuytype) {
        equip = row;
        star = grade;
        eid = goodsId;
        parent = &shop;
        cheap = offerCheap;
        price = offerPrice;
        buytype = offerBuytype;
    }

    ShopParent* parent = nullptr;
    EquipRow equip;
    long long star = 0;
    long long eid = 0;
    long long cheap = 0;
    double price = 0;
    long long buytype = 0;

private:
    void onCreate() override { onClick("btn_close", [this] { close(); }); }
};

}  // namespace game
