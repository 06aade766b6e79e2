#pragma once
// A hero's new name, for 100 gems, no cooldown: typed here, confirmed in
// HintPartnerChangeName, which sends it.

#include <memory>
#include <string>
#include <string_view>

#include "src/Model/Partner.h"
#include "src/UI/Dialog.h"

namespace engine::ui {
class EditBox;
}  // namespace engine::ui

namespace game {

class PartnerChangeName : public Dialog {
public:
    static constexpr std::string_view kName = "PartnerChangeName";
    static constexpr std::string_view kLayout = "res/ui/Change_name.json";
    explicit PartnerChangeName(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow(const PartnerRecord& hero);

    // The hero the name is for, as it was shown.
    PartnerRecord hero;
    long long partnerid = 0;
    std::shared_ptr<engine::ui::EditBox> editBox;

private:
    void onCreate() override;
    void confirm();
};

}  // namespace game
