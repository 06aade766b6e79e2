/*
 * Runs a shop with two tabs, each a grid of tiles rebuilt from lists that a server reply fills.
 * Choosing a tab clears its lists and sends a request; the reply handler stores the offers and
 * draws them, and each tile's buttons send the purchase of that one offer. A purchase reply is
 * booked into the bag and then through the parent interface, which redraws the grid from the
 * updated lists. Daily goods are bare ids that are decoded at each draw, while secret offers are
 * shared records that carry their own bought mark.
 */
#include "src/UI/ShopUI.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Model/Gear.h"
#include "src/Model/ItemUse.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/EquipShopDetail.h"
#include "src/UI/Dialog/ItemDetail.h"
#include "src/UI/Dialog/ShopBuyCoin.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {
constexpr const char* kTabOn = "res/ui/button/btn_105.png";
constexpr const char* kTabOff = "res/ui/button/btn_106.png";
// Dark on the light face of the chosen tab; the others keep white.
constexpr engine::Color3B kTabOnTitle{60, 40, 20};
constexpr const char* kGemIcon = "res/ui/icon/icon_02.png";
constexpr const char* kVipGround = "res/ui/images/img_207.png";
constexpr engine::Color3B kRedToast{255, 0, 0};
constexpr std::size_t kTilesPerRow = 3;
constexpr float kRowPitch = 225;
constexpr long long kGearItem = 6;
// The two sales that halve the refresh cost.
constexpr long long kSaleA = 20002;
constexpr long long kSaleB = 10018;

std::string itemName(Client& client, long long itemid) {
    const ItemRow* row = findRow(client.configData().cfg_item, itemid);
    return row ? row->name : "";
}

std::string equipName(Client& client, long long ceid) {
    const EquipRow* row = findRow(client.configData().cfg_equip, ceid);
    return row ? row->ename : "";
}

// A discount without a badge image gives an empty name, and the badge is then hidden instead of
// loading a texture.
void showBadge(UiDelegate& tile, long long tenths) {
    auto badge = tile.image("img_cheap");
    const std::string image = discountBadge(tenths);
    badge->setVisible(!image.empty());
    if (!image.empty()) badge->loadTexture(image);
}

void showVip(UiDelegate& tile, bool vip) {
    if (!vip) return;  // a fresh tile shows the plain ground and no mark
    tile.layout("Panel_1947")->setBackGroundImage(kVipGround);
    tile.image("img_vip")->setVisible(true);
}
}  // namespace

void ShopUI::onCreate() {
    itemlist1 = ui.scrollView("list_item_1");
    itemlist2 = ui.scrollView("list_item_2");
    for (const char* name : {"lbm_coin", "lbm_ug", "lbm_lv", "bmf_vip", "lbl_rate", "lb_state"}) ui.label(name);
    ui.image("Image_13");
    ui.image("Image_13_0");
    onClickEach("btn_{}", 1, 2, [this](int tab) {
        curType = tab;
        bigBtnShow();
    });
    onClick("btn_buyall", [this] {
        client_.alertManager().yesno("Buy All", {alertText("Buy all items?")}, [this] { buyAll(); });
    });
    onClick("btn_buycoin", [this] { client_.dialogManager().showDialog<ShopBuyCoin>(*this); });
    onClick("btn_refresh", [this] { refreshItems(); });
}

// The tab must be set before bigBtnShow(), which ends by requesting that tab's offers. Every show
// therefore fetches the daily shop anew.
void ShopUI::onShow() {
    writeLabels();
    client_.gameUI().setMainHeaderVisible(true);
    curType = 1;
    bigBtnShow();
}

void ShopUI::writeLabels() { writeMoneyLabels(client_); }

// Paints both tab buttons, shows the grid of `curType` and then fetches its offers, so calling it
// is never only a repaint.
void ShopUI::bigBtnShow() {
    for (int tab = 1; tab <= 2; ++tab) {
        auto button = ui.button(fmt::format("btn_{}", tab));
        button->loadTextureNormal(curType == tab ? kTabOn : kTabOff);
        button->setTitleColor(curType == tab ? kTabOnTitle : UICommon::White);
    }
    itemlist1->setVisible(curType == 1);
    itemlist2->setVisible(curType == 2);
    refreshDifferent();
}

void ShopUI::refreshDifferent() {
    if (curType == 1)
        refreshShop();
    else
        refreshSecret();
}

void ShopUI::refreshShop() {
    // onGetShop() appends to both lists, so they have to be empty before its reply arrives or the
    // old goods would be drawn again. The tiles already on screen stay until draw() runs on the
    // reply.
    goods.clear();
    buys.clear();
    ui.label("lb_state")->setString("Items and Fortune Pts reset at 00:00 server time.");
    ui.image("Image_13")->setVisible(true);
    ui.image("Image_13_0")->setVisible(false);
    itemlist1->setVisible(true);
    itemlist2->setVisible(false);
    ui.button("btn_buycoin")->setVisible(true);
    ui.button("btn_buyall")->setVisible(true);
    sendOk("getShopnew1", json::array(), [this](const json& p) { onGetShop(p); });
}

void ShopUI::refreshSecret() {
    goodsct.clear();
    buysct.clear();
    ui.label("lb_state")->setString("Refresh at 0:00, 18:00 and 21:00 every day.");
    ui.image("Image_13")->setVisible(false);
    ui.image("Image_13_0")->setVisible(true);
    itemlist2->setVisible(true);
    itemlist1->setVisible(false);
    ui.button("btn_buycoin")->setVisible(false);
    ui.button("btn_buyall")->setVisible(false);
    sendOk("getShopSM", json::array(), [this](const json& p) { onGetShopSecret(p); });
}

void ShopUI::onGetShop(const json& payload) {
    const ShopReply r = ShopReply::from(at(payload, 2));
    reset1 = r.reset;
    // The daily reply also brings the secret shop's refresh count. The secret reply is not read
    // for it, so onRefreshed() counts that one up itself.
    reset2 = r.reset1;
    refreshtime = r.ts;
    ui.label("lbl_rate")->setString(fmt::format("{}%", fortuneRate(r.n)));
    n = r.n;
    isOld = r.v;
    goods.insert(goods.end(), r.goods.begin(), r.goods.end());
    buys.insert(buys.end(), r.buys.begin(), r.buys.end());
    draw();
    if (!absent(at(payload, 4))) client_.messageManager().show(jstr(at(payload, 4)), kRedToast);
}

// Only `goodsct` is emptied here; the callers clear `buysct` before the reply is handled.
void ShopUI::onGetShopSecret(const json& payload) {
    goodsct.clear();
    for (const SecretShopRecord& record : recordsFrom<SecretShopRecord>(at(payload, 2))) {
        goodsct.push_back(std::make_shared<SecretShopRecord>(record));
        // Both lists hold the same object, so a mark set through one is seen through the other.
        if (record.buy == 1) buysct.push_back(goodsct.back());
    }
    drawSct();
}

// Sizes the grid for all `count` tiles and adds the tile for `index`, counted from 0. With 7 tiles
// there are (7 + 2) / 3 = 3 rows, 675 high; index 4 falls in column 1 and row 1, at y 675 - 2 *
// 225 = 225. Every call of one draw must pass the same count, or the tiles would be placed against
// different heights.
UiDelegate ShopUI::placeTile(engine::ui::ScrollView& grid, std::size_t index, std::size_t count) {
    const engine::Size visible = grid.getContentSize();
    const std::size_t rows = (count + kTilesPerRow - 1) / kTilesPerRow;
    // Never lower than the visible area: y grows upwards, so a single short row would otherwise
    // not start at the top edge.
    const float height = std::max(visible.height, static_cast<float>(rows) * kRowPitch);
    grid.setInnerContainerSize({visible.width, height});
    UiDelegate tile = loadRow(kTileLayout);
    const float pitch = visible.width / static_cast<float>(kTilesPerRow);
    const float column = static_cast<float>(index % kTilesPerRow);
    const float row = static_cast<float>(index / kTilesPerRow);
    const engine::Size size = tile.rootWidget()->getContentSize();
    // The tile is centred in its third of the width, with half of the spare space on each side.
    tile.nativeUI->setPosition({column * pitch + (pitch - size.width) / 2, height - (row + 1) * kRowPitch});
    grid.addChild(tile.nativeUI);
    return tile;
}

bool ShopUI::isGoodsInBuys(long long id) const { return std::find(buys.begin(), buys.end(), id) != buys.end(); }

void ShopUI::draw() {
    itemlist1->removeAllChildren();
    // Highest slot first; the sort is stable, so goods of equal slot keep the order they had.
    std::stable_sort(goods.begin(), goods.end(),
                     [](long long a, long long b) { return decodeGoods(a).slot > decodeGoods(b).slot; });
    // The offers are gathered before any tile is placed, because the grid's height depends on how
    // many remain after bought goods and those with `r` 0 are left out.
    std::vector<ShopOffer> offers;
    for (long long id : goods) {
        const GoodsCode code = decodeGoods(id);
        if (isGoodsInBuys(id) || code.r == 0) continue;
        offers.push_back(shopOffer(code, isOld == 1, client_.configData()));
    }
    for (std::size_t i = 0; i < offers.size(); ++i) {
        UiDelegate tile = placeTile(*itemlist1, i, offers.size());
        setItemInfo(tile, offers[i]);
    }
    itemlist1->jumpToTop();
}

// Unlike the daily grid, this one keeps a tile for a bought record: setItemInfo2() swaps its buy
// button for the state label.
void ShopUI::drawSct() {
    itemlist2->removeAllChildren();
    // A copy of the pointers is sorted, which leaves `goodsct` in reply order while the tiles
    // still share its records.
    std::vector<std::shared_ptr<SecretShopRecord>> sorted = goodsct;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->index > b->index; });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        UiDelegate tile = placeTile(*itemlist2, i, sorted.size());
        setItemInfo2(tile, sorted[i]);
    }
    itemlist2->jumpToTop();
}

// Before onCreate() has found the grid the count is 0.
std::size_t ShopUI::itemlist1ChildCount() const { return itemlist1 ? itemlist1->getChildrenCount() : 0; }

// Builds one tile of each kind from sample data and adds neither to a grid.
void ShopUI::onCheckRows() {
    UiDelegate tile = loadRow(kTileLayout);
    setItemInfo(tile, shopOffer(decodeGoods(2130523), true, client_.configData()));
    UiDelegate secret = loadRow(kTileLayout);
    setItemInfo2(secret, std::make_shared<SecretShopRecord>());
}

void ShopUI::setItemInfo(UiDelegate& tile, const ShopOffer& offer) {
    auto name = tile.label("lbl_name");
    name->setString(offer.ename);
    name->setTextColor(User::starToColor(offer.star));
    auto picture = tile.image("item_img");
    if (offer.isItem == 1) {
        // `isItem` 1 is gear, whose picture is chosen from a gear record; only the template id and
        // the star are filled in for it. Other offers take the item picture with their count.
        GearRecord shown;
        shown.ceid = offer.ceid;
        shown.star = offer.star;
        client_.uiCommon().setEquipImg(picture, &shown);
    } else {
        client_.uiCommon().setItemImg(picture, offer.ceid, static_cast<double>(offer.num), false, offer.star);
    }
    // Only gem prices change the icon; for gold the tile keeps the one from its layout.
    if (offer.buytype == 2) tile.image("icon_cost")->loadTexture(kGemIcon);
    tile.label("txt_cost")->setString(numText(static_cast<double>(offer.price)));
    showBadge(tile, offer.cheap);
    showVip(tile, offer.senior == 1);
    onClick(tile.button("btn_buy"), [this, id = offer.eid] { onBuyBtnClick(id); }, "0");
    // The offer is captured by value, because the list it comes from is local to draw() and gone
    // by the time of a tap.
    onClick(tile.image("item"), [this, offer] { openOffer(offer); });
}

void ShopUI::openOffer(const ShopOffer& offer) {
    if (offer.isItem == 2) {
        ItemDetail::openShop(client_, *this, offer.ceid, offer.eid, static_cast<double>(offer.num), offer.star,
                             offer.cheap, static_cast<double>(offer.price), offer.buytype);
        return;
    }
    const EquipRow* row = findRow(client_.configData().cfg_equip, offer.ceid);
    // The tables may lack the gear template; the tap is then logged and opens nothing.
    if (!row) {
        cclog("shop: goods %d names gear template %d, which the tables lack", offer.eid, offer.ceid);
        return;
    }
    client_.dialogManager().showSubDialog<EquipShopDetail>(ui.nativeUI, *row, offer.star, offer.eid, *this,
                                                           offer.cheap, static_cast<double>(offer.price),
                                                           static_cast<long long>(offer.buytype));
}

// Fills a tile from a record priced by the server. The cost is named in words by its type, so the
// cost icon is hidden in favour of the label.
void ShopUI::setItemInfo2(UiDelegate& tile, const std::shared_ptr<SecretShopRecord>& record) {
    const SecretShopRecord& r = *record;
    auto name = tile.label("lbl_name");
    name->setString(r.ename);
    name->setTextColor(User::starToColor(r.frame));
    client_.uiCommon().setItemImg(tile.image("item_img"), r.itemid, r.num, false, r.frame);
    tile.image("icon_cost")->setVisible(false);
    auto kind = tile.label("lb_cost");
    kind->setVisible(true);
    kind->setString(costTypeName(r.ctype));
    tile.label("txt_cost")->setString(numText(r.cnum));
    tile.button("btn_buy")->setVisible(r.buy != 1);
    tile.label("lb_cost_state")->setVisible(r.buy == 1);
    showBadge(tile, r.rate);
    // Offers with index 6, 7 and 8 get the VIP look; here it follows from the position alone, not
    // from a flag as in the daily shop.
    showVip(tile, r.index >= 6 && r.index <= 8);
    // The handler holds the shared record and not a copy, so the purchase marks the very record
    // the grid draws.
    onClick(tile.button("btn_buy"), [this, record] { onBuyBtnClick2(record); }, "0");
    onClick(tile.image("item"), [this, record] { ItemDetail::openSecret(client_, *this, record); });
}

// --- purchases

void ShopUI::onBuyBtnClick(long long id) {
    send("buyEquip", json::array({id}), [this, id](const json& p) {
        // Results 1 and 2 are the two forms of a successful purchase, and onBought() tells them
        // apart.
        if (refused(p, {1, 2})) return;
        onBought(id, p);
    });
}

// Books one daily purchase. With result 1 the reply holds a gear record and the updated player
// record; with result 2 it holds an entry with its price, and dailyPaid() takes that price off
// locally.
void ShopUI::onBought(long long id, const json& p) {
    BagUI& bag = client_.bagUI();
    MessageManager& messages = client_.messageManager();
    if (jint(at(p, 1)) == 1) {
        // Gear: its price comes with the player's record.
        const GearRecord gear = GearRecord::from(at(p, 2));
        messages.show(fmt::sprintf("You got: %s", equipName(client_, gear.ceid)));
        bag.addEquipToBag(gear, true);
        client_.gameUI().onLoadUinfo(at(p, 3));
        dailyBought(id);
        return;
    }
    const BoughtEntry bought = BoughtEntry::from(at(p, 2));
    const RewardEntry& entry = bought.entry;
    // An entry with this item id carries a whole gear record, which goes to the equipment as one
    // piece instead of raising an item count.
    if (entry.itemid == kGearItem) {
        messages.show("Completed!");
        bag.addEquipToBag(entry.gear, true);
        playEffectSound(client_, "newequip");
    } else {
        messages.show(fmt::sprintf("You've bought %d %s.", whole(entry.count), itemName(client_, entry.itemid)));
        bag.addItem(entry.itemid, entry.count);
        playEffectSound(client_, "main");
    }
    dailyBought(id);
    dailyPaid(client_, bought);
}

void ShopUI::onBuyBtnClick2(const std::shared_ptr<SecretShopRecord>& record) {
    // The capture keeps the record alive until the reply, even if a refresh has emptied `goodsct`
    // in the meantime.
    sendOk("buyEquipNew", json::array({2, record->index}), [this, record](const json& p) {
        secretBought(client_, record, p);
        if (itemlist2->getChildrenCount() == 0) refreshSecret();
    });
}

void ShopUI::buyAll() {
    // One request for each, all in flight at once; each reply is booked alone.
    for (long long id : goods)
        if (!isGoodsInBuys(id)) onBuyBtnClick(id);
}

long long ShopUI::resetUg(long long k) const {
    const User& user = client_.user();
    // The two sales are joined into one flag, so having both active lowers the cost no further
    // than one does.
    return refreshCost(k, user.onSaleOrNot(kSaleA) || user.onSaleOrNot(kSaleB));
}

void ShopUI::refreshItems() {
    // The tab is fixed at the tap and passed along, so the request and its reply belong to the
    // shop whose price was shown, even if `curType` changes before the answer.
    const int tab = curType;
    // The price is that of the next refresh: after 2 refreshes today, resetUg() is asked for
    // number 3.
    const long long cost = resetUg((tab == 1 ? reset1 : reset2) + 1);
    client_.alertManager().yesno(
        "Refresh", {alertText(fmt::sprintf("Spend %d Gems to refresh the shop. Are you sure?", cost))}, [this, tab] {
            send(tab == 1 ? "resetShop1" : "resetShopSM", json::array(),
                 [this, tab](const json& p) { onRefreshed(tab, p); });
        });
}

// Result 0 shows the server's message and 1 is success; any other result changes nothing.
void ShopUI::onRefreshed(int tab, const json& p) {
    const long long result = jint(at(p, 1));
    if (result == 0) client_.messageManager().show(jstr(at(p, 2)));
    if (result != 1) return;
    client_.gameUI().loadUinfo();
    if (tab == 1) {
        // Emptied first for the same reason as in refreshShop(): the handler adds to these lists.
        goods.clear();
        buys.clear();
        onGetShop(p);
    } else {
        goodsct.clear();
        buysct.clear();
        ++reset2;
        onGetShopSecret(p);
    }
    labelsTimer_ = after(0, [this] { writeLabels(); });
}

// Flips the label: it shrinks to no height, changes its text while flat and springs back to full
// size.
void ShopUI::showNewRate() {
    auto rate = ui.label("lbl_rate");
    // The label owns the running action, so the callback holds it weakly; a strong pointer would
    // make the two keep each other alive.
    std::weak_ptr<engine::ui::Text> weak = rate;
    const std::string text = fmt::format("{}%", fortuneRate(n));
    // A second purchase during the flip drops the first one, so an older rate cannot be written
    // after the newer, and the new flip still ends at full scale.
    rate->stopAllActions();
    rate->runAction(engine::sequence({engine::scaleTo(0.3f, 1, 0), engine::callFunc([weak, text] {
                                          if (auto label = weak.lock()) label->setString(text);
                                      }),
                                      engine::easeBackOut(engine::scaleTo(0.3f, 1, 1))}));
}

}  // namespace game
