#pragma once
// The shop screen, created on first use; it brings the header back. For now the screen with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string_view>

#include "src/UI/Screen.h"

namespace game {

class ShopUI : public Screen {
public:
    static constexpr std::string_view kName = "shopUI";
    static constexpr std::string_view kLayout = "res/ui/shop.json";
    explicit ShopUI(Client& c) : Screen(c, kName, kLayout) {}

    void onShow();

private:
    void onCreate() override;
};

}  // namespace game
