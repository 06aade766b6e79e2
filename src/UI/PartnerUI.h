#pragma once
// The hero screen (`partnerUI`), created in stage 3 of the game entry. For
// now the screen with its layout and the hero list's load, which the entry
// preloads so that hero names are current before gear lists show them; the
// roster and its operations come with the hero screen's own rules.

#include <nlohmann/json.hpp>
#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class PartnerUI : public Screen {
public:
    static constexpr std::string_view kName = "partnerUI";
    static constexpr std::string_view kLayout = "res/ui/partner.json";
    explicit PartnerUI(Client& c) : Screen(c, kName, kLayout) {}

    // Asks for the hero list only when the player's level changed since the last fetch.
    void onShow();
    // Sends getPartner and keeps the list the reply brings; nothing waits for it.
    void getPartnerList();

    // The guide marker of the cultivation button: "uppartner"; other ids do nothing.
    void setGuideIcon(std::string_view id) { guideMarkers.set(id); }
    void removeGuideIcon(std::string_view id) { guideMarkers.remove(id); }
    bool checkGuideIcon(std::string_view id) { return guideMarkers.has(id); }

    // The heroes of the last reply.
    nlohmann::json partnerList = nlohmann::json::array();
    // The player's level at the last fetch; none before the first.
    long long fetchedLevel = -1;

private:
    void onCreate() override;
};

}  // namespace game
