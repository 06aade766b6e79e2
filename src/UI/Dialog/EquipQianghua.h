#pragma once
// Enhancement of one gear. For now the dialog with its layout, opened with the gear.

#include <string_view>

#include "src/UI/Dialog/GearDialog.h"

namespace game {

class EquipQianghua : public GearDialog {
public:
    static constexpr std::string_view kName = "EquipQianghua";
    static constexpr std::string_view kLayout = "res/ui/equip-qianghua.json";
    explicit EquipQianghua(Client& c) : GearDialog(c, kName, kLayout) {}
};

}  // namespace game
