#pragma once
// Gold for gems, opened over the shop screen. For now the dialog with its
// layout and the screen it was opened for; its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ShopParent;

class ShopBuyCoin : public Dialog {
public:
    static constexpr std::string_view kName = "ShopBuyCoin";
    static constexpr std::string_view kLayout = "res/ui/shop_buycoin.json";
    explicit ShopBuyCoin(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow(ShopParent& screen) { v = &screen; }

    // The screen whose money labels a purchase rewrites.
    ShopParent* v = nullptr;

private:
    void onCreate() override { onClick("btn_close", [this] { close(); }); }
};

}  // namespace game
