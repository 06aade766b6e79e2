#include "src/UI/Dialog/PartnerDetail.h"

#include "engine/ui/ScrollView.h"
#include "src/UI/AttributeSheet.h"
#include "src/UI/GameUI.h"
#include "src/UI/PartnerUI.h"

namespace game {

void PartnerDetail::onCreate() {
    scv_attr_ = ui.scrollView("scv_attr");
    // The page's bright colours read on a dark ground.
    darkenPage(*scv_attr_);
    onClick("btn_close", [this] { close(); });
}

void PartnerDetail::onShow() {
    advEquip.clear();
    advpAll.clear();
    auto* roster = client_.gameUI().findScreen<PartnerUI>();
    const PartnerRecord* hero = roster ? roster->curPartner() : nullptr;
    if (!hero) {
        // The roster opens the sheet only with a hero selected.
        scv_attr_->removeAllChildren();
        report.reset();
        return;
    }
    const SheetFigures figures = heroSheet(client_, *hero);
    advEquip = figures.artifacts;
    for (const auto& [prop, total] : advEquip) advpAll.insert(prop);
    report = showAttributePage(client_, *scv_attr_, figures);
}

}  // namespace game
