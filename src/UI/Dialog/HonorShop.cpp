/*
 * Closes itself on btn_close; a show changes nothing in the layout.
 */
#include "src/UI/Dialog/HonorShop.h"

namespace game {

void HonorShop::onCreate() {
    onClick("btn_close", [this] { close(); });
}

}  // namespace game
