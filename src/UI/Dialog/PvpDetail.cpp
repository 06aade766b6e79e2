#include "src/UI/Dialog/PvpDetail.h"

namespace game {

void PvpDetail::onCreate() {
    onClick("btn_close", [this] { close(); });
}

void PvpDetail::onShow(long long playerUid) { uid = playerUid; }

}  // namespace game
