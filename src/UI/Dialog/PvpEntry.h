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
    void setGuideIcon(std::string_view id) { guideMarkers.set(id); }
    bool checkGuideIcon(std::string_view id) { return guideMarkers.has(id); }
    void removeGuideIcon(std::string_view id) { guideMarkers.remove(id); }

private:
    void onCreate() override;
    // `power`: the player's power when the hub was shown.
    void onReply(const nlohmann::json& payload, double power);
    // The arena and Team Battle: a power gate, then the screen; the hub closes.
    void enterWithPower(double needed, const char* refusal, const char* screen);
    void enterCross();

    std::shared_ptr<engine::ui::Layout> pnlPvp_, pnlCross_, pnlGvg_;
};

}  // namespace game
