/*
 * Adds a cancel button and a help page to the close button, which the base onCreate wires up
 * first.
 */
#include "src/UI/Dialog/EquipTeshuDazao.h"

#include "src/Client.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/HelpText.h"

namespace game {

void EquipTeshuDazao::onCreate() {
    ClosingDialog::onCreate();
    onClick("btn_cancel", [this] { close(); });
    onClick("btn_help", [this] { client_.dialogManager().showDialog<HelpDialog>(HelpText::helpTeShuDaZao()); });
}

}  // namespace game
