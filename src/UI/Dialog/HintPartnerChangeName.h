#pragma once
// The last confirmation of a hero's rename: it sends the name as typed with
// the hero's id and closes with its input dialog at once. The reply renames
// the hero whose id was sent.

#include <string>
#include <string_view>

#include "src/Model/Partner.h"
#include "src/UI/Dialog.h"

namespace game {

class PartnerChangeName;

class HintPartnerChangeName : public Dialog {
public:
    static constexpr std::string_view kName = "HintPartnerChangeName";
    static constexpr std::string_view kLayout = "res/ui/Hint_Change_name.json";
    explicit HintPartnerChangeName(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow(const PartnerRecord& hero, const std::string& name, PartnerChangeName& input);

    long long partnerid = 0;
    std::string newName;

private:
    void onCreate() override;
    void rename();

    PartnerChangeName* input_ = nullptr;
};

}  // namespace game
