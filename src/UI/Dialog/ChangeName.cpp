/*
 * Offers a paid name change, held back by a cooldown counted in seconds. Showing the dialog asks
 * the server for the time left and starts a one-second tick that displays and lowers it.
 * Confirming is refused while time remains; otherwise a yes/no question leads on to the
 * HintChangeName dialog, which receives this dialog and the name typed.
 */
#include "src/UI/Dialog/ChangeName.h"

#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/Json.h"
#include "src/UI/AlertManager.h"
#include "src/UI/Dialog/HintChangeName.h"
#include "src/UI/DialogManager.h"
#include "src/UI/InputBox.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"

namespace game {

std::shared_ptr<engine::ui::EditBox> ChangeName::addNameBox(const std::shared_ptr<engine::ui::Widget>& panel,
                                                            const std::string& placeholder) {
    InputBoxStyle style;
    style.name = "box_name";
    style.placeholder = placeholder;
    style.maxLength = kMaxName;
    style.placeholderColor = UICommon::Green;
    style.flag = engine::ui::EditBoxInputFlag::InitialCapsSentence;
    style.background = "res/ui/images/img_110.png";
    return addInputBox(panel, style);
}

void ChangeName::onCreate() {
    editBox = addNameBox(ui.layout("pnl_name"), "Please enter a new name");
    ui.label("lbl_time");
    ui.label("Label_21");
    onClick("btn_yes", [this] { confirm(); });
    onClick("btn_cancel", [this] { close(); });
}

void ChangeName::onShow() {
    // The countdown goes on from the last known value until the server answers.
    send("getRenameTsLeft", json::array({0}), [this](const json& payload) {
        if (!refused(payload)) cooldown = jnum(at(payload, 2));
    });
    // Runs at once so that the label is filled before the first second has passed. The server's
    // answer just replaces the count, and the next tick shows it.
    tick();
    tick_ = every(1, [this] { tick(); });
}

void ChangeName::onClose() { tick_.reset(); }

// Shows the count first and lowers it afterwards, so 1 is still displayed for a second before the
// change is announced as free. Exactly 3600 already uses the shorter format. At zero or below it
// returns early and the count stops falling.
void ChangeName::tick() {
    auto time = ui.label("lbl_time");
    if (cooldown > 3600) {
        time->setString(UICommon::timeFormatMin(cooldown));
    } else if (cooldown > 0) {
        time->setString(UICommon::timeFormat(cooldown));
    } else {
        time->setString("Character name can be changed now!");
        return;
    }
    cooldown -= 1;
}

void ChangeName::confirm() {
    if (cooldown > 0) {
        client_.messageManager().show("Cooling Down!");
        return;
    }
    client_.alertManager().yesno("Rename", {alertText("Spend 200 Gems to change name, are you sure?")}, [this] {
        // The name is read when the player agrees, not when the question is put.
        client_.dialogManager().showDialog<HintChangeName>(*this, editBox->getText(), "changeName");
    });
}

}  // namespace game
