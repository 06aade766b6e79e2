#include "src/UI/Dialog/PvpDetail.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/Json.h"
#include "src/UI/BattleUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"

namespace game {

namespace {

// The battle screen's chat, which may not exist yet.
Chat* chatOf(Client& client) {
    auto* battle = client.gameUI().findScreen<BattleUI>();
    return battle ? battle->chatUI.get() : nullptr;
}

}  // namespace

void PvpDetail::onCreate() {
    onClick("btn_close", [this] { close(); });
    btn_ignore_ = ui.button("btn_ignore");
    btn_friend_ = ui.button("btn_friend");
    lbl_title_ = ui.label("lbl_title");
    lbl_power_ = ui.label("lbl_power");
    lbl_club_ = ui.label("lbl_club");
    onClick(btn_ignore_, [this] { block(); });
    onClick(btn_friend_, [this] {
        sendOk("reqFriend", json::array({uid}), [this](const json&) { client_.messageManager().show("Request sent!"); });
    });
}

void PvpDetail::onShow(long long playerUid, const std::string& origin) {
    getPvpDetail(playerUid);
    const Chat* chat = chatOf(client_);
    UICommon::setVisible(btn_ignore_, origin == "chat" && !(chat && chat->isIgnored(playerUid)));
    UICommon::setVisible(btn_friend_, origin != "friend");
}

void PvpDetail::getPvpDetail(long long playerUid) {
    uid = playerUid;
    // Until this show's answer comes, the block button has no player to block.
    uinfo.reset();
    sendOk("getPvpDetail", json::array({playerUid}), [this](const json& payload) {
        uinfo = PvpDetailRecord::from(at(payload, 2));
        refreshUI();
    });
}

void PvpDetail::refreshUI() {
    if (!uinfo) return;
    lbl_title_->setString("Lv." + std::to_string(uinfo->ulv) + " " + uinfo->uname);
    lbl_power_->setString("Power: " + uinfo->zhanli);
    lbl_club_->setString(uinfo->cname);
}

void PvpDetail::block() {
    Chat* chat = chatOf(client_);
    if (!chat || !uinfo) return;
    chat->addToIgnoreList(uinfo->uid);
    client_.messageManager().show("Player blocked for this login!");
    UICommon::setVisible(btn_ignore_, false);
}

}  // namespace game
