#include "src/UI/RankingUI.h"

namespace game {

void RankingUI::onCreate() { ui.label("lbl_title"); }

}  // namespace game
