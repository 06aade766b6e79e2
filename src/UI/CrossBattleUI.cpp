#include "src/UI/CrossBattleUI.h"

namespace game {

void CrossBattleUI::onCreate() { ui.label("lbl_title"); }

}  // namespace game
