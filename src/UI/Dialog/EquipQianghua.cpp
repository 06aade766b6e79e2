/*
 * Raises one gear a level at a time and books the price of each step. onShow works out the next
 * step's essence and gold, keeps them in jinghuaCost and coinCost and draws them. enforce sends
 * just the gear's eid; on success onEnforced books the two kept costs, hands the returned record
 * to the bag and runs onShow with it, which prices the step after. The costs therefore have to be
 * booked before that second onShow overwrites them.
 */
#include "src/UI/Dialog/EquipQianghua.h"

#include <fmt/printf.h>

#include <cmath>

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/UI/BagUI.h"
#include "src/UI/ClubMember.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/HelpText.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

// The item id under which the bag counts essence.
constexpr int kEssence = 3;
// The guild skill that lowers enhancement gold.
constexpr int kGuildSkillLine = 7;
constexpr engine::Color3B kCostShown{255, 255, 0};

}  // namespace

void EquipQianghua::onCreate() {
    item_img_ = ui.image("item_img");
    props_ = ui.layout("pnl_equip_props");
    lbl_msg_ = ui.label("lbl_msg");
    lbl_coin_ = ui.label("lbl_coin");
    lbl_jinghua_ = ui.label("lbl_jinghua");
    lb_top_ = ui.label("lb_top");
    onClick(
        "btn_enforce", [this] { enforce(); }, "0");
    onClick("btn_close", [this] { closeToBag(); });
    onClick("btn_help",
            [this] { client_.dialogManager().showSubDialog<HelpDialog>(root(), HelpText::helpQianghua()); });
}

void EquipQianghua::onShow(const GearRecord& gear) {
    equip = gear;
    const User& user = client_.user();
    // A gear without a row in cfg_equip is still shown; its step is then worked out with level 0.
    const EquipRow* tmpl = findRow(client_.configData().cfg_equip, equip.ceid);
    const User::UpInfo step = User::getEquipUpInfo(equip.star, equip.uplv, tmpl ? tmpl->lv : 0, equip.etype);
    // Without a guild screen no club is passed on, and offsetByClubSkill gets an empty optional.
    const ClubMember* guild = client_.gameUI().findScreen<ClubMember>();
    const double c = user.offsetByClubSkill(kGuildSkillLine, guild ? guild->myclub : std::nullopt);
    // Set before the gold, which is derived from it. c counts ten-thousandths off the price: 3
    // essence make 6000 gold, and c = 1250 leaves 6000 * 8750 / 10000 = 5250.
    jinghuaCost = step.cost;
    // Whole ten-thousandths keep the product exact, so the floor does not slip below a whole price.
    coinCost = whole(std::floor(static_cast<double>(jinghuaCost) * 2000 * (10000 - c) / 10000));

    auto& common = client_.uiCommon();
    common.setEquipImg(item_img_, &equip);
    common.showEquipDetails(props_, equip);
    // Level 24 is still priced, level 25 ends here with the price labels emptied.
    if (whole(static_cast<double>(equip.uplv)) >= MAX) {
        lbl_msg_->setString("");
        lbl_coin_->setString("");
        lbl_jinghua_->setString("");
        lb_top_->setString("Cannot enhance further!");
        lb_top_->setTextColor(UICommon::Green);
        return;
    }
    const long long essence = client_.bagUI().getItemCount(kEssence);
    lbl_msg_->setString(fmt::sprintf("Next Enhancement: Main Attr + %d%%", step.bonus));
    lbl_coin_->setString(fmt::sprintf("Gold Required: %d (Owned: %s)", coinCost, numText(user.ucoin)));
    // Owning exactly the price is enough, so equality stays white.
    lbl_coin_->setTextColor(user.ucoin >= static_cast<double>(coinCost) ? UICommon::White : UICommon::Red);
    lbl_jinghua_->setString(fmt::sprintf("Essence Required: %d (Owned: %d)", jinghuaCost, essence));
    lbl_jinghua_->setTextColor(essence >= jinghuaCost ? UICommon::White : UICommon::Red);
    lb_top_->setString("");
}

void EquipQianghua::enforce() {
    // The button still answers at the highest level, so the limit is tested here as well and
    // nothing is sent.
    if (equip.uplv >= MAX) {
        client_.messageManager().show("Cannot enhance further!");
        return;
    }
    // No check of gold or essence: the red prices are the warning, the server decides.
    send("upEquip", json::array({equip.eid}), [this](const json& reply) { onEnforced(reply); });
}

// Position 1 of the reply is the status, and a value other than 1 is a failure. Position 2 then
// holds the message; on success it holds the gear's new record.
void EquipQianghua::onEnforced(const json& reply) {
    if (jint(at(reply, 1)) != 1) {
        client_.messageManager().show(fmt::sprintf("Failed: %s", jstr(at(reply, 2))));
        playEffectSound(client_, "main");
        return;
    }
    auto& messages = client_.messageManager();
    messages.show("Completed!");
    messages.show(fmt::sprintf("Gold-%d", coinCost), kCostShown);
    messages.show(fmt::sprintf("Essence-%d", jinghuaCost), kCostShown);
    // The prices shown before the tap, not values of the reply.
    auto& game = client_.gameUI();
    // Booked before onShow replaces both costs: after a step from 4 to 5 the fields would
    // otherwise already hold the price of 5 to 6.
    game.addUserJinghua(-jinghuaCost);
    game.addUserCoin(-coinCost);
    game.loadUinfo();
    GearRecord next = GearRecord::from(at(reply, 2));
    if (next.eid != equip.eid) {
        cclog("upEquip: the reply holds no record of gear %d; the dialog keeps the one it had", equip.eid);
        next = equip;
    }
    client_.bagUI().updateEquip(next, false);
    playEffectSound(client_, "consolidate");
    onShow(next);
}

void EquipQianghua::closeToBag() {
    if (client_.gameUI().getCurUIName() == BagUI::kName) client_.bagUI().refreshUI();
    close();
}

}  // namespace game
