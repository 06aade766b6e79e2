#include "src/UI/MainUI.h"

#include "engine/ui/Widget.h"
#include "src/Platform.h"
#include "src/Platform/PlatformAdapter.h"
#include "src/UI/AlertManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/GuideMarker.h"

namespace game {

void MainUI::onCreate() {
    ui.label("lbl_username");
    ui.label("lbl_lv");
}

std::shared_ptr<engine::ui::Widget> MainUI::guideButton(std::string_view id) {
    const char* name = nullptr;
    if (id == "delequipnew" || id == "suit") name = "btn_ronglian";
    if (id == "build1" || id == "build2" || id == "build3") name = "btn_manor";
    if (id == "shop") name = "btn_shop";
    if (id == "crossBattle") name = "btn_pk";
    if (id == "abyss") name = "btn_grp";
    if (!name || !hasTree()) return nullptr;
    // The page's feature buttons come with the page's own layout.
    return std::dynamic_pointer_cast<engine::ui::Widget>(ui.find(name));
}

void MainUI::setGuideIcon(std::string_view id) { guide_marker::set(client_, guideButton(id)); }

void MainUI::removeGuideIcon(std::string_view id) { guide_marker::remove(guideButton(id)); }

bool MainUI::checkGuideIcon(std::string_view id) { return guide_marker::has(guideButton(id)); }

void MainUI::exitGame() {
    client_.alertManager().yesno("Reload", {alertText("Back to the login interface")}, [this] {
        auto& platform = client_.platform();
        if (platform.needGameLogin() && platform.platform) {
            platform.platform->login_id.clear();
            platform.platform->login_session.clear();
        }
        client_.gameUI().doExitGame();
    });
}

}  // namespace game
