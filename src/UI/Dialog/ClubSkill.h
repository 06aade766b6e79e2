#pragma once
// The guild skills of the academy. For now the dialog with its layout;
// its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ClubSkill : public Dialog {
public:
    static constexpr std::string_view kName = "ClubSkill";
    static constexpr std::string_view kLayout = "res/ui/Club_skill.json";
    static constexpr bool kNoShow = true;  // a show fills nothing yet
    explicit ClubSkill(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override { onClick("btn_close", [this] { close(); }); }
};

}  // namespace game
