#pragma once
// The guild notice editor, opened with the notice and the guild id. For now the dialog with its layout;
// its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ClubSetGongGao : public Dialog {
public:
    static constexpr std::string_view kName = "ClubSetGongGao";
    static constexpr std::string_view kLayout = "res/ui/club-setGongGao.json";
    static constexpr bool kNoShow = true;  // a show fills nothing yet
    explicit ClubSetGongGao(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override { onClick("btn_close", [this] { close(); }); }
};

}  // namespace game
