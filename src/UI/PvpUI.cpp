/*
 * Fills the arena screen from server replies and turns its buttons into requests. Building the
 * tree starts a one-second timer and asks for the list; the reply puts the opponents into the
 * player record, the player's own entry into my and the cooldown into pkleft, then redraws card
 * and rows. pkleft and the player's pvp count decide what a challenge does: show a message, queue
 * a fight, or offer to buy a chance first. tick sets btn_type and onBuy goes by it, so the buy
 * button acts on the state of the last tick.
 */
#include "src/UI/PvpUI.h"

#include <fmt/printf.h>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Dialog/HonorShop.h"
#include "src/UI/Dialog/PvpRank.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr engine::Color4B kCooldownColour{255, 0, 0, 255};
constexpr engine::Color4B kChallengesColour{255, 255, 255, 255};
// Text sizes that fit the card and a row's panel.
constexpr int kCardSize = 22;
constexpr int kRowSize = 20;

// The panel is emptied first because the same one is filled again on later refreshes, and the old
// text would otherwise stay in it.
void refill(UICommon& common, engine::NodePtr panel, const RichElements& runs) {
    panel->removeAllChildren();
    common.createRichText(panel, runs);
}

}  // namespace

void PvpUI::onCreate() {
    img_player_ = ui.image("img_player");
    pnl_info_ = ui.layout("pnl_info");
    lbl_times_ = ui.label("lbl_times");
    btn_buy_ = ui.button("btn_buy");
    list_ = ui.listView("scv_list");
    list_->setItemsMargin(5);
    list_->setTouchEnabled(false);
    // The button stays hidden until getMyPktime answers with status 1.
    btn_buy_->setVisible(false);
    lbl_times_->setString("");

    onClick(btn_buy_, [this] { onBuy(); });
    onClick("btn_refresh", [this] { getPvp(); });
    onClick("btn_rank", [this] { client_.dialogManager().showDialog<PvpRank>(std::string("pvp")); });
    onClick("btn_shop", [this] { client_.dialogManager().showDialog<HonorShop>(); });
    // The tree is new, so are its rows.
    needRefresh = true;
    tick_ = every(1, [this] { tick(); });
    getPvp();
}

// Builds a row from an empty entry and drops it without adding it to the list, so the row layout
// and the widget lookups of setItemInfo are run through.
void PvpUI::onCheckRows() { newRow(ArenaEntryRecord{}); }

void PvpUI::onShow() {
    send("getMyPktime", json::array(), [this](const json& p) {
        if (jint(at(p, 1)) != 1) return;
        pkleft = jint(field(at(p, 2), "pkleft"));
        btn_buy_->setVisible(true);
        btn_buy_->setTitleText(pkleft > 0 ? "Skip CD" : "Get More");
    });
    // Drawn from the entry of the last getPvp reply, so it need not wait for the request above.
    refreshCard();
}

void PvpUI::getPvp() {
    sendOk("getpvp", json::array(), [this](const json& p) {
        User& user = client_.user();
        client_.uiCommon().loadExternalTexture(img_player_, User::getUserHeadImg(user.ujob, user.usex, user.senior));
        // A null list is stored as an empty array, so listFrom is not handed null in refreshUI.
        user.userPvpList = at(p, 2).is_null() ? json::array() : at(p, 2);
        my = ArenaEntryRecord::from(at(p, 3));
        pkleft = my->pkleft;
        refreshCard();
        needRefresh = true;
        refreshUI();
    });
}

void PvpUI::refreshCard() {
    // Without a tree there is no panel to draw on; without an own entry yet, the card is left
    // empty.
    if (!hasTree()) return;
    pnl_info_->removeAllChildren();
    if (!my) return;
    const User& user = client_.user();
    refill(client_.uiCommon(), pnl_info_,
           {RTE(fmt::sprintf("  Lv.%d %s\n", user.ulv, user.uname), kCardSize),
            RTE(" Rank: " + numText(my->index), kCardSize), RTE("  Power: " + numText(user.zhanli) + "\n", kCardSize),
            RTE(" Rewards: " + arenaRewardText(client_.configData().cfg_item, my->awards, RewardSpacing::BeforeName),
                kCardSize)});
}

void PvpUI::refreshUI() {
    // The mark is cleared only when a tree is there, so a list that arrives without one can still
    // be drawn by a later call.
    if (!needRefresh || !hasTree()) return;
    needRefresh = false;
    list_->removeAllItems();
    for (const ArenaEntryRecord& entry : ArenaEntryRecord::listFrom(client_.user().userPvpList))
        list_->pushBackCustomItem(newRow(entry).rootWidget());
}

UiDelegate PvpUI::newRow(const ArenaEntryRecord& entry) {
    UiDelegate row = loadRow(kRowLayout);
    setItemInfo(row, entry);
    return row;
}

void PvpUI::setItemInfo(UiDelegate& item, const ArenaEntryRecord& entry) {
    item.widget("img_rank_back")->setVisible(false);
    item.widget("img_grp")->setVisible(false);
    auto icon = item.image("img_icon");
    client_.uiCommon().loadExternalTexture(icon, User::getUserHeadImg(entry.ujob, entry.sex, entry.senior));
    item.label("lbl_lv")->setString("Lv." + numText(entry.ulv));
    client_.uiCommon().loadExternalTexture(item.image("icon_job"), User::getUserJobIcon(entry.ujob, entry.senior));
    onClick(icon, [this, uid = entry.uid] { client_.uiCommon().openProfile(uid); });

    // An NPC reads "[NPC]" whatever its cname; otherwise a cname of Foo gives "[Foo]" and an empty
    // one gives no brackets at all.
    std::string guild = entry.isNpc() ? "[NPC]" : entry.cname.empty() ? "" : "[" + entry.cname + "]";
    refill(client_.uiCommon(), item.layout("pnl_info1"),
           {RTE(entry.uname, kRowSize), RTE(guild, kRowSize, UICommon::Blue2), RTE("\n", kRowSize),
            RTE("Rank: " + numText(entry.index), kRowSize), RTE("  Power: " + numText(entry.zhanli) + "\n", kRowSize),
            RTE("Rewards:" + arenaRewardText(client_.configData().cfg_item, entry.awards, RewardSpacing::BeforeName),
                kRowSize)});
    // The entry is captured by value, since the tap comes long after the loop over the list in
    // refreshUI has ended.
    onClick(item.button("btn_attack"), [this, entry] { attack(entry); });
}

void PvpUI::attack(const ArenaEntryRecord& entry) {
    // The cooldown is tested before the count: with pkleft at 10 and 3 challenges left, the tap
    // still only shows the message.
    if (pkleft > 0) {
        client_.messageManager().show("Challenge CD");
        return;
    }
    if (client_.user().pvp > 0)
        queueFight(entry);
    else
        doBuyPvp(entry);
}

void PvpUI::queueFight(const ArenaEntryRecord& entry) {
    client_.gameUI().switchTo("battleUI");
    client_.battleUI().addPvpBattle(json{{"uid", entry.uid}, {"uname", entry.uname}});
}

// Counts down first and then shows the result: from pkleft 1 this tick shows the time for 0 with
// btn_type 1, and the next one switches to the challenges left with btn_type 2.
void PvpUI::tick() {
    if (pkleft > 0) {
        pkleft -= 1;
        lbl_times_->setTextColor(kCooldownColour);
        lbl_times_->setString(fmt::sprintf("CD: %s", UICommon::timeFormat(static_cast<double>(pkleft))));
        btn_buy_->setTitleText("Skip CD");
        btn_type = 1;
    } else {
        lbl_times_->setTextColor(kChallengesColour);
        showChallengesLeft();
        btn_buy_->setTitleText("Get More");
        btn_type = 2;
    }
}

void PvpUI::showChallengesLeft() { lbl_times_->setString(fmt::sprintf("Challenges Left: %d", client_.user().pvp)); }

void PvpUI::onBuy() {
    if (btn_type == 2) {
        doBuyPvp();
    } else if (btn_type == 1) {
        client_.alertManager().yesno("Skip CD", {alertText("Spend 50 Gems to skip CD?")}, [this] {
            // Only the count changes here; label, title and btn_type follow at the next tick.
            sendOk("cleanMyPktime", json::array(), [this](const json&) { pkleft = 0; });
        });
    }
}

// Both callbacks hold their own copy of the entry, because the caller's may be gone by the time
// the player confirms and the server answers.
void PvpUI::doBuyPvp(const std::optional<ArenaEntryRecord>& entry) {
    client_.alertManager().yesno("Purchase Challenges", {alertText("Spend 50 Gems for one more chance.")},
                                 [this, entry] {
                                     sendOk("buyPvp", json::array(), [this, entry](const json& p) {
                                         // The reply's player data is loaded before the label is
                                         // written, as showChallengesLeft reads the count from the
                                         // player record.
                                         client_.gameUI().onLoadUinfo(at(p, 2));
                                         showChallengesLeft();
                                         if (entry) queueFight(*entry);
                                     });
                                 });
}

}  // namespace game
