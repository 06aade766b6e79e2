#pragma once
// The full attribute sheet of the hero selected in the roster. For now the
// dialog with its layout, opened and closed; the sheet comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class PartnerDetail : public Dialog {
public:
    static constexpr std::string_view kName = "PartnerDetail";
    static constexpr std::string_view kLayout = "res/ui/player-detail.json";
    static constexpr bool kNoShow = true;  // a show fills nothing
    explicit PartnerDetail(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override;
};

}  // namespace game
