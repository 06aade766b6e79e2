#pragma once
// The guild's donation ranking, opened with its rows. For now the dialog with its layout;
// its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ClubDonateRank : public Dialog {
public:
    static constexpr std::string_view kName = "ClubDonateRank";
    static constexpr std::string_view kLayout = "res/ui/Club_donateRank.json";
    static constexpr bool kNoShow = true;  // a show fills nothing yet
    explicit ClubDonateRank(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override { onClick("btn_close", [this] { close(); }); }
};

}  // namespace game
