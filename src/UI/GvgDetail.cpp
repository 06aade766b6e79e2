/*
 * Makes the main header visible each time the screen's onShow runs.
 */
#include "src/UI/GvgDetail.h"

#include "src/UI/GameUI.h"

namespace game {

void GvgDetail::onCreate() { ui.label("lbl_title"); }

void GvgDetail::onShow() { client_.gameUI().setMainHeaderVisible(true); }

}  // namespace game
