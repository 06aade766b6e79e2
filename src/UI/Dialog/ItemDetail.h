#pragma once
// The popup of one item (not of a gear record): its tile and count, its name
// and description, and the one thing the item allows. From the bag it uses
// the item; from a shop it shows the offer and buys it for the shop that
// opened it (src/UI/ShopParent.h). Every reply books what its request was
// sent for (the item, its end time, the offer and the parent), whatever the
// popup shows by the time it arrives; the popup's own tile and the closing
// follow a reply only while it still shows that item.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "src/Model/Gear.h"
#include "src/Model/ItemUse.h"
#include "src/Model/SecretShopRecord.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class Button;
class ImageView;
class Layout;
class Text;
}  // namespace engine::ui

namespace game {

class ShopParent;

// What a shop hands over with its offer (the bag hands none).
struct ItemOffer {
    long long eid = 0;  // "shop", "honore": the goods id; "shop1": the item id
    ShopParent* parent = nullptr;
    double num = 0;
    long long star = 0;
    long long cheap = 0;
    double price = 0;
    long long buytype = 0;  // "shop": 1 gold, 2 gems; "shop1": the cost kind
    std::shared_ptr<SecretShopRecord> item;  // "shop1": the parent's own record
};

class ItemDetail : public Dialog {
public:
    static constexpr std::string_view kName = "ItemDetail";
    static constexpr std::string_view kLayout = "res/ui/item-detail.json";
    explicit ItemDetail(Client& c) : Dialog(c, kName, kLayout) {}

    // The kind of view: "0" an item the player holds, a timed-item record of
    // the bag's buffs, or "shop", "shop1", "honore" for a shop's offer.
    using Context = std::variant<std::string, TimedItemRecord>;

    // --- the ways in
    // An item or rune of the bag.
    static ItemDetail& open(Client& client, long long itemid);
    // A timed item of the bag's buffs.
    static ItemDetail& open(Client& client, const TimedItemRecord& record);
    // An item offer of the daily shop.
    static ItemDetail& openShop(Client& client, ShopParent& parent, long long itemid, long long goodsId, double num,
                                long long star, long long cheap, double price, long long buytype);
    // A secret-shop record (the shop's second tab, the manor's market), the parent's own.
    static ItemDetail& openSecret(Client& client, ShopParent& parent, std::shared_ptr<SecretShopRecord> record);
    // An honour-shop offer, hung on the honour shop's node.
    static ItemDetail& openHonor(Client& client, ShopParent& parent, const engine::NodePtr& node, long long goodsId);

    void onShow(long long itemid, bool canUse, const Context& ctx, const ItemOffer& offer = {});

    // The fields of the latest show.
    long long itemid = 0;
    long long itemtype = 0;
    long long eid = 0;
    ShopParent* parent = nullptr;
    double num = 0;
    long long star = 0;
    long long cheap = 0;
    double price = 0;
    long long buytype = 0;
    std::shared_ptr<SecretShopRecord> item;
    // Replaced only by a show of a timed record; counted down by each use.
    TimedItemRecord buffItem;

    // The purchases of the shown offer.
    void BuyShop();
    void BuyShop1();
    void BuyHonore();

private:
    void onCreate() override;
    // Every close redraws the bag when a use marked it.
    void onClose() override;

    // What a use was sent for.
    struct Sent {
        long long itemid = 0;
        long long endts = 0;  // timed items
    };
    Sent sentFor() const { return {itemid, endts_}; }
    // The popup shows that item (from the bag) still.
    bool showing(const Sent& s) const;
    // The tile's count label reads "x%d" of the item's count in the bag.
    void tileCount(long long count);
    // The tile's count follows the bag's count, or the popup closes when none is left.
    void countOrClose(const Sent& s);

    void showActions(ItemAction action);
    void drawTile(const Context& ctx);
    void buy();

    void upgradeJewel();
    void batchUpgrade();
    void resolveJewel();
    void useMany(long long times);
    void useMedalPotions(long long times);
    void openJewelBags(long long times);
    void buildArtifact();
    void use();
    void useBossTicket();
    void useRune();
    void useTimedItem();

    // "shop", "shop1", "honore", or "0" from the bag.
    std::string mode_ = "0";
    bool canUse_ = false;
    ItemAction action_ = ItemAction::None;
    long long endts_ = 0;

    std::shared_ptr<engine::ui::Text> lbl_title_, time_des_, label_, txt_cost_, lb_cost_, lb_buy_;
    std::shared_ptr<engine::ui::ImageView> item_img_, icon_cost_, img_cheap_;
    std::shared_ptr<engine::ui::Layout> pnl_info_;
    std::shared_ptr<engine::ui::Button> btn_gem_, btn_gem_dec_, btn_batch_, btn_one_, btn_ten_, btn_use_, btn_build_,
        btn_close1_, btn_buy_;
};

}  // namespace game
