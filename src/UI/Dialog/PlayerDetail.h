#pragma once
// The player's attribute sheet. For now the dialog with its layout.

#include <string_view>

#include "src/UI/Dialog/GearDialog.h"

namespace game {

class PlayerDetail : public ClosingDialog {
public:
    static constexpr std::string_view kName = "PlayerDetail";
    static constexpr std::string_view kLayout = "res/ui/player-detail.json";
    static constexpr bool kNoShow = true;
    explicit PlayerDetail(Client& c) : ClosingDialog(c, kName, kLayout) {}
};

}  // namespace game
