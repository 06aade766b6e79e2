#pragma once
// The medal's mastery, from five stars: a class skill raised one grade for
// medal experience from the pool above 8000 (`upgradeSeniorSkill`).

#include <memory>
#include <string_view>

#include "src/UI/Dialog.h"
#include "src/UI/Dialog/SeniorSkillRows.h"

namespace engine::ui {
class ListView;
class Widget;
}  // namespace engine::ui

namespace game {

class SeniorSkillUpgrade : public Dialog {
public:
    static constexpr std::string_view kName = "SeniorSkillUpgrade";
    static constexpr std::string_view kLayout = "res/ui/SeniorSkillUpgrade.json";
    static constexpr std::string_view kRowLayout = "res/ui/SeniorSkillUpgrade-item.json";
    explicit SeniorSkillUpgrade(Client& c) : Dialog(c, kName, kLayout), choice_(c) {}

    void onShow();

private:
    void onCreate() override;
    void onCheckRows() override;
    // The row of a class skill held under its mastery id.
    std::shared_ptr<engine::ui::Widget> newRow(long long masteryId);
    void upgrade();

    std::shared_ptr<engine::ui::ListView> list_;
    TickedSkills choice_;
};

}  // namespace game
