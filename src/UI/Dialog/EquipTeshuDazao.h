#pragma once
// Artifact forging for reputation and smelt points, opened from a forge
// parent. For now the dialog with its layout, opened with its parent; it
// closes and shows its help page.

#include <string_view>

#include "src/UI/Dialog/GearDialog.h"

namespace game {

class ForgeParent;

class EquipTeshuDazao : public ClosingDialog {
public:
    static constexpr std::string_view kName = "EquipTeshuDazao";
    static constexpr std::string_view kLayout = "res/ui/honor-dazao.json";
    explicit EquipTeshuDazao(Client& c) : ClosingDialog(c, kName, kLayout) {}

    void onShow(ForgeParent& from) { parent = &from; }

    ForgeParent* parent = nullptr;

private:
    void onCreate() override;
};

}  // namespace game
