#pragma once
// Donations to the guild fund, opened with the guild record or nothing. For now the dialog with its layout;
// its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ClubDonate : public Dialog {
public:
    static constexpr std::string_view kName = "ClubDonate";
    static constexpr std::string_view kLayout = "res/ui/Club_Give.json";
    static constexpr bool kNoShow = true;  // a show fills nothing yet
    explicit ClubDonate(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override { onClick("btn_close", [this] { close(); }); }
};

}  // namespace game
