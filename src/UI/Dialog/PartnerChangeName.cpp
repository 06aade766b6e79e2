#include "src/UI/Dialog/PartnerChangeName.h"

namespace game {

void PartnerChangeName::onCreate() {
    ui.layout("pnl_name");
    ui.label("lbl_time");
    ui.button("btn_yes");
    onClick("btn_cancel", [this] { close(); });
}

}  // namespace game
