#pragma once
// The way into cultivation for the hero selected in the roster: ordinary,
// or special from level 25. It stays open beneath the dialog it opens.

#include <string_view>

#include "src/Model/Partner.h"
#include "src/UI/Dialog.h"

namespace game {

class PartnerEntryEnforce : public Dialog {
public:
    static constexpr std::string_view kName = "PartnerEntryEnforce";
    static constexpr std::string_view kLayout = "res/ui/partner_enter_enforce.json";
    static constexpr long long kSpecialLevel = 25;
    explicit PartnerEntryEnforce(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow();

    // The hero's portrait, main attribute and class, as the cultivation
    // dialogs head themselves.
    static void showHero(Client& client, UiDelegate& ui, const PartnerRecord& hero);

private:
    void onCreate() override;
    // The selected hero, or "Loading, please wait ..." and null.
    PartnerRecord* selectedHero();
};

}  // namespace game
