#include "src/UI/MainUI.h"

#include "src/Platform.h"
#include "src/Platform/PlatformAdapter.h"
#include "src/UI/AlertManager.h"
#include "src/UI/GameUI.h"

namespace game {

void MainUI::onCreate() {
    ui.label("lbl_username");
    ui.label("lbl_lv");
}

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
