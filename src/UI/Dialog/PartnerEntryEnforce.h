#pragma once
// The way into cultivation for the hero selected in the roster: ordinary or
// special. For now the dialog with its layout, opened and closed; the
// cultivation comes with its own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class PartnerEntryEnforce : public Dialog {
public:
    static constexpr std::string_view kName = "PartnerEntryEnforce";
    static constexpr std::string_view kLayout = "res/ui/partner_enter_enforce.json";
    static constexpr bool kNoShow = true;  // a show fills nothing
    explicit PartnerEntryEnforce(Client& c) : Dialog(c, kName, kLayout) {}

private:
    void onCreate() override;
};

}  // namespace game
