#pragma once
// The medal's star-up choice: one class skill not learned yet, taken with
// the next star (`upgradeSeniorStar`).

#include <memory>
#include <string_view>

#include "src/UI/Dialog.h"
#include "src/UI/Dialog/SeniorSkillRows.h"

namespace engine::ui {
class ListView;
class Widget;
}  // namespace engine::ui

namespace game {

struct SkillRow;

class SeniorSkillSelect : public Dialog {
public:
    static constexpr std::string_view kName = "SeniorSkillSelect";
    static constexpr std::string_view kLayout = "res/ui/senior-skill-select.json";
    static constexpr std::string_view kRowLayout = "res/ui/senior-skill-view-item.json";
    explicit SeniorSkillSelect(Client& c) : Dialog(c, kName, kLayout), choice_(c) {}

    void onShow();

private:
    void onCreate() override;
    void onCheckRows() override;
    std::shared_ptr<engine::ui::Widget> newRow(const SkillRow& skill);
    void levelUp();

    std::shared_ptr<engine::ui::ListView> list_;
    TickedSkills choice_;
};

}  // namespace game
