/*
 * Sends the typed name to the server to create a guild, and hands the reply to the guild member
 * screen's code.
 */
#include "src/UI/Dialog/ClubFound.h"

#include "engine/ui/Layout.h"
#include "engine/ui/TextField.h"
#include "src/UI/ClubMember.h"
#include "src/UI/InputBox.h"
#include "src/UI/MessageManager.h"

namespace game {

void ClubFound::onCreate() {
    InputBoxStyle style;
    style.name = "box_name";
    style.fontSize = 24;
    style.flag = engine::ui::EditBoxInputFlag::InitialCapsSentence;
    editBox_ = addInputBox(ui.layout("pnl_name"), style);
    onClick("btn_found", [this] { found(); });
    onClick("btn_close", [this] { close(); });
    onClick("btn_close_1", [this] { close(); });
}

void ClubFound::found() {
    const std::string name = editBox_->getText();
    // An empty name gets a message and no request.
    if (name.empty()) {
        client_.messageManager().show("Enter guild name");
        return;
    }
    // The dialog closes in the reply's callback, not at the tap, so the typed name stays on screen
    // while waiting.
    sendOk("createClub", json::array({name}), [this](const json& p) {
        close();
        ClubMember::joined(client_, p);
    });
}

}  // namespace game
