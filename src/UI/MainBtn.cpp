#include "src/UI/MainBtn.h"

namespace game {

void MainBtn::onCreate() {
    for (const char* name : {"btn_main", "btn_equip", "btn_bag", "btn_skill", "btn_hire", "btn_battle"})
        ui.button(name);
}

}  // namespace game
