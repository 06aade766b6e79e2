/*
 * Asks once more before a rename, holding the typed name between the show and the click on
 * btn_yes.
 */
#include "src/UI/Dialog/HintChangeName.h"

#include "engine/ui/Text.h"
#include "src/UI/Dialog/ChangeName.h"
#include "src/UI/GameUI.h"
#include "src/UI/MessageManager.h"

namespace game {

void HintChangeName::onCreate() {
    for (const char* name : {"lbl_name", "Label_19", "Label_21"}) ui.label(name);
    onClick("btn_yes", [this] { rename(); });
    onClick("btn_cancel", [this] { close(); });
}

void HintChangeName::onShow(ChangeName& input, const std::string& name, const std::string& kind) {
    // Only borrowed: the input dialog must still exist when btn_yes is clicked.
    input_ = &input;
    newName = name;
    type = kind;
    ui.label("lbl_name")->setString(name);
}

void HintChangeName::rename() {
    sendOk("changeUname", json::array({newName}), [this](const json&) {
        client_.messageManager().show("Name changed!");
        // The new name and the gems the server took come with the record.
        client_.gameUI().loadUinfo();
    });
    // Both dialogs close right after sending, without waiting for the reply, so the reply handler
    // touches neither of them.
    close();
    if (input_) input_->close();
}

}  // namespace game
