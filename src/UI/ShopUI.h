#pragma once
// The shop screen: the daily shop, whose goods ids the client decodes and
// prices, and the secret shop, whose offers the server prices; paid refreshes
// of both, buy-all and the Fortune rate. It is the parent that the purchase
// dialogs it opens write back to after a purchase (src/UI/ShopParent.h).

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "src/Model/SecretShopRecord.h"
#include "src/Model/ShopGoods.h"
#include "src/UI/Screen.h"
#include "src/UI/ShopParent.h"

namespace engine::ui {
class ScrollView;
}

namespace game {

class ShopUI : public Screen, public ShopParent {
public:
    static constexpr std::string_view kName = "shopUI";
    static constexpr std::string_view kLayout = "res/ui/shop.json";
    static constexpr std::string_view kTileLayout = "res/ui/shop_item.json";
    explicit ShopUI(Client& c) : Screen(c, kName, kLayout) {}

    // 1 the daily shop, 2 the secret shop; every show starts on 1.
    int curType = 1;
    // The daily shop's price scheme, reply field `v`: 1 the discount scheme.
    long long isOld = 0;
    // Reply field `ts`, kept and not shown.
    double refreshtime = 0;
    // Paid refreshes made today of the daily shop and of the secret shop.
    long long reset1 = 0;
    long long reset2 = 0;
    // Goods ids of the daily shop, in the order of the last sort; the bought
    // ones and the day's count `n` are the parent interface's.
    std::vector<long long> goods;
    // The secret shop's records; a bought one is also in `buysct`.
    std::vector<std::shared_ptr<SecretShopRecord>> goodsct;

    void onShow();
    void bigBtnShow();
    void refreshDifferent();
    void refreshSecret();
    void onGetShop(const nlohmann::json& payload);
    void onGetShopSecret(const nlohmann::json& payload);
    bool isGoodsInBuys(long long id) const;
    void onBuyBtnClick(long long id);
    void onBuyBtnClick2(const std::shared_ptr<SecretShopRecord>& record);
    void buyAll();
    long long resetUg(long long k) const;
    void refreshItems();
    // The four money labels from the player record.
    void writeLabels();

    // --- the parent interface
    void draw() override;
    void drawSct() override;
    void refreshShop() override;
    void showNewRate() override;
    std::size_t itemlist1ChildCount() const override;
    UiDelegate& shopUi() override { return ui; }

private:
    void onCreate() override;
    void onCheckRows() override;
    // One tile of a grid of `count`, three a row from the top.
    UiDelegate placeTile(engine::ui::ScrollView& grid, std::size_t index, std::size_t count);
    void setItemInfo(UiDelegate& tile, const ShopOffer& offer);
    void setItemInfo2(UiDelegate& tile, const std::shared_ptr<SecretShopRecord>& record);
    void onBought(long long id, const nlohmann::json& payload);
    void onRefreshed(int tab, const nlohmann::json& payload);
    void openOffer(const ShopOffer& offer);

    std::shared_ptr<engine::ui::ScrollView> itemlist1;
    std::shared_ptr<engine::ui::ScrollView> itemlist2;
    // The money labels, rewritten the frame after a paid refresh.
    Timer labelsTimer_;
};

}  // namespace game
