#pragma once
// One guild member, opened with the member row. For now the dialog with its layout;
// its content comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class ClubMemberViewDetail : public Dialog {
public:
    static constexpr std::string_view kName = "ClubMemberViewDetail";
    static constexpr std::string_view kLayout = "res/ui/club-member-detail.json";
    static constexpr bool kNoShow = true;  // a show fills nothing yet
    explicit ClubMemberViewDetail(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override { onClick("btn_close", [this] { close(); }); }
};

}  // namespace game
