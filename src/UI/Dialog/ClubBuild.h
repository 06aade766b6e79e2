#pragma once
// The guild's buildings: the academy and the shop. For now the dialog with its layout;
// its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ClubBuild : public Dialog {
public:
    static constexpr std::string_view kName = "ClubBuild";
    static constexpr std::string_view kLayout = "res/ui/Club_build.json";
    static constexpr bool kNoShow = true;  // a show fills nothing yet
    explicit ClubBuild(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override { onClick("btn_close", [this] { close(); }); }
};

}  // namespace game
