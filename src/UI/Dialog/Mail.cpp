/*
 * Ties the close button to closing the mail dialog.
 */
#include "src/UI/Dialog/Mail.h"

namespace game {

void Mail::onCreate() {
    onClick("btn_close", [this] { close(); });
}

}  // namespace game
