#include "src/UI/Dialog/ActivityList.h"

namespace game {

void ActivityList::onCreate() {
    onClick("btn_close", [this] { close(); });
    ui.button("btn_new");
    ui.button("btn_activity");
    ui.button("btn_special");
}

void ActivityList::onShow(const std::string& which) { tab = which; }

}  // namespace game
