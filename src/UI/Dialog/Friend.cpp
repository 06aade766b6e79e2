/*
 * Stores the tab and opener of the latest showing, drawing nothing yet.
 */
#include "src/UI/Dialog/Friend.h"

namespace game {

void Friend::onCreate() {
    onClick("btn_close", [this] { close(); });
}

void Friend::onShow(int which, Dialog* opener) {
    tab = which;
    parent = opener;
}

}  // namespace game
