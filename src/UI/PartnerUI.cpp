#include "src/UI/PartnerUI.h"

#include "src/Json.h"
#include "src/UI/GuideMarker.h"
#include "src/User.h"

namespace game {

void PartnerUI::onCreate() { ui.button("btn_enforce"); }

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

void PartnerUI::setGuideIcon(std::string_view id) {
    if (id == "uppartner" && hasTree()) guide_marker::set(client_, ui.widget("btn_enforce"));
}

void PartnerUI::removeGuideIcon(std::string_view id) {
    if (id == "uppartner" && hasTree()) guide_marker::remove(ui.widget("btn_enforce"));
}

bool PartnerUI::checkGuideIcon(std::string_view id) {
    return id == "uppartner" && hasTree() && guide_marker::has(ui.widget("btn_enforce"));
}

}  // namespace game
