/*
 * Fills the attribute page from one set of figures, which also supplies the artifact totals kept
 * beside it.
 */
#include "src/UI/Dialog/PlayerDetail.h"

#include "engine/ui/ScrollView.h"
#include "src/UI/AttributeSheet.h"

namespace game {

void PlayerDetail::onCreate() {
    scv_attr_ = ui.scrollView("scv_attr");
    // The page's bright colours read on a dark ground.
    darkenPage(*scv_attr_);
    onClick("btn_close", [this] { close(); });
}

void PlayerDetail::onShow() {
    const SheetFigures figures = playerSheet(client_);
    advEquip = figures.artifacts;
    // The loop only inserts, so props from an earlier show would otherwise remain.
    advpAll.clear();
    for (const auto& [prop, total] : advEquip) advpAll.insert(prop);
    report = showAttributePage(client_, *scv_attr_, figures);
}

}  // namespace game
