#include "src/UI/SkillUI.h"

#include "engine/ui/Button.h"
#include "src/UI/GuideMarker.h"
#include "src/User.h"

namespace game {

void SkillUI::onCreate() {
    ui.label("lbl_title");
    btnMaster_ = ui.button("btn_master");
}

void SkillUI::onShow(const std::string& guideId) {
    if (guideId.empty() || !guide.empty()) return;
    guide = guideId;
    if (guide == "skillupgrade" && client_.user().ulv >= 50) guide_marker::set(client_, btnMaster_);
}

}  // namespace game
