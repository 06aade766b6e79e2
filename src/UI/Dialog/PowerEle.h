#pragma once
// The four elements and their levels. For now the dialog with its layout.

#include <string_view>

#include "src/UI/Dialog/GearDialog.h"

namespace game {

class PowerEle : public ClosingDialog {
public:
    static constexpr std::string_view kName = "PowerEle";
    static constexpr std::string_view kLayout = "res/ui/power-ele.json";
    static constexpr bool kNoShow = true;
    explicit PowerEle(Client& c) : ClosingDialog(c, kName, kLayout) {}
};

}  // namespace game
