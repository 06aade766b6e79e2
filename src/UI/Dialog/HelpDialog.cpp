/*
 * Shows a page by rebuilding the scroll view's rich text with the info dialog's two report
 * helpers: one empties the view, the other sizes it once the runs are in.
 */
#include "src/UI/Dialog/HelpDialog.h"

#include "engine/ui/ScrollView.h"
#include "src/UI/Dialog/InfoDialog.h"
#include "src/UI/DialogManager.h"

namespace game {

void HelpDialog::onCreate() {
    view_ = ui.scrollView("scv_help");
    // The frame keeps its place on windows taller than the design.
    const float extra = client_.engine().director().getWinSize().height - 960;
    // A window 1160 high has 200 extra, giving a margin of 110.
    ui.layout("Panel_3_0_0")->setLayoutMargin({0, 0, 0, 10 + extra / 2});
    onClick("btn_close", [this] { client_.dialogManager().closeDialog(*this); });
}

void HelpDialog::onShow(const RichElements& page) {
    report = newInfoReport(*view_);
    for (const auto& e : page) report->pushBackElement(e);
    fitInfoReport(*view_, *report);
    view_->jumpToTop();
}

}  // namespace game
