#pragma once
// The hero's new name, asked for the hero selected in the roster. For now the
// dialog with its layout, opened and closed; the rename comes with its own rules.

#include <string_view>

#include "src/Model/Partner.h"
#include "src/UI/Dialog.h"

namespace game {

class PartnerChangeName : public Dialog {
public:
    static constexpr std::string_view kName = "PartnerChangeName";
    static constexpr std::string_view kLayout = "res/ui/Change_name.json";
    explicit PartnerChangeName(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow(const PartnerRecord& hero) { partnerid = hero.partnerid; }

    // The hero the name is for.
    long long partnerid = 0;

private:
    void onCreate() override;
};

}  // namespace game
