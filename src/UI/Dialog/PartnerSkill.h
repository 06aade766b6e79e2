#pragma once
// The skills of the hero selected in the roster, with their locks and the
// refresh. Opened with the hero's main attribute. For now the dialog with its
// layout, opened and closed; the skills come with their own rules.

#include <string_view>

#include "src/UI/Dialog.h"

namespace game {

class PartnerSkill : public Dialog {
public:
    static constexpr std::string_view kName = "PartnerSkill";
    static constexpr std::string_view kLayout = "res/ui/skill_partner.json";
    explicit PartnerSkill(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow(long long heroType) { type = heroType; }

    // The hero's main attribute.
    long long type = 0;

private:
    void onCreate() override;
};

}  // namespace game
