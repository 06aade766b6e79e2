#include "src/UI/Dialog/PartnerSkill.h"

namespace game {

void PartnerSkill::onCreate() {
    ui.listView("list_skill");
    ui.label("lbl_number");
    ui.button("btn_refresh");
    ui.button("btn_help");
    onClick("btn_close", [this] { close(); });
}

}  // namespace game
