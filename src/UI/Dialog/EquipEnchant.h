#pragma once
// Enchanting of one gear. For now the dialog with its layout, opened with the gear.

#include <string_view>

#include "src/UI/Dialog/GearDialog.h"

namespace game {

class EquipEnchant : public GearDialog {
public:
    static constexpr std::string_view kName = "EquipEnchant";
    static constexpr std::string_view kLayout = "res/ui/equip-enchant.json";
    explicit EquipEnchant(Client& c) : GearDialog(c, kName, kLayout) {}
};

}  // namespace game
