/*
 * Polls the server for a pairing while a one-second timer drives the counter, and swaps the
 * waiting panel for the opponent when one is found. onShow resets the state, sends the first poll
 * and starts the timer; tick sends the later ones. setMatchInfo sets mode to 1, which turns the
 * second button from a plain close into the way to the replay. showing_ ties each answer to its
 * showing.
 */
#include "src/UI/Dialog/CrossBattleMatch.h"

#include <fmt/printf.h>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "src/Json.h"
#include "src/UI/BattleUI.h"
#include "src/UI/CrossBattleUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {
constexpr const char* kWaiting = "Matching, please hold on.";
constexpr engine::Color3B kValue{176, 64, 16};
}  // namespace

void CrossBattleMatch::onCreate() {
    pnlMatch_ = ui.layout("pnl_match");
    pnlTime_ = ui.layout("pnl_time");
    pnlInfo_ = ui.layout("pnl_info");
    imgPlayer_ = ui.image("img_player");
    lblTip_ = ui.label("lbl_tip");
    lbmTime_ = ui.label("lbm_time");
    lblRewardPoint_ = ui.label("lbl_reward_point");
    onClick("btn_close", [this] { close(); });
    onClick("btn_close1", [this] {
        // Both are copied before close(), so the choice rests on the state at the click and not on
        // what closing leaves.
        const int wasMode = mode;
        const json fight = logid;
        close();
        if (wasMode != 1) return;
        BattleUI& battle = client_.gameUI().switchTo<BattleUI>();
        battle.addCrossBattle(fight);
    });
}

void CrossBattleMatch::onShow() {
    ++showing_;
    pnlMatch_->setVisible(false);
    pnlTime_->setVisible(false);
    mode = 0;
    auto button = ui.button("btn_close1");
    button->loadTextureNormal("res/ui/button/btn_102.png");
    button->setTitleText("Close");
    lblTip_->setString(kWaiting);
    counter = 0;
    // Forgets a poll still in flight from an earlier showing, which would otherwise make
    // poll(true) return without sending.
    poll_.reset();
    poll(true);
    timer_ = every(1, [this] { tick(); });
}

void CrossBattleMatch::tick() {
    pnlTime_->setVisible(true);
    lbmTime_->setString(std::to_string(counter));
    pnlMatch_->setVisible(false);
    lblTip_->setString(kWaiting);
    // From a counter of 0, polls fall on 0, 10, 20 and so on. At 60 the counter is set to 0 and
    // then raised to 1, so the display runs 59, 60, 1 and the next poll waits for 10.
    if (counter % 10 == 0) poll(false);
    if (counter >= 60) {
        lblTip_->setString("Matching ");
        counter = 0;
    }
    ++counter;
}

// One poll in flight at a time; its answer counts only for the showing that sent it.
void CrossBattleMatch::poll(bool first) {
    if (!poll_.expired()) return;
    poll_ = send("getUserCbBattle", json::array(), [this, first, showing = showing_](const json& p) {
        if (showing != showing_ || !isShown()) return;
        const long long result = jint(at(p, 1));
        if (first) {
            // The first poll acts on result 2 alone, which sets the counter to the phase of the
            // waiting record; a pairing is taken from the polls of tick.
            if (result != 2) return;
            const WaitingRecord w = WaitingRecord::from(at(p, 2));
            counter = w.phase();
            client_.gameUI().initUI<CrossBattleUI>().takeStanding(w);
            return;
        }
        if (result != 1) return;
        pnlMatch_->setVisible(true);
        pnlTime_->setVisible(false);
        setMatchInfo(MatchRecord::from(at(p, 2)));
        // Without this the next tick would hide the opponent and show the waiting text again.
        timer_.reset();
    });
}

void CrossBattleMatch::setMatchInfo(const MatchRecord& m) {
    client_.gameUI().initUI<CrossBattleUI>().matched();
    logid = m.logid;
    mode = 1;
    auto button = ui.button("btn_close1");
    button->loadTextureNormal("res/ui/button/btn_104.png");
    button->setTitleText("Spectator Mode");
    lblTip_->setString("Have found a competitor.");
    const Opponent& o = m.opponent;
    const std::string head = User::getUserHeadImg(o.ujob2, o.sex2, o.senior2);
    if (!head.empty()) client_.uiCommon().loadExternalTexture(imgPlayer_, head);
    pnlInfo_->removeAllChildren();
    client_.uiCommon().createRichText(
        pnlInfo_, {RTE(fmt::sprintf("Lv.%d ", o.ulv2)), RTE(o.uname2, 25, kValue), RTE(fmt::sprintf("（%s）\n", o.db2)),
                   RTE(fmt::sprintf("Combating Level: %d", m.rank2))});
    lblRewardPoint_->setString(fmt::sprintf("%d point", m.rank));
}

void CrossBattleMatch::onClose() {
    timer_.reset();
    // Makes answers still on their way fail the check in poll.
    ++showing_;
    if (auto* cb = client_.gameUI().findScreen<CrossBattleUI>()) cb->refreshInfo();
}

}  // namespace game
