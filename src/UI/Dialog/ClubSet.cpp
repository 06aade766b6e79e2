/*
 * Serves two guild requests with one input box: finding a guild and setting the minimum power to
 * join. The show sets the mode, which decides the visible panel and with it the button on offer,
 * and the guild id that only the power setting uses. Both requests refuse an empty text with a
 * message and close the dialog once the reply is in.
 */
#include "src/UI/Dialog/ClubSet.h"

#include "engine/ui/Layout.h"
#include "engine/ui/TextField.h"
#include "src/Json.h"
#include "src/UI/ClubMember.h"
#include "src/UI/ClubUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/InputBox.h"
#include "src/UI/MessageManager.h"

namespace game {

namespace {
constexpr int kMaxLength = 20;
}

void ClubSet::onCreate() {
    InputBoxStyle style;
    style.name = "box_text";
    style.fontSize = 24;
    style.maxLength = kMaxLength;
    style.flag = engine::ui::EditBoxInputFlag::InitialCapsSentence;
    editBox_ = addInputBox(ui.layout("pnl_input"), style);
    searchPanel_ = ui.layout("pnl_search");
    powerPanel_ = ui.layout("pnl_setzhanli");
    onClick("btn_search", [this] { search(); });
    onClick("btn_setzhanli", [this] { setMinPower(); });
    onClick("btn_close", [this] { close(); });
}

void ClubSet::onShow(int which, const std::string& placeholder, long long guild) {
    mode = which;
    cid = guild;
    editBox_->setText("");
    editBox_->setPlaceHolder(placeholder);
    // Both panels are set on each show, since the previous one may have used the other mode.
    searchPanel_->setVisible(mode == kSearch);
    powerPanel_->setVisible(mode == kMinPower);
}

void ClubSet::search() {
    const std::string text = editBox_->getText();
    if (text.empty()) {
        client_.messageManager().show("Enter guild ID");
        return;
    }
    sendOk("findClub", json::array({text}), [this](const json& p) {
        close();
        // The found list is stored before the switch, so ClubUI already holds it when it comes up.
        client_.gameUI().initUI<ClubUI>().storeList(at(p, 2));
        client_.gameUI().switchTo<ClubUI>();
    });
}

void ClubSet::setMinPower() {
    const std::string text = editBox_->getText();
    if (text.empty()) {
        client_.messageManager().show("Enter a number here");
        return;
    }
    // Without a guild id, as when the caller leaves out the argument, nothing is sent and the
    // dialog stays open.
    if (cid == 0) return;
    // The server reads the number from the text as typed.
    sendOk("setClubZhanli", json::array({text, cid}), [this](const json&) {
        client_.messageManager().show("Settings applied.");
        close();
        // The member screen is refreshed from the reload's callback, not right after the call, so
        // that it draws the new guild info.
        ClubMember::reloadInfo(client_, [this] { client_.gameUI().initUI<ClubMember>().refreshUI(); });
    });
}

}  // namespace game
