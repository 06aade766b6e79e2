#include "src/UI/ClubMember.h"

namespace game {

void ClubMember::onCreate() { ui.label("lbl_title"); }

}  // namespace game
