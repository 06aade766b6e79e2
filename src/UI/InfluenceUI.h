#pragma once
// The league screen, created at game entry. For now the screen with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class InfluenceUI : public Screen {
public:
    static constexpr std::string_view kName = "InfluenceUI";
    static constexpr std::string_view kLayout = "res/ui/Influence.json";
    static constexpr bool kNoShow = true;  // a show fills nothing
    explicit InfluenceUI(Client& c) : Screen(c, kName, kLayout) {}

private:
    void onCreate() override;
};

}  // namespace game
