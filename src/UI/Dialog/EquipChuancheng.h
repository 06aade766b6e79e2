#pragma once
// The transfer of an artifact's tier to another gear. For now the dialog with its layout, opened with the artifact.

#include <string_view>

#include "src/UI/Dialog/GearDialog.h"

namespace game {

class EquipChuancheng : public GearDialog {
public:
    static constexpr std::string_view kName = "EquipChuancheng";
    static constexpr std::string_view kLayout = "res/ui/equip-chuancheng.json";
    explicit EquipChuancheng(Client& c) : GearDialog(c, kName, kLayout) {}
};

}  // namespace game
