/*
 * Collects a new name for one hero and hands it on for payment. onShow copies the hero's record
 * into the dialog, confirm() shows that hero and the 100 gem price in a yes/no alert, and a yes
 * opens HintPartnerChangeName with the record, the typed text and this dialog.
 */
#include "src/UI/Dialog/PartnerChangeName.h"

#include <fmt/printf.h>

#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/UI/AlertManager.h"
#include "src/UI/Dialog/ChangeName.h"
#include "src/UI/Dialog/HintPartnerChangeName.h"
#include "src/UI/DialogManager.h"
#include "src/User.h"

namespace game {

void PartnerChangeName::onCreate() {
    editBox = ChangeName::addNameBox(ui.layout("pnl_name"), "Please input your hero's name.");
    ui.label("lbl_time");
    ui.label("Label_21");
    onClick("btn_yes", [this] { confirm(); });
    onClick("btn_cancel", [this] { close(); });
}

void PartnerChangeName::onShow(const PartnerRecord& shown) {
    hero = shown;
    partnerid = shown.partnerid;
    ui.label("Label_21")->setString("It costs 100 gems to rename your hero for once.");
    // Heroes have no cooldown.
    ui.label("lbl_time")->setVisible(false);
}

// The edit box is read when yes is pressed, not when the alert opens.
void PartnerChangeName::confirm() {
    const std::string job = client_.user().getJobName(hero.mainp, 2);
    client_.alertManager().yesno(
        "Rename your hero", {alertText(fmt::sprintf("Are you sure to pay 100 gems to rename %s[%s]?", hero.name, job))},
        [this] { client_.dialogManager().showDialog<HintPartnerChangeName>(hero, editBox->getText(), *this); });
}

}  // namespace game
