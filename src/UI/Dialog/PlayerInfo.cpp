#include "src/UI/Dialog/PlayerInfo.h"

namespace game {

void PlayerInfo::onCreate() {
    onClick("btn_close", [this] { close(); });
}

}  // namespace game
