#pragma once
// Disbanding the guild. For now the dialog with its layout;
// its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ClubDelete : public Dialog {
public:
    static constexpr std::string_view kName = "ClubDelete";
    static constexpr std::string_view kLayout = "res/ui/club-delete.json";
    static constexpr bool kNoShow = true;  // a show fills nothing yet
    explicit ClubDelete(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override { onClick("btn_close", [this] { close(); }); }
};

}  // namespace game
