#pragma once
// The Sky Tower screen. For now the screen with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class SkyTower : public Screen {
public:
    static constexpr std::string_view kName = "SkyTower";
    static constexpr std::string_view kLayout = "res/ui/sky-tower.json";
    explicit SkyTower(Client& c) : Screen(c, kName, kLayout) {}

private:
    void onCreate() override;
};

}  // namespace game
