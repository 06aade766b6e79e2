#pragma once
// The guild shop's exchanges. For now the dialog with its layout;
// its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ClubShop : public Dialog {
public:
    static constexpr std::string_view kName = "ClubShop";
    static constexpr std::string_view kLayout = "res/ui/club-shop.json";
    static constexpr bool kNoShow = true;  // a show fills nothing yet
    explicit ClubShop(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override { onClick("btn_close", [this] { close(); }); }
};

}  // namespace game
