#include "src/UI/Dialog/PartnerDetail.h"

#include "src/UI/GameUI.h"
#include "src/UI/PartnerUI.h"

namespace game {

void PartnerDetail::onShow() {
    auto* roster = client_.gameUI().findScreen<PartnerUI>();
    const PartnerRecord* hero = roster ? roster->curPartner() : nullptr;
    // The roster opens the sheet only with a hero selected.
    if (hero)
        showPage(heroSheet(client_, *hero));
    else
        clearPage();
}

}  // namespace game
