#pragma once
// Learning one guild skill line, opened with its row. For now the dialog with its layout;
// its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ClubSkillYesNo : public Dialog {
public:
    static constexpr std::string_view kName = "ClubSkillYesNo";
    static constexpr std::string_view kLayout = "res/ui/Club_skill_upbuy.json";
    static constexpr bool kNoShow = true;  // a show fills nothing yet
    explicit ClubSkillYesNo(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override { onClick("btn_close", [this] { close(); }); }
};

}  // namespace game
