#include "src/UI/Dialog/Senior.h"

namespace game {

void Senior::onCreate() {
    onClick("btn_close", [this] { close(); });
}

}  // namespace game
