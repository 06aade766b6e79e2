/*
 * Closes on either of two buttons and keeps the mode and seconds of each show.
 */
#include "src/UI/Dialog/ClubView.h"

namespace game {

void ClubView::onCreate() {
    onClick("btn_close", [this] { close(); });
    onClick("btn_close2", [this] { close(); });
}

void ClubView::onShow(long long mode, const nlohmann::json&, double seconds, const nlohmann::json&) {
    type = mode;
    time = seconds;
}

}  // namespace game
