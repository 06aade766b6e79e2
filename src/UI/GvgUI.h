#pragma once
// The Team Battle screen, created at game entry. For now the screen with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class GvgUI : public Screen {
public:
    static constexpr std::string_view kName = "gvgUI";
    static constexpr std::string_view kLayout = "res/ui/gvg.json";
    explicit GvgUI(Client& c) : Screen(c, kName, kLayout) {}

    void onShow();

private:
    void onCreate() override;
};

}  // namespace game
