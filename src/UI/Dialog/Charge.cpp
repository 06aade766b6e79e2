#include "src/UI/Dialog/Charge.h"

namespace game {

void Charge::onCreate() {
    onClick("btn_close", [this] { close(); });
}

}  // namespace game
