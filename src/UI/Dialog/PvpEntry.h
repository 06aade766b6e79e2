#pragma once
// The PvP hub: the arena, the cross-server battlefield and Team Battle, with
// the player's standing in the first two and the reward note of the third.
// Whether the battlefield is open follows the latest `getPvpNew` reply.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class PvpEntry : public Dialog {
public:
    static constexpr std::string_view kName = "PvpEntry";
    static constexpr std::string_view kLayout = "res/ui/pvp-entry.json";
    explicit PvpEntry(Client& c) : Dialog(c, kName, kLayout) {}

    // 1 the battlefield is open, 2 closed.
    int cbType = 1;
    // The server's text for a closed battlefield.
    std::string cbMsg;
    // The season record of the last open reply, handed to the battlefield.
    nlohmann::json cb_info = nlohmann::json::object();

    void onShow();

    // The marker of the battlefield's tutorial on its button; other ids do nothing.
    void setGuideIcon(std::string_view id);
    bool checkGuideIcon(std::string_view id);
    void removeGuideIcon(std::string_view id);

private:
    void onCreate() override;
    void onReply(const nlohmann::json& payload);
    void enterArena();
    void enterCross();
    void enterTeamBattle();
};

}  // namespace game
