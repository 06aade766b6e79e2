#include "src/UI/Manor.h"

namespace game {

void Manor::onCreate() { ui.label("lbl_title"); }

}  // namespace game
