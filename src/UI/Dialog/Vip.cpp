/*
 * Wires the close button, which is all this dialog handles.
 */
#include "src/UI/Dialog/Vip.h"

namespace game {

void Vip::onCreate() {
    onClick("btn_close", [this] { close(); });
}

}  // namespace game
