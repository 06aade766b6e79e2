/*
 * Requests one player's profile, keeps the answer in the dialog's own fields and draws the page
 * from them. onShow stores the uid and sends the request; onProfile accepts the answer only for
 * that uid, fills the records, works out the four bonus tables and calls refreshUI. Slot taps and
 * the block button read the same fields, so both do nothing while uinfo is empty. The widget
 * handles found in onCreate are reused by every later showing.
 */
#include "src/UI/Dialog/PvpDetail.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Model/Bonus.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Dialog/EquipDetail.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

// The props whose totals have a label "lbl_" + id.
constexpr int kLabelledProps[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 26, 27};

// The battle screen's chat, which may not exist yet.
Chat* chatOf(Client& client) {
    auto* battle = client.gameUI().findScreen<BattleUI>();
    return battle ? battle->chatUI.get() : nullptr;
}

struct JobImages {
    const char* icon;
    const char* text;
};
// By job; any other job shows job 1's.
JobImages jobImages(long long job) {
    switch (job) {
        case 2:
            return {"res/ui/images/img_07.png", "res/ui/icon/text_04.png"};
        case 3:
            return {"res/ui/images/img_09.png", "res/ui/icon/text_06.png"};
        default:
            return {"res/ui/images/img_08.png", "res/ui/icon/text_05.png"};
    }
}

}  // namespace

void PvpDetail::onCreate() {
    onClick("btn_close", [this] { close(); });
    btn_ignore_ = ui.button("btn_ignore");
    btn_friend_ = ui.button("btn_friend");
    lbl_title_ = ui.label("lbl_title");
    lbl_power_ = ui.label("lbl_power");
    lbl_club_ = ui.label("lbl_club");
    lbl_chenghao_ = ui.label("lbl_chenghao");
    lbl_dmg_ = ui.label("lbl_dmg");
    icon_job_ = ui.image("icon_job");
    text_job_ = ui.image("text_job");
    img_job_ = ui.image("img_job");
    img_grp_ = ui.image("img_grp");
    img_chenghao_ = ui.image("img_chenghao");
    slots_.clear();
    for (const auto& [slot, name] : client_.configData().cfg_equip_etype) {
        auto tile = std::dynamic_pointer_cast<engine::ui::ImageView>(ui.find(fmt::format("equip_{}", slot)));
        // A configured slot that has no image in the layout stays out of slots_, so later loops
        // need no null test.
        if (!tile) continue;
        UICommon::addTileIcon(tile);
        slots_[slot] = tile;
        onClick(tile, [this, slot = static_cast<long long>(slot)] { tapSlot(slot); });
    }
    totals_.clear();
    for (int prop : kLabelledProps) totals_[prop] = ui.label(fmt::format("lbl_{}", prop));
    onClick(btn_ignore_, [this] { block(); });
    onClick(btn_friend_, [this] {
        // The uid is read at the tap, so this one handler serves every showing, and the request
        // does not wait for the profile answer.
        sendOk("reqFriend", json::array({uid}), [this](const json&) { client_.messageManager().show("Request sent!"); });
    });
}

void PvpDetail::onShow(long long playerUid, const std::string& origin) {
    getPvpDetail(playerUid);
    const Chat* chat = chatOf(client_);
    // Without a chat nobody counts as ignored, so the "chat" origin alone decides then.
    UICommon::setVisible(btn_ignore_, origin == "chat" && !(chat && chat->isIgnored(playerUid)));
    UICommon::setVisible(btn_friend_, origin != "friend");
}

void PvpDetail::getPvpDetail(long long playerUid) {
    // Stored before the request goes out, because onProfile compares the answer with it.
    uid = playerUid;
    // Until this show's answer comes, the block button has no player to block.
    uinfo.reset();
    sendOk("getPvpDetail", json::array({playerUid}), [this](const json& payload) { onProfile(payload); });
}

void PvpDetail::onProfile(const json& payload) {
    PvpProfileRecord profile = PvpProfileRecord::from(payload);
    // An answer about someone else (an earlier show's) would put that player
    // in place of the one shown, and block the wrong player.
    if (profile.uinfo.uid != uid) {
        cclog("profile: dropped the answer for %d while %d is shown", profile.uinfo.uid, uid);
        return;
    }
    const User& user = client_.user();
    uinfo = profile.uinfo;
    uequip = std::move(profile.uequip);
    uequips = std::move(profile.uequips);
    for (auto& [slot, gear] : uequips) user.updateEquipInfo(gear);
    uskill = uequip.skill;
    // A record without research gives an empty map, so manorBonus gets a table in either case.
    uManorSkill = uequip.research.value_or(std::map<long long, long long>{});
    uSeniorSkill = uequip.seniorskill;
    uele.clear();
    // Each of the four elements gets an entry even if the record lacks it: a record with only
    // element 2 at level 5 becomes 0, 5, 0, 0.
    for (long long e = 1; e <= 4; ++e) {
        auto level = uequip.element.find(e);
        uele[e] = level == uequip.element.end() ? 0 : level->second;
    }
    const auto& cfg = client_.configData();
    skillProps = skillBonus(cfg, uskill);
    eleProps = elementBonus(cfg, uele);
    // No star count of the viewed player arrives: the medal values stand undoubled.
    seniorProps = seniorBonus(cfg, uSeniorSkill, false);
    manorProps = manorBonus(cfg, uManorSkill);
    refreshUI();
}

void PvpDetail::refreshUI() {
    // Callers outside may come before the answer or without a widget tree; there is nothing to
    // draw then.
    if (!uinfo || !hasTree()) return;
    auto& common = client_.uiCommon();
    // The fallback to job 1 is for the pictures only; the totals below take the record's own ujob.
    const long long job = uinfo->ujob >= 1 && uinfo->ujob <= 3 ? uinfo->ujob : 1;
    const JobImages images = jobImages(job);
    common.loadExternalTexture(icon_job_, images.icon);
    common.loadExternalTexture(text_job_, images.text);
    common.loadExternalTexture(img_job_, User::getUserImg(job, uinfo->sex, uinfo->senior));
    img_grp_->setVisible(false);

    // Each slot is drawn again, with null where no gear is worn, since a tile may still show the
    // player of an earlier showing.
    for (const auto& [slot, tile] : slots_) {
        auto gear = uequips.find(slot);
        common.setEquipImg(tile, gear == uequips.end() ? nullptr : &gear->second, true);
    }

    PropsTable gearProps;
    User::equipPropsToTable(gearProps, uequip.ep);
    // The four bonus tables must already belong to this player, which is why onProfile fills them
    // before it calls here.
    const PropsTable totals = otherPlayerTotals(User::getBaseProps(uinfo->ujob, uinfo->ulv), gearProps,
                                                {&skillProps, &eleProps, &seniorProps, &manorProps}, uinfo->ujob,
                                                uinfo->ulv);
    for (const auto& [prop, label] : totals_) label->setString(numText(propValue(totals, prop)));
    // Props 10 and 11 have no label of their own; they share this one as a range, joined by a
    // dash.
    lbl_dmg_->setString(numText(propValue(totals, 10)) + "-" + numText(propValue(totals, 11)));

    lbl_power_->setString("Power: " + uinfo->zhanli);
    lbl_title_->setString("Lv." + std::to_string(uinfo->ulv) + " " + uinfo->uname);
    lbl_club_->setString(uinfo->cname);

    const User::ChengHao title = client_.user().getChengHao(uinfo->nowchid);
    // A title needs both a positive id and a found row. Otherwise the name is emptied and the
    // badge hidden, so nothing of an earlier player's title remains, and the return below skips
    // the colour and picture.
    const bool titled = uinfo->nowchid > 0 && title.row;
    img_chenghao_->setVisible(titled);
    lbl_chenghao_->setString(titled ? title.row->name : "");
    if (!titled) return;
    lbl_chenghao_->setTextColor(title.color);
    common.loadExternalTexture(img_chenghao_, title.badge);
}

void PvpDetail::tapSlot(long long slot) {
    auto gear = uequips.find(slot);
    if (!uinfo || gear == uequips.end()) return;
    // The detail gets the whole gear map beside the tapped piece, and the viewed player's class,
    // not the signed-in player's.
    client_.dialogManager().showSubDialog<EquipDetail>(root(), gear->second, uequips, uinfo->senior);
}

void PvpDetail::block() {
    Chat* chat = chatOf(client_);
    // uinfo is set only by an accepted answer, so a tap before it comes blocks nobody.
    if (!chat || !uinfo) return;
    chat->addToIgnoreList(uinfo->uid);
    client_.messageManager().show("Player blocked for this login!");
    // Hidden at once here; on a later showing isIgnored keeps it hidden.
    UICommon::setVisible(btn_ignore_, false);
}

}  // namespace game
