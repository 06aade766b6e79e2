#include "src/UI/ClubUI.h"

namespace game {

void ClubUI::onCreate() { ui.label("lbl_title"); }

void ClubUI::storeList(const nlohmann::json& rows, long long gid) {
    clubs = rows;
    defaultGid = gid;
}

}  // namespace game
