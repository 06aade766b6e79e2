/*
 * Gives the dialog its close button; the countdown is not touched.
 */
#include "src/UI/Dialog/ManorBuildUp.h"

namespace game {

void ManorBuildUp::onCreate() {
    onClick("btn_close", [this] { close(); });
}

}  // namespace game
