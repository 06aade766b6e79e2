#pragma once
// An artifact devouring other artifacts. For now the dialog with its layout, opened with the artifact.

#include <string_view>

#include "src/UI/Dialog/GearDialog.h"

namespace game {

class EquipTunshi : public GearDialog {
public:
    static constexpr std::string_view kName = "EquipTunshi";
    static constexpr std::string_view kLayout = "res/ui/equip-tunshi.json";
    explicit EquipTunshi(Client& c) : GearDialog(c, kName, kLayout) {}
};

}  // namespace game
