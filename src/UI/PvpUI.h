#pragma once
// The arena screen. For now the screen with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class PvpUI : public Screen {
public:
    static constexpr std::string_view kName = "pvpUI";
    static constexpr std::string_view kLayout = "res/ui/pvp.json";
    explicit PvpUI(Client& c) : Screen(c, kName, kLayout) {}

private:
    void onCreate() override;
};

}  // namespace game
