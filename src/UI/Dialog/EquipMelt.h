#pragma once
// Smithing of one orange gear. For now the dialog with its layout, opened with the gear.

#include <string_view>

#include "src/UI/Dialog/GearDialog.h"

namespace game {

class EquipMelt : public GearDialog {
public:
    static constexpr std::string_view kName = "EquipMelt";
    static constexpr std::string_view kLayout = "res/ui/equip-melt.json";
    explicit EquipMelt(Client& c) : GearDialog(c, kName, kLayout) {}
};

}  // namespace game
