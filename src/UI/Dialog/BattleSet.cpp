/*
 * Edits the gear sale and chat settings as pending values that take effect on save. Showing the
 * dialog loads them from the user record and the local store; taps then change a box and its
 * pending value together. Saving compares the pending values with the stored ones, asks the server
 * about the sale and writes the chat switch locally. The user record changes once the server's
 * reply confirms it.
 */
#include "src/UI/Dialog/BattleSet.h"

#include <fmt/format.h>

#include "engine/ui/Controls.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "src/Json.h"
#include "src/UI/BattleUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"
#include "src/User.h"

namespace game {

namespace {
constexpr const char* kChatKey = "disableChat";
}  // namespace

void BattleSet::onCreate() {
    // Each row carries its own checkbox; the row takes the taps, the box only shows.
    auto rowBox = [this](const std::string& rowName) {
        auto row = ui.widget(rowName);
        UiDelegate placed = loadRow(kCheckLayout);
        row->addChild(placed.nativeUI);
        // The box is looked up in its own loaded copy, because each copy uses the same name for
        // it. With touch left on, a tap could change the box without its pending value.
        auto box = placed.checkBox("checkbox");
        box->setTouchEnabled(false);
        return box;
    };
    for (int k = 1; k <= 4; ++k) {
        star_[k - 1] = rowBox(fmt::format("row_equip{}", k));
        onClick(fmt::format("row_equip{}", k), [this, k] { selectStar(k); });
    }
    job_ = rowBox("row_job1");
    onClick("row_job1", [this] {
        job_->setSelected(!job_->isSelected());
        tempjob = job_->isSelected() ? 1 : 0;
    });
    chat_ = rowBox("row_chat");
    onClick("row_chat", [this] {
        chat_->setSelected(!chat_->isSelected());
        // A ticked box stands for 0 and an unticked one for 1; onShow and save must keep the same
        // direction.
        tempchat = chat_->isSelected() ? 0 : 1;
    });
    onClick("btn_cancel", [this] { close(); });
    onClick("btn_save", [this] { save(); });
}

long long BattleSet::storedChat() const { return jint(json(client_.engine().store().getStringForKey(kChatKey))); }

void BattleSet::onShow() {
    const User& u = client_.user();
    tempjob = static_cast<int>(u.selljob);
    job_->setSelected(u.selljob == 1);
    tempstar = static_cast<int>(u.sellstar);
    starSelect(tempstar);
    tempchat = static_cast<int>(storedChat());
    chat_->setSelected(tempchat == 0);
}

void BattleSet::setRows(int selected) {
    for (int k = 1; k <= 4; ++k) star_[k - 1]->setSelected(k <= selected);
}

void BattleSet::selectStar(int k) {
    // With rows 1 to 3 ticked, a tap on row 2 leaves just row 1 (tempstar 1); a tap on row 4 then
    // ticks all four.
    if (star_[k - 1]->isSelected())
        starDisselect(k);
    else
        starSelect(k);
}

void BattleSet::starSelect(int k) {
    tempstar = k;
    setRows(k);
}

void BattleSet::starDisselect(int k) {
    tempstar = k - 1;
    setRows(k - 1);
}

void BattleSet::save() {
    User& u = client_.user();
    if (tempjob != u.selljob || tempstar != u.sellstar) {
        // Copied because the reply comes after the dialog has closed, when another show may have
        // reset the pending values.
        const int star = tempstar, job = tempjob;
        client_.sendCommand(
            "setAutoSell",
            [this, star, job](const json& payload) {
                if (jint(at(payload, 1)) != 1) return;
                User& user = client_.user();
                user.sellstar = star;
                user.selljob = job;
                client_.messageManager().show("Settings applied.");
            },
            json::array({star}));
    }
    if (storedChat() != tempchat) {
        client_.engine().store().setStringForKey(kChatKey, tempchat == 0 ? "0" : "1");
        if (auto* battle = client_.gameUI().findScreen<BattleUI>(); battle && battle->chatUI)
            battle->chatUI->chatSetup(tempchat);
    }
    close();
}

}  // namespace game
