#include "src/UI/ClubUI.h"

namespace game {

void ClubUI::onCreate() { ui.label("lbl_title"); }

}  // namespace game
