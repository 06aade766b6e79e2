#pragma once
// Daily tasks and gifts. For now the dialog with its
// layout and what the game shell uses of it; its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class Gift : public Dialog {
public:
    static constexpr std::string_view kName = "Gift";
    static constexpr std::string_view kLayout = "res/ui/dialog-gift-new.json";
    static constexpr bool kNoShow = true;  // a show fills nothing
    explicit Gift(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override;
};

}  // namespace game
