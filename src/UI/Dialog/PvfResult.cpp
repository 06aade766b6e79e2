/*
 * Presents one recorded battle: both fighters, who won, and the log as text. A show parses the
 * record, fills the heads and badges, then has printLog turn each action into a block and stack
 * the blocks. The friend id given to the show decides whether the one action button mails the
 * record or replays it on the battle screen. A record can also be fetched by id, which opens the
 * dialog on the reply.
 */
#include "src/UI/Dialog/PvfResult.h"

#include <fmt/printf.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Json.h"
#include "src/UI/AlertManager.h"
#include "src/UI/Battle/ActionLine.h"
#include "src/UI/BattleUI.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/Refusal.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {
constexpr const char* kWinBadge = "res/ui/images/img_301.png";
constexpr const char* kLoseBadge = "res/ui/images/img_302.png";
}  // namespace

void PvfResult::onCreate() {
    log_ = ui.scrollView("sv_battlelog");
    // The log's lines are in the colours of the battle screen's log.
    darkenPage(*log_);
    onClick("btn_close", [this] { close(); });
    onClick("btn_mail", [this] {
        // Decided at the click, because each show may change `type` while the handler is set only
        // once.
        if (type == "send") {
            sendRecord();
            return;
        }
        // The record is handed to the battle screen first, as closeAllDialog closes this dialog
        // too.
        client_.gameUI().initUI<BattleUI>().addBattleRecord(data);
        client_.dialogManager().closeAllDialog();
        client_.gameUI().switchTo<BattleUI>();
    });
    for (int side : {1, 2}) {
        users_[side - 1] = ui.image(fmt::format("img_user_{}", side));
        names_[side - 1] = ui.label(fmt::format("lbl_lvname_{}", side));
        states_[side - 1] = ui.image(fmt::format("img_state_{}", side));
    }
    result_ = ui.label("lbl_result");
}

void PvfResult::onShow(const json& record, long long friendUid, const std::string& mode) {
    // A new show may be sent again, even if the previous record already was.
    num = 0;
    height = 0;
    data = record.is_object() ? record : json::object();
    if (friendUid != 0) {
        fuid = friendUid;
        type = "send";
    } else {
        type = "close";
    }
    ui.button("btn_mail")->setTitleText(type == "send" ? "Send" : "Replay");

    BattleLog = BattleLogRecord::from(field(data, "log"));
    // A named local, because the references below may bind to it when a side is empty and must
    // stay valid to the end of the method.
    const RoleRecord none;
    const RoleRecord& first = BattleLog.own.empty() ? none : BattleLog.own[0];
    const RoleRecord& second = BattleLog.enemies.empty() ? none : BattleLog.enemies[0];
    std::size_t side = 0;
    for (const RoleRecord* r : {&first, &second}) {
        const std::string head = User::getUserHeadImg(r->job, r->sex, r->senior);
        if (!head.empty()) client_.uiCommon().loadExternalTexture(users_[side], head);
        names_[side]->setString(fmt::sprintf("Lv.%d %s", r->lv, r->name));
        ++side;
    }
    // Result 1 is a win for the first fighter; every other value is shown as a win for the second.
    const bool won = BattleLog.result == 1;
    result_->setString(fmt::sprintf("%s in %s win", won ? first.name : second.name, mode));
    states_[0]->loadTexture(won ? kWinBadge : kLoseBadge);
    states_[1]->loadTexture(won ? kLoseBadge : kWinBadge);
    printLog();
}

// Every line is laid out once and placed once: the blocks stack from the
// top of a scroll area as tall as all of them (at least the view).
void PvfResult::printLog() {
    log_->removeAllChildren();
    richtextlist.clear();
    height = 0;
    // Rebuilt from the names for each print, as all actions are turned into lines with this one
    // list. Own fighters stop at two; enemies are all taken.
    roleListNew = Sides();
    for (std::size_t i = 0; i < std::min<std::size_t>(BattleLog.own.size(), 2); ++i)
        roleListNew.own.push_back(RoleState{BattleLog.own[i].name, {}, {}});
    for (const RoleRecord& e : BattleLog.enemies) roleListNew.enemy.push_back(RoleState{e.name, {}, {}});

    // With no runs the block holds just its line break, which leaves an empty line at the top.
    appendText({});
    const ConfigData& cfg = client_.configData();
    for (std::size_t t = 0; t < BattleLog.turns.size(); ++t)
        for (const auto& entry : BattleLog.turns[t])
            for (const BattleAction& a : entry) {
                ActionLine line = actionLine(cfg, a, t + 1, roleListNew);
                if (!line.runs.empty()) appendText(std::move(line.runs));
            }
    appendText({RTE(replayOutcome(BattleLog) + "\n")});

    const engine::Size view = log_->getContentSize();
    // Blocks shorter than the view still start at its top edge. In a view 500 high, blocks of 40
    // and 30 go to y 500 and 460; blocks totalling 900 make the area 900 high and start there.
    const float top = std::max(height, view.height);
    log_->setInnerContainerSize({view.width, top});
    float y = top;
    for (const auto& block : richtextlist) {
        block->setPosition(0, y);
        y -= block->getContentSize().height;
    }
    log_->jumpToTop();
}

void PvfResult::appendText(RichElements runs) {
    auto block = engine::ui::RichText::create();
    // Anchored at the top left, so the y set in printLog is the block's upper edge.
    block->setAnchorPoint({0, 1});
    block->setContentSize({log_->getContentSize().width, 0});
    block->setTouchEnabled(false);
    for (auto& r : runs) block->pushBackElement(onDarkGround(r));
    block->pushBackElement(engine::ui::RichElementNewLine::create());
    // Must come before the height is read: the block was given height 0, and its real height
    // follows from wrapping the runs to the log's width.
    block->formatText();
    height += block->getContentSize().height;
    log_->addChild(block);
    richtextlist.push_back(std::move(block));
}

void PvfResult::sendRecord() {
    // Once sent, a further click only repeats the message. num is set in the reply, not when the
    // request goes out, so a send without a successful answer can be tried again.
    if (num != 0) {
        client_.messageManager().show("Sent");
        return;
    }
    client_.alertManager().yesno(
        "Confirm to send", {alertText("Send the battle record to your friend or not?")}, [this] {
            sendOk("mailToFriendBattleLog", json::array({fuid, field(data, "logid")}), [this](const json&) {
                client_.messageManager().show("Sent");
                num = 1;
            });
        });
}

// Needs no open dialog, so it works on the client directly and checks for a refusal itself. The
// reply's log is wrapped under "log", the key onShow reads.
void PvfResult::getFriendBattleLog(Client& client, const json& id) {
    client.sendCommand(
        "getFriendBattleLog",
        [&client](const json& p) {
            if (!game::refused(client, p)) client.dialogManager().showDialog<PvfResult>(json{{"log", at(p, 2)}});
        },
        json::array({id}));
}

}  // namespace game
