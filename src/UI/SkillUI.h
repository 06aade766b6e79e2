#pragma once
// The skill screen (`skillUI`, created on first use): for one of the four
// fight modes at a time, the skills the player has equipped in firing order.
// A skill moves up a place; the choice (SkillSelect) picks the learnt skills
// a mode uses. The server keeps the lists: every change sends the whole list
// of the changed mode, and its reply confirms, replaces or undoes it.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/UI/Screen.h"

namespace engine::ui {
class Button;
class ListView;
class Text;
class Widget;
}  // namespace engine::ui

namespace game {

class User;
struct SkillRow;

class SkillUI : public Screen {
public:
    static constexpr std::string_view kName = "skillUI";
    static constexpr std::string_view kLayout = "res/ui/skill.json";
    static constexpr std::string_view kRowLayout = "res/ui/skill_item.json";
    static constexpr std::string_view kEmptyRowLayout = "res/ui/skill_item_empty.json";
    static constexpr int kModes = 4;

    explicit SkillUI(Client& c) : Screen(c, kName, kLayout) {}

    // A fight mode: 1 PvE, 2 PvP, 3 team battle, 4 boss.
    struct Mode {
        std::vector<long long> User::* list;
        const char* tab;    // its tab button
        const char* func;   // the server function that sets it
        const char* title;  // its name in the choice's title
    };
    // Modes 1 to 4; null for any other number.
    static const Mode* mode(int type);
    // The player record's list of a mode (SkillUI.arr).
    static std::vector<long long>& arr(User& user, int type);
    // Slots by the player's level and class: 1, 2, 3, 4 from level 5, 15,
    // 25, 35, and a fifth with an advanced class.
    static int getSkillNum(const User& user);
    int getSkillNum() const;

    // The shown mode (1 whenever the screen is created).
    int type = 1;
    // 1 once a guide id was passed to onShow.
    int num = 0;

    void onShow(const std::string& guideId = "");
    void initCurrentSkillView();
    // The place (from 1) of the skill in the shown list, or none.
    std::optional<std::size_t> getSkillPosition(long long sid) const;
    // Swaps the skill with the one `step` places away (the screen uses -1),
    // redraws and sends the list.
    void switchSkill(long long sid, int step);
    // Sends the list of mode `t` as it is now. Accepted, it becomes the list
    // the server took (redrawn when shown and different; the PvE reply sets
    // the power). Refused, it goes back to `before`, the list held before the
    // local edit, and the server's text shows. The reply applies to `t`
    // whatever mode is shown by then.
    void sendEquipSkill(int t, std::vector<long long> before);
    // The choice's default hand-back: mode `t` takes the saved list, is
    // redrawn when shown, and is sent.
    void applyChoice(int t, std::vector<long long> saved);

    // The mastery button's marker: only "skillupgrade", and only from level 50.
    void setGuideIcon(std::string_view id);
    void removeGuideIcon(std::string_view id) { guideMarkers.remove(id); }
    bool checkGuideIcon(std::string_view id) { return guideMarkers.has(id); }

    // What a skill row shows of every skill, on every skill row of the game:
    // its icon, its name in its grade's colour, its description and "MP Cost: %d".
    static void fillSkillRow(Client& client, UiDelegate& row, const SkillRow& skill);
    // The colour of a skill grade 1 to 5 (white for a base skill or any other grade).
    static engine::Color3B gradeColour(Client& client, int grade);
    // A row of `kRowLayout` for the equipped skill `sid` at place i (an id
    // without a skill row says so). True when its order button moves the
    // skill up (from place 2): the caller binds it.
    static bool fillEquippedRow(Client& client, UiDelegate& row, long long sid, std::size_t i);
    // A row of `kEmptyRowLayout`: a slot the level has not opened (unlockLevel
    // above 0, in its own colour) or one to fill, its lock hidden.
    static void fillEmptyRow(UiDelegate& row, int unlockLevel);

private:
    void onCreate() override;
    void onCheckRows() override;
    void showTab(int t);
    void getUserAllSkill();
    void master();
    // The row of the skill at place i (an id without a skill row says so).
    std::shared_ptr<engine::ui::Widget> skillRow(long long sid, std::size_t i);
    // An empty slot: one to fill (unlockLevel 0) or one the level has not opened.
    std::shared_ptr<engine::ui::Widget> emptyRow(int unlockLevel);

    std::array<std::shared_ptr<engine::ui::Button>, kModes> tabs_;
    std::shared_ptr<engine::ui::ListView> list_;
    std::shared_ptr<engine::ui::Text> tips_;
    Timer moveUp_;
};

}  // namespace game
