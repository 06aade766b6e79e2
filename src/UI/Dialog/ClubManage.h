#pragma once
// The guild's management menu. For now the dialog with its layout;
// its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ClubManage : public Dialog {
public:
    static constexpr std::string_view kName = "ClubManage";
    static constexpr std::string_view kLayout = "res/ui/club-manage.json";
    static constexpr bool kNoShow = true;  // a show fills nothing yet
    explicit ClubManage(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override { onClick("btn_close", [this] { close(); }); }
};

}  // namespace game
