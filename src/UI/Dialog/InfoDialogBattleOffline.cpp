#include "src/UI/Dialog/InfoDialogBattleOffline.h"

#include "engine/ui/ScrollView.h"

namespace game {

void InfoDialogBattleOffline::onCreate() {
    InfoDialog::onCreate();
    // The report writes white and bright runs, and the white grade's grey.
    darkenPage(*ui.scrollView("sv_report"));
}

}  // namespace game
