#include "src/UI/Dialog/PartnerEntryEnforce.h"

namespace game {

void PartnerEntryEnforce::onCreate() {
    for (const char* name : {"lbl_name", "main_prop", "lbl_job"}) ui.label(name);
    ui.image("header_img");
    ui.button("btn_public");
    ui.button("btn_Expertise");
    onClick("btn_close", [this] { close(); });
}

}  // namespace game
