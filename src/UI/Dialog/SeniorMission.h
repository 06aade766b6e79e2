#pragma once
// The advanced-class quests (mode 1, with the quest record of
// `getUserSeniorTask1`) and the class medal (mode 2). For now the dialog with
// its layout and what it was opened with.

#include <nlohmann/json.hpp>
#include <string_view>

#include "src/UI/Dialog/GearDialog.h"

namespace game {

class SeniorMission : public ClosingDialog {
public:
    static constexpr std::string_view kName = "SeniorMission";
    static constexpr std::string_view kLayout = "res/ui/senior-mission.json";
    explicit SeniorMission(Client& c) : ClosingDialog(c, kName, kLayout) {}

    void onShow(long long shownMode, const nlohmann::json& quest) {
        mode = shownMode;
        task = quest;
    }

    long long mode = 0;
    // The quest record, in mode 1.
    nlohmann::json task;
};

}  // namespace game
