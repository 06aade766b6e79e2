/*
 * Looks up the title label as the screen's tree is created.
 */
#include "src/UI/InfluenceUI.h"

namespace game {

void InfluenceUI::onCreate() { ui.label("lbl_title"); }

}  // namespace game
