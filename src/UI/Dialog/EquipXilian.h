#pragma once
// The reroll of one gear's secondary properties. For now the dialog with its layout, opened with the gear.

#include <string_view>

#include "src/UI/Dialog/GearDialog.h"

namespace game {

class EquipXilian : public GearDialog {
public:
    static constexpr std::string_view kName = "EquipXilian";
    static constexpr std::string_view kLayout = "res/ui/equip-xilian.json";
    explicit EquipXilian(Client& c) : GearDialog(c, kName, kLayout) {}
};

}  // namespace game
