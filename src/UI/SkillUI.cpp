#include "src/UI/SkillUI.h"

namespace game {

void SkillUI::onCreate() { ui.label("lbl_title"); }

void SkillUI::onShow(const std::string& guideId) {
    if (guide.empty()) guide = guideId;
}

}  // namespace game
