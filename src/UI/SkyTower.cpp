#include "src/UI/SkyTower.h"

namespace game {

void SkyTower::onCreate() { ui.label("lbl_title"); }

}  // namespace game
