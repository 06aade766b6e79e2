#include "src/UI/Dialog/PvpRank.h"

namespace game {

void PvpRank::onCreate() {
    ui.label("lbl_title");
    onClick("btn_close", [this] { close(); });
}

void PvpRank::onShow(const std::string& mode) { strtype = mode; }

}  // namespace game
