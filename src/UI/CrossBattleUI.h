#pragma once
// The cross-server battlefield screen. For now the screen with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <nlohmann/json.hpp>
#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class CrossBattleUI : public Screen {
public:
    static constexpr std::string_view kName = "CrossBattleUI";
    static constexpr std::string_view kLayout = "res/ui/crossBattle.json";
    explicit CrossBattleUI(Client& c) : Screen(c, kName, kLayout) {}

    // The season record of the last show (the PvP hub hands it over).
    nlohmann::json cb_info;
    void onShow(const nlohmann::json& seasonRecord) { cb_info = seasonRecord; }

private:
    void onCreate() override;
};

}  // namespace game
