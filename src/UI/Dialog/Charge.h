#pragma once
// The gem purchase: the channel's gem packs. For now the dialog with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class Charge : public Dialog {
public:
    static constexpr std::string_view kName = "Charge";
    static constexpr std::string_view kLayout = "res/ui/vip-charge.json";
    explicit Charge(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override;
};

}  // namespace game
