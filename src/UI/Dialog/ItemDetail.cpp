/*
 * Shows one item with what can be done with it: its uses from the bag, or a purchase from one of
 * three shops. The static openers pack the item's origin into a context and an offer, and onShow
 * turns these into a mode, an action and a set of visible buttons. A click sends a request, and
 * the bag and player record are changed only in the reply. By then the dialog may be closed or
 * show something else, so replies to uses compare a snapshot of what was sent with what is on
 * screen before touching the tile.
 */
#include "src/UI/Dialog/ItemDetail.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Model/ShopGoods.h"
#include "src/Platform.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/EquipDetail.h"
#include "src/UI/Dialog/GemUp.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MainUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/ShopParent.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

// Item ids with handling of their own. Gear is the odd one: it is booked as gear records, the
// others by count.
constexpr long long kGold = 1;
constexpr long long kGear = 6;
constexpr long long kHonour = 7;
constexpr long long kArtifactPieces = 4;
constexpr long long kBossTicket = 11;
// A jewel batch: 100 of level 1 into 20 of level 4 for 10 million gold.
constexpr double kBatchGold = 10000000;
constexpr double kBatchJewels = 100;
// The lowest player level for a single upgrade and for resolving.
constexpr long long kJewelLevelGate = 15;

// Modes carried in the context. They choose the tile's look and the purchase request; the mode "0"
// stands for a show from the bag.
const char* const kDailyShop = "shop";
const char* const kSecretShop = "shop1";
const char* const kHonourShop = "honore";

}  // namespace

// --- the ways in

ItemDetail& ItemDetail::open(Client& client, long long itemid) {
    // No offer is passed: the tile takes its count from the player's items.
    return client.dialogManager().showDialog<ItemDetail>(itemid, true, Context{std::string("0")});
}

// The whole record goes along, because its end time is needed to tell this stack from others of
// the same item.
ItemDetail& ItemDetail::open(Client& client, const TimedItemRecord& record) {
    return client.dialogManager().showDialog<ItemDetail>(record.itemid, true, Context{record});
}

ItemDetail& ItemDetail::openShop(Client& client, ShopParent& parent, long long itemid, long long goodsId, double num,
                                 long long star, long long cheap, double price, long long buytype) {
    // The last field stays null, as a daily purchase is sent by goods id alone.
    ItemOffer offer{goodsId, &parent, num, star, cheap, price, buytype, nullptr};
    return client.dialogManager().showDialog<ItemDetail>(itemid, false, Context{std::string(kDailyShop)}, offer);
}

ItemDetail& ItemDetail::openSecret(Client& client, ShopParent& parent, std::shared_ptr<SecretShopRecord> record) {
    const SecretShopRecord& r = *record;
    // The record travels with the offer because the purchase is sent by the record's index, not by
    // the item id stored first here.
    ItemOffer offer{r.itemid, &parent, r.num, r.frame, r.rate, r.cnum, r.ctype, record};
    return client.dialogManager().showDialog<ItemDetail>(r.itemid, false, Context{std::string(kSecretShop)}, offer);
}

ItemDetail& ItemDetail::openHonor(Client& client, ShopParent& parent, const engine::NodePtr& node, long long goodsId) {
    ItemOffer offer;
    offer.eid = goodsId;
    offer.parent = &parent;
    offer.num = 1;
    // The item id is the goods id without its last five digits: goods 1200003 is item 12.
    return client.dialogManager().showSubDialog<ItemDetail>(node, goodsId / 100000, false,
                                                            Context{std::string(kHonourShop)}, offer);
}

// --- the tree

void ItemDetail::onCreate() {
    lbl_title_ = ui.label("lbl_title");
    time_des_ = ui.label("time_des");
    label_ = ui.label("label");
    txt_cost_ = ui.label("txt_cost");
    lb_cost_ = ui.label("lb_cost");
    lb_buy_ = ui.label("lb_buy");
    item_img_ = ui.image("item_img");
    icon_cost_ = ui.image("icon_cost");
    img_cheap_ = ui.image("img_cheap");
    pnl_info_ = ui.layout("pnl_info");
    btn_gem_ = ui.button("btn_gem");
    btn_gem_dec_ = ui.button("btn_gem_dec");
    btn_batch_ = ui.button("btn_batch");
    btn_one_ = ui.button("btn_one");
    btn_ten_ = ui.button("btn_ten");
    btn_use_ = ui.button("btn_use");
    btn_build_ = ui.button("btn_build");
    btn_close1_ = ui.button("btn_close1");
    btn_buy_ = ui.button("btn_buy");

    onClick("btn_close", [this] { close(); });
    onClick("pnl_back", [this] { close(); });
    onClick(btn_close1_, [this] { close(); });
    onClick(btn_gem_, [this] { upgradeJewel(); });
    onClick(btn_batch_, [this] { batchUpgrade(); });
    onClick(btn_gem_dec_, [this] { resolveJewel(); });
    // The two count buttons sound as the item they spend.
    onClick(btn_one_, [this] { useMany(1); }, "0");
    onClick(btn_ten_, [this] { useMany(10); }, "0");
    onClick(btn_build_, [this] { buildArtifact(); }, "consolidate");
    onClick(btn_use_, [this] { use(); });
    onClick(btn_buy_, [this] { buy(); });
}

// Bag and shop shows both end here, so the bag page is asked to refresh on a close however the
// dialog was opened.
void ItemDetail::onClose() { client_.bagUI().refreshUI(); }

// --- the show

void ItemDetail::onShow(long long id, bool canUse, const Context& ctx, const ItemOffer& offer) {
    // Each offer field is overwritten, so a bag show after a shop show keeps no earlier shop
    // pointer or record.
    itemid = id;
    eid = offer.eid;
    parent = offer.parent;
    num = offer.num;
    star = offer.star;
    cheap = offer.cheap;
    price = offer.price;
    buytype = offer.buytype;
    item = offer.item;
    canUse_ = canUse;
    const auto* timed = std::get_if<TimedItemRecord>(&ctx);
    // The context holds either a timed record or a mode. A timed record counts as a bag show, and
    // an end time of 0 marks an item without one.
    mode_ = timed ? "0" : std::get<std::string>(ctx);
    endts_ = timed ? timed->endts : 0;

    // An id without a config row can still be shown, with type 0 and an empty description.
    const ItemRow* row = findRow(client_.configData().cfg_item, itemid);
    itemtype = row ? row->type : 0;
    action_ = itemAction(itemid, itemtype, timed ? timed->buffts : 0);
    // This has to come before drawTile: it hides time_des_, which drawTile turns on again for a
    // timed item.
    showActions(action_);

    // Only on these four channels does the title become the item's name; elsewhere it keeps the
    // layout's text.
    const std::string& channel = client_.platform().platformType;
    if (row && (channel == Platform::platform_gangtaien || channel == Platform::platform_gangtaiiosen ||
                channel == Platform::platform_asianen || channel == Platform::platform_asianenios))
        lbl_title_->setString(itemTitle(row->name));

    drawTile(ctx);

    // An empty path means there is no badge, and then no texture is loaded.
    const std::string badge = discountBadge(cheap);
    img_cheap_->setVisible(!badge.empty());
    if (!badge.empty()) img_cheap_->loadTexture(badge);

    pnl_info_->removeAllChildren();
    auto desc = client_.uiCommon().createRichText(pnl_info_, {RTE(row ? row->desc : "", 25, UICommon::White)});
    desc->setTouchEnabled(false);

    // The action was worked out from the item alone, so its buttons are taken away again when the
    // item is not the player's to use.
    if (!canUse) {
        for (const auto& b : {btn_gem_, btn_gem_dec_, btn_batch_, btn_one_, btn_ten_, btn_use_, btn_build_, btn_close1_})
            b->setVisible(false);
        // A secret offer whose record has buy set to 1 gets the label in place of the buy button,
        // so it cannot be ordered again from here.
        if (mode_ == kSecretShop && item && item->buy == 1)
            lb_buy_->setVisible(true);
        else if (mode_ == kDailyShop || mode_ == kHonourShop || mode_ == kSecretShop)
            btn_buy_->setVisible(true);
    }
}

void ItemDetail::showActions(ItemAction action) {
    // Everything is hidden first, so each case below only has to turn on its own widgets and
    // nothing is left from the previous show.
    for (const auto& b :
         {btn_gem_, btn_gem_dec_, btn_batch_, btn_one_, btn_ten_, btn_use_, btn_build_, btn_close1_, btn_buy_})
        b->setVisible(false);
    lb_buy_->setVisible(false);
    time_des_->setVisible(false);
    switch (action) {
        case ItemAction::Jewel: {
            const long long level = jewelLevel(itemid);
            btn_gem_->setVisible(true);
            // The batch upgrade starts from level 1 jewels only, so other levels do not offer it.
            btn_batch_->setVisible(level == 1);
            // Resolving is offered from level 4 on, with a preview of the jewel and number it
            // yields. Without a config row the preview has an empty name or a 0.
            if (level >= 4) {
                btn_gem_dec_->setVisible(true);
                const auto& cfg = client_.configData();
                const GemRow* gem = findRow(cfg.cfg_gem, itemid);
                const GemRow* to = gem ? findRow(cfg.cfg_gem, gem->downto) : nullptr;
                time_des_->setString(
                    fmt::sprintf("to get %s*%d", to ? to->name : "", gem ? gem->downnum : 0LL));
                time_des_->setVisible(true);
            }
            break;
        }
        case ItemAction::MedalPotion:
        case ItemAction::JewelBag:
            // Two actions share the count buttons; useMany tells them apart by the stored action.
            btn_one_->setVisible(true);
            btn_ten_->setVisible(true);
            break;
        case ItemAction::ArtifactPieces:
            btn_build_->setVisible(true);
            break;
        case ItemAction::BossTicket:
        case ItemAction::SkillRune:
        case ItemAction::TimedItem:
            btn_use_->setVisible(true);
            break;
        case ItemAction::None:
            btn_close1_->setVisible(true);
            break;
    }
}

void ItemDetail::drawTile(const Context& ctx) {
    // The widgets are of different classes, so the list holds pointers to their common base.
    for (engine::ui::Widget* w : std::initializer_list<engine::ui::Widget*>{label_.get(), icon_cost_.get(),
                                                                            txt_cost_.get(), lb_cost_.get()})
        w->setVisible(false);
    UICommon& common = client_.uiCommon();
    if (mode_ == kDailyShop || mode_ == kSecretShop) {
        // Count and frame come from the offer here, since the player need not own any of the item.
        common.setItemImg(item_img_, itemid, num, false, star);
        label_->setVisible(true);
        txt_cost_->setVisible(true);
        txt_cost_->setString(numText(price));
        // The daily shop shows its currency as an icon, the secret shop as a name.
        if (mode_ == kDailyShop) {
            icon_cost_->setVisible(true);
            icon_cost_->loadTexture(buytype == 1 ? "res/ui/icon/icon_01.png" : "res/ui/icon/icon_02.png");
        } else {
            lb_cost_->setVisible(true);
            lb_cost_->setString(costTypeName(buytype));
        }
    } else if (mode_ == kHonourShop) {
        common.setItemImg(item_img_, itemid, num, true);
    } else if (const auto* timed = std::get_if<TimedItemRecord>(&ctx)) {
        time_des_->setString(vanishText(timed->endts));
        time_des_->setVisible(true);
        // The bag's own record, whose count the uses lower; the opener's copy
        // when the bag holds it no more.
        buffItem = *timed;
        // Both id and end time must match, as the same item can be held in stacks that end at
        // different times.
        for (const auto& held : client_.user().userTimeItems)
            if (held.itemid == timed->itemid && held.endts == timed->endts) buffItem = held;
        common.setItemImg(item_img_, itemid, static_cast<double>(buffItem.count));
    } else {
        // An item the player no longer holds is drawn with a count of 0.
        const auto& items = client_.user().userItems;
        auto held = items.find(itemid);
        common.setItemImg(item_img_, itemid, held == items.end() ? 0 : held->second);
    }
}

// --- what the replies touch

bool ItemDetail::showing(const Sent& s) const {
    // True only while the dialog is open, in a bag show, on the very stack that was sent. The end
    // time matters: two stacks of one item ending at 1000 and 2000 share an item id, and a reply
    // for the first must not change the tile of the second.
    return isShown() && canUse_ && itemid == s.itemid && endts_ == s.endts;
}

void ItemDetail::tileCount(long long count) {
    // When the tile already has a count label only its text is changed; otherwise the whole tile
    // is drawn again with the count.
    auto label = std::dynamic_pointer_cast<engine::ui::Text>(item_img_->getChildByTag(UICommon::kTagCount));
    if (label)
        label->setString(fmt::sprintf("x%d", count));
    else
        client_.uiCommon().setItemImg(item_img_, itemid, static_cast<double>(count));
}

void ItemDetail::countOrClose(const Sent& s) {
    if (!showing(s)) return;
    // The count is read from the bag, so callers must book the reply's costs and gains before
    // calling this.
    const long long left = client_.bagUI().getItemCount(s.itemid);
    if (left <= 0)
        close();
    else
        tileCount(left);
}

namespace {

std::string itemName(Client& client, long long itemid) {
    const ItemRow* row = findRow(client.configData().cfg_item, itemid);
    return row ? row->name : "";
}

// Books a gain (a cost when sign is -1): gear as new gear, any other item by count.
void book(Client& client, const RewardEntry& e, int sign = 1) {
    BagUI& bag = client.bagUI();
    if (e.itemid == kGear) {
        if (sign > 0)
            bag.addItem(kGear, e.gear);
        else
            bag.reduceItem(kGear, e.gear);
    } else {
        // With sign -1 a cost of 100 is added as -100, so one call serves both directions.
        bag.addItem(e.itemid, sign * e.count);
    }
}

// "You got: %s*%s" for each gain, booked.
void bookGains(Client& client, const std::vector<RewardEntry>& gains) {
    for (const auto& e : gains) {
        book(client, e);
        client.messageManager().show(fmt::sprintf("You got: %s*%s", itemName(client, e.itemid), numText(e.count)));
    }
}

}  // namespace

// --- jewels

void ItemDetail::upgradeJewel() {
    if (client_.user().ulv < kJewelLevelGate) {
        client_.messageManager().show("Unlocks at Lv.15");
        return;
    }
    // Taken before the close, so the next dialog's jewel does not depend on the state of this one.
    const long long jewel = itemid;
    close();
    client_.dialogManager().showDialog<GemUp>(jewel);
}

void ItemDetail::batchUpgrade() {
    // Taken at the click, so the confirmation and the reply both stay with this jewel even if the
    // dialog shows another by then.
    const Sent s = sentFor();
    client_.alertManager().yesno(
        "To Lv.4",
        {RTE("It costs 10 million gold to upgrade 100 jewels of lv.1 into 20 ones of lv.4. Are you sure to continue?",
             25, UICommon::White)},
        [this, s] {
            // Gold and jewels are checked when the player confirms, not when the question opens,
            // so the check sees what is held at that moment.
            if (client_.user().ucoin < kBatchGold) {
                client_.messageManager().show("Require more golds!");
                return;
            }
            if (client_.bagUI().getItemCount(s.itemid) < kBatchJewels) {
                client_.messageManager().show("Require more jewels.");
                return;
            }
            sendOk("upGemnew1", json::array({s.itemid}), [this, s](const json& p) {
                const GemBatchReply r = GemBatchReply::from(p);
                client_.bagUI().setNeedRefresh();
                // What is booked and announced comes from the reply; the batch constants only
                // serve the checks before sending.
                for (const auto& e : r.costs) {
                    book(client_, e, -1);
                    const std::string name = itemName(client_, e.itemid), count = numText(e.count);
                    client_.messageManager().show(e.itemid == kGold ? fmt::sprintf("-%s*%s", name, count)
                                                                    : fmt::sprintf("Costs %s*%s", name, count));
                }
                bookGains(client_, r.gains);
                countOrClose(s);
            });
        });
}

void ItemDetail::resolveJewel() {
    if (client_.user().ulv < kJewelLevelGate) {
        client_.messageManager().show("Jewelry Resolve will be available at Lv15.");
        return;
    }
    const Sent s = sentFor();
    const auto& cfg = client_.configData();
    // The question names the same config values as the preview; what is booked later comes from
    // the reply.
    const GemRow* gem = findRow(cfg.cfg_gem, s.itemid);
    const GemRow* to = gem ? findRow(cfg.cfg_gem, gem->downto) : nullptr;
    client_.alertManager().yesno(
        "Confirm",
        {RTE(fmt::sprintf("Sure to resolve the Jewelry to get %s*%d", to ? to->name : "", gem ? gem->downnum : 0LL), 25,
             UICommon::White)},
        [this, s] {
            sendOk("downGem", json::array({s.itemid}), [this, s](const json& p) {
                client_.messageManager().show("Resolved.");
                // The jewel spent is booked here as exactly one, while the gains are read from the
                // reply's slot 2.
                client_.bagUI().reduceItem(s.itemid, 1);
                client_.bagUI().setNeedRefresh();
                bookGains(client_, rewardEntries(at(p, 2)));
                countOrClose(s);
            });
        });
}

// --- items spent by count

void ItemDetail::useMany(long long times) {
    // An action other than these two does nothing, and the sound depends on the item rather than
    // on the button.
    if (action_ == ItemAction::MedalPotion) {
        playEffectSound(client_, "main");
        useMedalPotions(times);
    } else if (action_ == ItemAction::JewelBag) {
        playEffectSound(client_, "coin");
        openJewelBags(times);
    }
}

void ItemDetail::useMedalPotions(long long times) {
    // With senior at 0 nothing is sent, so no potion is spent.
    if (client_.user().senior == 0) {
        client_.messageManager().show("Unavailable.");
        return;
    }
    const Sent s = sentFor();
    sendOk("useItems", json::array({s.itemid, times}), [this, s](const json& p) {
        const MedalPotionReply r = MedalPotionReply::from(p);
        client_.messageManager().show(fmt::sprintf("Advanced Medal Exp %d*", whole(r.exp)));
        // The number used is the server's, not the 1 or 10 that was asked for.
        client_.bagUI().reduceItem(s.itemid, r.used);
        client_.bagUI().setNeedRefresh();
        // Unlike the jewel bags, the dialog stays open when the last potion is gone and shows x0.
        if (showing(s)) tileCount(client_.bagUI().getItemCount(s.itemid));
        client_.gameUI().addUserSeniorExp(r.exp);
    });
}

void ItemDetail::openJewelBags(long long times) {
    const Sent s = sentFor();
    sendOk("openGem", json::array({s.itemid, times}), [this, s](const json& p) {
        // The list has one id per jewel, repeats included, and its length is also the number of
        // bags spent: ten ids add ten jewels one by one and take off ten bags.
        const std::vector<long long> jewels = openedJewels(p);
        std::vector<MessageManager::DelayedMessage> got;
        for (long long jewel : jewels) {
            client_.bagUI().addItem(jewel, 1);
            got.push_back({fmt::sprintf("You got one %s.", itemName(client_, jewel)), MessageManager::kGreen});
        }
        // The messages are handed over together, to appear 0.1 apart instead of all at once.
        client_.messageManager().showMessageDelay(got, 0.1);
        client_.bagUI().reduceItem(s.itemid, static_cast<double>(jewels.size()));
        client_.bagUI().setNeedRefresh();
        countOrClose(s);
    });
}

// --- artifact pieces

void ItemDetail::buildArtifact() {
    const Sent s = sentFor();
    // Sent with plain send because a refusal is handled here: any code but 1 shows the server's
    // own text in an alert and closes the dialog if it is still on this item.
    send("useItem", json::array({kArtifactPieces}), [this, s](const json& p) {
        if (jint(at(p, 1)) != 1) {
            client_.alertManager().ok("HINT", {RTE(jstr(at(p, 2)), 25, UICommon::White)});
            if (showing(s)) close();
            return;
        }
        const GearRecord gear = GearRecord::from(at(p, 2));
        client_.messageManager().show(fmt::sprintf("You got: %s", client_.user().getEquipName(gear)), UICommon::Red);
        BagUI& bag = client_.bagUI();
        // One artifact costs ten pieces, booked here since the reply is read only for the gear.
        bag.reduceItem(kArtifactPieces, 10);
        bag.setNeedRefresh();
        bag.addEquipToBag(gear, true);
        if (showing(s)) {
            tileCount(bag.getItemCount(kArtifactPieces));
            close();
        }
        // Opened even if the player has moved on, and after the close above, so the new gear's
        // dialog does not lie over this one.
        client_.dialogManager().showDialog<EquipDetail>(gear);
    });
}

// --- one use

void ItemDetail::use() {
    // Only the actions that show btn_use_ are handled; the others have buttons of their own.
    switch (action_) {
        case ItemAction::BossTicket:
            useBossTicket();
            break;
        case ItemAction::SkillRune:
            useRune();
            break;
        case ItemAction::TimedItem:
            useTimedItem();
            break;
        default:
            break;
    }
}

void ItemDetail::useBossTicket() {
    const Sent s = sentFor();
    sendOk("useItem", json::array({kBossTicket}), [this, s](const json&) {
        // Nothing is read from the reply, so the extra try and the spent ticket are both booked
        // here as one each.
        client_.user().pvb += 1;
        client_.messageManager().show("Used");
        client_.bagUI().reduceItem(kBossTicket, 1);
        client_.bagUI().setNeedRefresh();
        if (showing(s)) tileCount(client_.bagUI().getItemCount(kBossTicket));
    });
}

void ItemDetail::useRune() {
    const Sent s = sentFor();
    sendOk("upgradeSkill", json::array({s.itemid}), [this, s](const json& p) {
        client_.messageManager().show("Used");
        client_.bagUI().reduceItem(s.itemid, 1);
        client_.bagUI().setNeedRefresh();
        // The four skill sets and zhanli are replaced as a whole by the reply's values; nothing is
        // worked out locally.
        const RuneUseReply r = RuneUseReply::from(p);
        User& u = client_.user();
        u.userSkill = r.userSkill;
        u.userPvpSkill = r.userPvpSkill;
        u.zhanli = r.zhanli;
        u.userCvcSkill = r.userCvcSkill;
        u.userBossSkill = r.userBossSkill;
        if (showing(s)) {
            // The tile is updated before the close, and the dialog closes after one rune even if
            // more are left.
            tileCount(client_.bagUI().getItemCount(s.itemid));
            close();
        }
    });
}

void ItemDetail::useTimedItem() {
    const Sent s = sentFor();
    // Read at the click: buffItem may belong to another stack when the reply comes, and this
    // choice decides both the request and how its reply is booked.
    const bool event = buffItem.buffts == 1;
    sendOk(event ? "useActItem" : "useBuff", json::array({s.itemid, s.endts}), [this, s, event](const json& p) {
        client_.messageManager().show("Used");
        BagUI& bag = client_.bagUI();
        bag.addTimeItem(s.itemid, s.endts, -1);
        // Only the event kind brings gains; the other kind changes the running buffs, so the timed
        // items and the main page's buff display are renewed instead.
        if (event) bookGains(client_, rewardEntries(at(p, 2)));
        bag.setNeedRefresh();
        if (!event) {
            bag.setTimeNeedRefresh();
            if (MainUI* page = client_.gameUI().mainUI()) page->showBuff();
        }
        if (!showing(s)) return;
        // buffItem is a copy that the bag's booking does not lower, so it is counted down here
        // too. From 2, the first use shows x1 and stays open; the second reaches 0 and closes.
        tileCount(buffItem.count - 1);
        buffItem.count -= 1;
        if (buffItem.count <= 0) close();
    });
}

// --- buying

void ItemDetail::buy() {
    if (mode_ == kDailyShop)
        BuyShop();
    else if (mode_ == kSecretShop)
        BuyShop1();
    else if (mode_ == kHonourShop)
        BuyHonore();
    // Closes without waiting for the reply, whether or not a request went out. That is why the
    // purchase handlers below keep their own copies of the shop and offer.
    close();
}

void ItemDetail::BuyShop() {
    // Copied from the members, which the next show overwrites. The shop is a plain pointer and
    // must outlive the request.
    ShopParent* shop = parent;
    const long long goodsId = eid;
    if (!shop) return;
    send("buyEquip", json::array({goodsId}), [this, shop, goodsId](const json& p) {
        // Codes 1 and 2 both mean a purchase: with 1, slot 2 is a gear record; otherwise it is a
        // bought entry with its own price.
        if (refused(p, {1, 2})) return;
        BagUI& bag = client_.bagUI();
        const bool gearOffer = jint(at(p, 1)) == 1;
        // A gear record is wrapped as an entry with the gear id, so both forms share the booking
        // below. Its count of 0 is not used.
        const BoughtEntry b = gearOffer ? BoughtEntry{RewardEntry{kGear, 0, GearRecord::from(at(p, 2))}}
                                        : BoughtEntry::from(at(p, 2));
        if (b.entry.itemid == kGear) {
            const EquipRow* tpl = findRow(client_.configData().cfg_equip, b.entry.gear.ceid);
            client_.messageManager().show(fmt::sprintf("You got: %s", tpl ? tpl->ename : ""));
            bag.addEquipToBag(b.entry.gear, true);
        } else {
            client_.messageManager().show(
                fmt::sprintf("You got: %s*%s", itemName(client_, b.entry.itemid), numText(b.entry.count)));
            bag.addItem(b.entry.itemid, b.entry.count);
        }
        // A gear offer's price comes with the player's record.
        if (gearOffer) client_.gameUI().onLoadUinfo(at(p, 3));
        // The offer is marked for both forms, but only a bought entry is passed on for payment, as
        // the gear form has its price settled by the player record above.
        shop->dailyBought(goodsId);
        if (!gearOffer) shop->dailyPaid(client_, b);
    });
}

void ItemDetail::BuyShop1() {
    ShopParent* shop = parent;
    // The shared copy keeps the record alive until the reply, even if the shop has replaced its
    // list meanwhile.
    std::shared_ptr<SecretShopRecord> record = item;
    if (!shop || !record) return;
    // The shop does all the booking for this purchase; nothing is added to the bag here.
    sendOk("buyEquipNew", json::array({2, record->index}),
           [this, shop, record](const json& p) { shop->secretBought(client_, record, p); });
}

void ItemDetail::BuyHonore() {
    ShopParent* shop = parent;
    if (!shop) return;
    sendOk("buyHonorShop", json::array({eid}), [this, shop](const json& p) {
        const BoughtEntry b = BoughtEntry::from(at(p, 2));
        client_.messageManager().show(
            fmt::sprintf("You got: %s*%d", itemName(client_, b.entry.itemid), whole(b.entry.count)));
        BagUI& bag = client_.bagUI();
        book(client_, b.entry);
        // Honour is itself a bag item, so the price is taken off like any count. This comes before
        // the label below is set, which reads the new balance from the bag.
        bag.reduceItem(kHonour, b.price);
        bag.setNeedRefresh();
        // The shop's tree or the label may be missing; the purchase is booked all the same.
        if (UiDelegate& pui = shop->shopUi(); pui)
            if (auto l = std::dynamic_pointer_cast<engine::ui::Text>(pui.find("lbl_honor")))
                l->setString(numText(static_cast<double>(bag.getItemCount(kHonour))));
        // Added before the redraw, so that draw already finds this purchase in the list.
        shop->buys.push_back(b.buyeid);
        shop->draw();
        // The test is for exactly six: after the fifth purchase the shop is only redrawn, and the
        // sixth also calls getShopItem.
        if (shop->buys.size() == 6) shop->getShopItem();
    });
}

}  // namespace game
