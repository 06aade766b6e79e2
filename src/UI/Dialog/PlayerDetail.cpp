#include "src/UI/Dialog/PlayerDetail.h"

namespace game {

void PlayerDetail::onShow() { showPage(playerSheet(client_)); }

}  // namespace game
