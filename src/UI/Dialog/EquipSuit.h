#pragma once
// Suit forging for a player with an advanced class. For now the dialog with its layout.

#include <string_view>

#include "src/UI/Dialog/GearDialog.h"

namespace game {

class EquipSuit : public ClosingDialog {
public:
    static constexpr std::string_view kName = "EquipSuit";
    static constexpr std::string_view kLayout = "res/ui/equip-suit.json";
    static constexpr bool kNoShow = true;
    explicit EquipSuit(Client& c) : ClosingDialog(c, kName, kLayout) {}
};

}  // namespace game
