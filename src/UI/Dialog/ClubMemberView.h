#pragma once
// The guild's member list, opened with the member rows and a type. For now the dialog with its layout;
// its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ClubMemberView : public Dialog {
public:
    static constexpr std::string_view kName = "ClubMemberView";
    static constexpr std::string_view kLayout = "res/ui/club-member-view.json";
    static constexpr bool kNoShow = true;  // a show fills nothing yet
    explicit ClubMemberView(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override { onClick("btn_close", [this] { close(); }); }
};

}  // namespace game
