/*
 * Closes itself on btn_close; a show changes nothing in the layout.
 */
#include "src/UI/Dialog/Gift.h"

namespace game {

void Gift::onCreate() {
    onClick("btn_close", [this] { close(); });
}

}  // namespace game
