#include "src/UI/PartnerUI.h"

#include "engine/ui/Button.h"
#include "src/Json.h"
#include "src/User.h"

namespace game {

void PartnerUI::onCreate() { guideMarkers.bind({{"uppartner", ui.button("btn_enforce")}}); }

void PartnerUI::onShow() {
    if (client_.user().ulv != fetchedLevel) getPartnerList();
}

void PartnerUI::getPartnerList() {
    fetchedLevel = client_.user().ulv;
    client_.sendCommand("getPartner", [this](const json& payload) {
        if (jint(at(payload, 1)) != 1) return;
        const json& list = at(payload, 2);
        partnerList = list.is_array() || list.is_object() ? list : json::array();
    });
}

}  // namespace game
