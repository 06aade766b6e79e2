#include "src/UI/MainBtn.h"

#include "src/UI/GuideMarker.h"

namespace game {

void MainBtn::onCreate() {
    for (const char* name : {"btn_main", "btn_equip", "btn_bag", "btn_skill", "btn_hire", "btn_battle"})
        ui.button(name);
}

std::shared_ptr<engine::ui::Widget> MainBtn::guideButton(std::string_view id) {
    if (id == "partner") return ui.widget("btn_hire");
    if (id == "battle") return ui.widget("btn_battle");
    if (id == "skill" || id == "skillupgrade") return ui.widget("btn_skill");
    if (id == "skillupgradeBag") return ui.widget("btn_bag");
    if (id == "powerEle" || id == "enchant" || id == "senior" || id == "melt") return ui.widget("btn_equip");
    return ui.widget("btn_main");
}

void MainBtn::setGuideIcon(std::string_view id) {
    if (hasTree()) guide_marker::set(client_, guideButton(id));
}

void MainBtn::removeGuideIcon(std::string_view id) {
    if (hasTree()) guide_marker::remove(guideButton(id));
}

bool MainBtn::checkGuideIcon(std::string_view id) { return hasTree() && guide_marker::has(guideButton(id)); }

}  // namespace game
