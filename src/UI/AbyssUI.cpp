#include "src/UI/AbyssUI.h"

namespace game {

void AbyssUI::onCreate() { ui.label("lbl_title"); }

}  // namespace game
