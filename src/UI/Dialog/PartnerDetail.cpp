#include "src/UI/Dialog/PartnerDetail.h"

namespace game {

void PartnerDetail::onCreate() {
    ui.scrollView("scv_attr");
    onClick("btn_close", [this] { close(); });
}

}  // namespace game
