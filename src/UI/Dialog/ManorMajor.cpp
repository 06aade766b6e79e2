/*
 * Gives the dialog its close button; the countdowns are not touched.
 */
#include "src/UI/Dialog/ManorMajor.h"

namespace game {

void ManorMajor::onCreate() {
    onClick("btn_close", [this] { close(); });
}

}  // namespace game
