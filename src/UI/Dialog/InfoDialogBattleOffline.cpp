#include "src/UI/Dialog/InfoDialogBattleOffline.h"

#include "engine/ui/ScrollView.h"

namespace game {

void InfoDialogBattleOffline::onCreate() {
    InfoDialog::onCreate();
    // The report writes white and bright runs: they need a dark page.
    auto view = ui.scrollView("sv_report");
    view->setBackGroundColorType(engine::ui::BackGroundColorType::Solid);
    view->setBackGroundColor({46, 32, 24});
    view->setBackGroundColorOpacity(235);
}

}  // namespace game
