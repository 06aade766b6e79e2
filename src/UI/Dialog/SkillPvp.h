#pragma once
// A stand-alone editor of the PvP skill list: the list in firing order (the
// PvE list while the PvP one is empty, as the server then follows it), a
// skill moved up, the skill choice for PvP, and the reset that makes PvP
// follow PvE again. Nothing opens it; the skill screen's PvP tab covers the
// same list.

#include <memory>
#include <string_view>
#include <vector>

#include "src/UI/Dialog.h"

namespace engine::ui {
class ListView;
class Widget;
}  // namespace engine::ui

namespace game {

class User;

class SkillPvp : public Dialog {
public:
    static constexpr std::string_view kName = "SkillPvp";
    static constexpr std::string_view kLayout = "res/ui/skill_pvp.json";
    explicit SkillPvp(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow();

    // Slots by level alone: 1, 2, 3, 4 from level 5, 15, 25, 35; no fifth.
    static int getSkillNum(const User& user);

    // The list shown, and the place of its last filled row as last drawn.
    std::vector<long long> pvpskill;
    std::size_t maxIndex = 0;

    void initCurrentSkillView();
    void switchSkill(long long sid);
    // Sends the PvP list; refused, it goes back to `before`, the list held before the edit.
    void sendEquipSkill(std::vector<long long> before);

private:
    void onCreate() override;
    void onCheckRows() override;
    std::shared_ptr<engine::ui::Widget> skillRow(long long sid, std::size_t i);
    std::shared_ptr<engine::ui::Widget> emptyRow(int unlockLevel);
    void choose();
    void reset();

    std::shared_ptr<engine::ui::ListView> list_;
    Timer moveUp_;
};

}  // namespace game
