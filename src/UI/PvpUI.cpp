#include "src/UI/PvpUI.h"

namespace game {

void PvpUI::onCreate() { ui.label("lbl_title"); }

}  // namespace game
