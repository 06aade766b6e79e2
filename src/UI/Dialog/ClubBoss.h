#pragma once
// The guild boss's damage ranking, opened with the guild member rows. For now the dialog with its layout;
// its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ClubBoss : public Dialog {
public:
    static constexpr std::string_view kName = "ClubBoss";
    static constexpr std::string_view kLayout = "res/ui/club-boss.json";
    static constexpr bool kNoShow = true;  // a show fills nothing yet
    explicit ClubBoss(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override { onClick("btn_close", [this] { close(); }); }
};

}  // namespace game
