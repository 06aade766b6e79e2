#pragma once
// The honour shop. For now the dialog with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class HonorShop : public Dialog {
public:
    static constexpr std::string_view kName = "HonorShop";
    static constexpr std::string_view kLayout = "res/ui/honor-shop.json";
    static constexpr bool kNoShow = true;  // a show fills nothing
    explicit HonorShop(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override;
};

}  // namespace game
