#include "src/UI/ShopUI.h"

#include "src/UI/GameUI.h"

namespace game {

void ShopUI::onCreate() { ui.label("lbl_title"); }

void ShopUI::onShow() { client_.gameUI().setMainHeaderVisible(true); }

}  // namespace game
