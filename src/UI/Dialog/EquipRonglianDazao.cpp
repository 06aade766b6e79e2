/*
 * Forges gear or an item for smelt points on several tabs, each with its own offer and price.
 * onShow copies the parent's forge info, and chooseTab and draw show the current tab from that
 * copy. refresh and dazao ask first when gems are due, then sendRefresh or sendForge sends the
 * request. The forge info in the reply goes through takeForgeInfo into this dialog and its parent
 * alike, so that both hold the same points and offers, and booked puts the forged result into the
 * bag.
 */
#include "src/UI/Dialog/EquipRonglianDazao.h"

#include <fmt/printf.h>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/EquipRonglian.h"
#include "src/UI/Dialog/ForgeParent.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/HelpText.h"
#include "src/UI/Manor.h"
#include "src/UI/MessageManager.h"
#include "src/UI/Refusal.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr const char* kChosenTab = "res/ui/button/btn_105.png";
constexpr const char* kOtherTab = "res/ui/button/btn_106.png";
constexpr engine::Color3B kChosenTabText{60, 40, 20};
// The tab numbers also name the buttons and, for tabs other than the first, go to the server as
// the request's parameter, so renumbering them changes the requests.
constexpr int kNormalTab = 1;
constexpr int kArtifactTab = 3;
// The artifact tab's forgings of the day that cost no gems.
constexpr long long kFreeArtifactForgings = 2;
// Smelt points of tabs 2 and 3 before the discount; tab 1 takes `forgeneed`.
constexpr long long cost_ary[] = {0, kOrangeForgeCost, kArtifactForgeCost};

}  // namespace

void EquipRonglianDazao::onCreate() {
    cost_ = ui.label("lbl_ronglian");
    sprite_ = ui.label("lbl_sprite");
    times_ = ui.label("lbl_times");
    type_ = ui.label("lbl_type");
    props_ = ui.layout("pnl_equip_props");
    equipImg_ = ui.image("equip_img");
    itemImg_ = ui.image("item_img");
    UICommon::addTileIcon(equipImg_);
    UICommon::addTileIcon(itemImg_);
    auto mark = ui.image("Image_new");
    auto badge = client_.uiCommon().createNewAnimation();
    // Half the mark's size centres the badge: a mark of 40 by 20 puts it at 20, 10. As a child of
    // the mark it is shown and hidden with it.
    badge->setPosition(mark->getContentSize().width / 2, mark->getContentSize().height / 2);
    mark->addChild(badge);
    newMark_ = mark;

    onClickEach("btn_{}", 1, kTabs, [this](int tab) { chooseTab(tab); });
    onClick("btn_refresh", [this] { refresh(); });
    onClick("btn_dazao", [this] { dazao(); });
    onClick("btn_help", [this] { client_.dialogManager().showDialog<HelpDialog>(HelpText::helpDaZao()); });
    onClick("btn_close", [this] {
        close();
        // takeForgeInfo changes the parent's data but not its label, so the points are redrawn
        // here.
        if (parent) parent->refreshFrogePoint();
    });
}

void EquipRonglianDazao::onShow(ForgeParent& from) {
    // Held as a plain pointer and not owned: the parent has to live as long as this dialog may use
    // it.
    parent = &from;
    if (!from.forgeInfo) {
        // The parents open forging only while they hold forge info.
        client_.messageManager().show("Loading, please wait ...");
        close();
        return;
    }
    // A copy, so later changes reach the parent through takeForgeInfo alone.
    forgeInfo = *from.forgeInfo;
    chooseTab(kNormalTab);
}

long long EquipRonglianDazao::cost(int tab) const {
    // Tab 2 reads index 1 and tab 3 index 2; the leading 0 just keeps the places aligned, since
    // tab 1 takes its price from the forge info.
    const long long base = tab == kNormalTab ? forgeInfo.forgeneed : cost_ary[tab - 1];
    return smithyDiscount(base, Manor::smithyLevel(client_));
}

void EquipRonglianDazao::chooseTab(int tab) {
    // Set before draw, which takes the price and the offer from btnType.
    btnType = tab;
    for (int i = 1; i <= kTabs; ++i) {
        auto button = ui.button(fmt::format("btn_{}", i));
        client_.uiCommon().loadExternalTextureNormal(button, i == tab ? kChosenTab : kOtherTab);
        // The chosen tab is light.
        button->setTitleColor(i == tab ? kChosenTabText : UICommon::White);
    }
    draw();
}

// Returns a reference into forgeInfo, so it should not be kept beyond the next takeForgeInfo. The
// empty optional is static because a local one would be gone on return. The normal tab has no gear
// while its offer is an item.
const std::optional<GearRecord>& EquipRonglianDazao::offeredGear() const {
    static const std::optional<GearRecord> none;
    switch (btnType) {
        case kNormalTab:
            return forgeInfo.isItem() ? none : forgeInfo.equip;
        case kArtifactTab:
            return forgeInfo.equip3;
        default:
            return forgeInfo.equip2;
    }
}

void EquipRonglianDazao::draw() {
    const long long need = cost(btnType);
    cost_->setString(fmt::sprintf("Smelting Pts Required: %d (Owned: %d)", need, forgeInfo.forgepoint));
    // Holding exactly the price is enough and shows green.
    cost_->setTextColor(need <= forgeInfo.forgepoint ? UICommon::Green : UICommon::Red);

    const bool artifact = btnType == kArtifactTab;
    sprite_->setVisible(artifact);
    // With dz3 at 0 the label shows 2 free chances, at 1 it shows 1, and from 2 on it shows the
    // gem price.
    if (artifact)
        sprite_->setString(forgeInfo.dz3 < kFreeArtifactForgings
                               ? fmt::sprintf("Free Chances: %d", kFreeArtifactForgings - forgeInfo.dz3)
                               : fmt::sprintf("Cost: %d Gem", artifactForgeGems(forgeInfo.dz3)));

    // Emptied before the branches below fill it again; otherwise the details of the former offer
    // would remain among the new ones.
    props_->removeAllChildren();
    resettime = forgeInfo.resettime;
    times_->setString(fmt::sprintf("Free Refreshing: %d", resettime));

    // An item offer uses its own picture and hides the gear's picture, type and mark, then leaves,
    // since the rest of the method deals with gear.
    if (btnType == kNormalTab && forgeInfo.isItem()) {
        equipImg_->setVisible(false);
        type_->setVisible(false);
        newMark_->setVisible(false);
        itemImg_->setVisible(true);
        client_.uiCommon().setItemImg(itemImg_, forgeInfo.item, 0, false);
        const ItemRow* row = findRow(client_.configData().cfg_item, forgeInfo.item);
        client_.uiCommon().createRichText(props_, {RTE(row ? row->desc : std::string(), 25, UICommon::White)});
        return;
    }
    itemImg_->setVisible(false);
    const auto& offer = offeredGear();
    equipImg_->setVisible(true);
    type_->setVisible(offer.has_value());
    newMark_->setVisible(false);
    // Without an offer the gear tile is drawn empty and the details stay cleared.
    if (!offer) {
        client_.uiCommon().setEquipImg(equipImg_, nullptr);
        return;
    }
    drawGear(*offer);
}

void EquipRonglianDazao::drawGear(const GearRecord& offer) {
    const User& user = client_.user();
    // Worked on as a copy, so that updateEquipInfo leaves the offer in forgeInfo as the server
    // sent it.
    GearRecord gear = offer;
    user.updateEquipInfo(gear);
    client_.uiCommon().setEquipImg(equipImg_, &gear);
    const auto& slots = client_.configData().cfg_equip_etype;
    auto slot = slots.find(static_cast<int>(gear.etype));
    type_->setString(slot == slots.end() ? std::string() : slot->second);

    // Goes from slot to gear id to record. An id of 0, or one without a record in userEquips,
    // counts as nothing worn.
    const GearRecord* worn = nullptr;
    if (auto in = user.userEquip.find(gear.etype); in != user.userEquip.end() && in->second != 0)
        if (auto it = user.userEquips.find(in->second); it != user.userEquips.end()) worn = &it->second;
    // The mark needs a gear that fits the player's job and either an empty slot or a comparison in
    // its favour. The null test comes first, so worn is read only when it is set.
    newMark_->setVisible(User::isJobFit(gear, user.ujob) && (!worn || user.equipCompare(gear, *worn)));
    client_.uiCommon().showEquipDetails(props_, gear, std::nullopt, true);
}

void EquipRonglianDazao::refresh() {
    // Kept for the answer, so that the request is for the tab on which the button was tapped even
    // if another is chosen meanwhile.
    const int tab = btnType;
    if (forgeInfo.resettime > 0 || forgeInfo.refreshcost == 0) {
        sendRefresh(tab);
        return;
    }
    client_.alertManager().yesno(
        "Refresh",
        {RTE(fmt::sprintf("No more free chances. Any following refresh costs %s gems, sure to continue?",
                          numText(static_cast<double>(forgeInfo.refreshcost))),
             25, UICommon::White)},
        [this, tab] { sendRefresh(tab); });
}

void EquipRonglianDazao::sendRefresh(int tab) {
    // The first tab has a request of its own without parameters; the others share one that names
    // the tab.
    json params = tab == kNormalTab ? json::array() : json::array({tab});
    sendOk(tab == kNormalTab ? "resetForgenew" : "resetForgenew2", std::move(params), [this](const json& reply) {
        // The price of this refresh is the one held until its reply.
        const long long paid = forgeInfo.refreshcost;
        if (paid > 0) {
            client_.gameUI().addUserUg(static_cast<double>(-paid));
            client_.messageManager().show(fmt::sprintf("Gem -%s", numText(static_cast<double>(paid))));
        }
        // Replaces refreshcost along with the offers, so it has to follow the booking above.
        takeForgeInfo(at(reply, 2));
        draw();
    });
}

void EquipRonglianDazao::dazao() {
    const int tab = btnType;
    // Just the artifact tab can cost gems: dz3 at 1 still forges at once, at 2 the question comes
    // first.
    if (tab != kArtifactTab || forgeInfo.dz3 < kFreeArtifactForgings) {
        sendForge(tab, 0);
        return;
    }
    // Fixed here and carried along to the booking, because the reply replaces dz3, from which it
    // is derived.
    const long long gems = artifactForgeGems(forgeInfo.dz3);
    client_.alertManager().yesno(
        "Confirm",
        {RTE(fmt::sprintf("No more free chances. Any following forging costs %s gems, sure to continue?",
                          numText(static_cast<double>(gems))),
             25, UICommon::White)},
        [this, tab, gems] { sendForge(tab, gems); });
}

// The gems are not sent; they are the amount to book on success, with 0 for a free forging. Smelt
// points are not subtracted here, as the reply's forge info brings the new total.
void EquipRonglianDazao::sendForge(int tab, long long gems) {
    json params = tab == kNormalTab ? json::array() : json::array({tab});
    send(tab == kNormalTab ? "dazaoForgeEquip" : "dazaoForgeEquip2", std::move(params),
         [this, gems](const json& reply) {
             // A refusal leaves the forge info, the gems and the bag as they were.
             if (game::refused(client_, reply, "Failed: %s")) {
                 playEffectSound(client_, "main");
                 return;
             }
             // Addressed to the smelting dialog directly, because the parent may be a different
             // forge parent.
             EquipRonglian::markStale(client_);
             takeForgeInfo(at(reply, 2));
             draw();
             if (gems > 0) {
                 client_.gameUI().addUserUg(static_cast<double>(-gems));
                 client_.messageManager().show(fmt::sprintf("Gem -%s", numText(static_cast<double>(gems))));
             }
             booked(ForgeOffer::from(at(reply, 3)));
         });
}

void EquipRonglianDazao::takeForgeInfo(const json& record) {
    forgeInfo = ForgeInfo::from(record);
    if (parent) parent->forgeInfo = forgeInfo;
}

// An item is tested for before a gear, and one piece of it is booked. A result with neither is
// logged and ends without a sound.
void EquipRonglianDazao::booked(const ForgeOffer& result) {
    const User& user = client_.user();
    if (result.isItem()) {
        client_.bagUI().addItem(result.item, 1);
        const ItemRow* row = findRow(client_.configData().cfg_item, result.item);
        client_.messageManager().show(fmt::sprintf("You got: %s", row ? row->name : std::string()));
    } else if (result.equip) {
        const GearRecord& gear = *result.equip;
        client_.messageManager().show(fmt::sprintf("You got: %s", user.getEquipName(gear)),
                                      User::starToColor(gear.star));
        client_.bagUI().addEquipToBag(gear, true);
    } else {
        cclog("forging: the result names neither an item nor a gear");
        return;
    }
    playEffectSound(client_, "newequip");
}

}  // namespace game
