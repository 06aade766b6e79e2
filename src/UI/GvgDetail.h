#pragma once
// The guild-war detail screen, created on first use; it brings the header back. For now the screen with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class GvgDetail : public Screen {
public:
    static constexpr std::string_view kName = "gvgDetail";
    static constexpr std::string_view kLayout = "res/ui/gvg-detail.json";
    explicit GvgDetail(Client& c) : Screen(c, kName, kLayout) {}

    void onShow();

private:
    void onCreate() override;
};

}  // namespace game
