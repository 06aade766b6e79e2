#pragma once
// The class change, a chain of three dialogs that nothing in the client
// opens: the pick of as many class skills of the new class as the medal has
// stars, the summary that asks for 1000 gems (`changeUserSenior`), and the
// result with the player's portrait.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/UI/Dialog.h"
#include "src/UI/Dialog/SeniorSkillRows.h"

namespace engine::ui {
class ListView;
class Widget;
}  // namespace engine::ui

namespace game {

struct SkillRow;

class SeniorChangeSkillSelect : public Dialog {
public:
    static constexpr std::string_view kName = "SeniorChangeSkillSelect";
    static constexpr std::string_view kLayout = "res/ui/senior-skill-select.json";
    static constexpr std::string_view kRowLayout = "res/ui/senior-skill-view-item.json";
    explicit SeniorChangeSkillSelect(Client& c) : Dialog(c, kName, kLayout), ticks_(c) {}

    // The class to change to and the medal experience to show.
    void onShow(long long newSenior, double exp);

    long long changeSenior = 0;
    double useExp = 0;
    std::vector<long long> selectSkills;

private:
    void onCreate() override;
    void onCheckRows() override;
    std::shared_ptr<engine::ui::Widget> newRow(const SkillRow& skill);
    void select();

    std::shared_ptr<engine::ui::ListView> list_;
    TickedSkills ticks_;
};

class SeniorChange : public Dialog {
public:
    static constexpr std::string_view kName = "SeniorChange";
    static constexpr std::string_view kLayout = "res/ui/senior-change.json";
    static constexpr long long kCost = 1000;
    explicit SeniorChange(Client& c) : Dialog(c, kName, kLayout) {}

    // Without a skill list (none at all, not an empty one) the summary takes
    // every class skill of the new class.
    void onShow(const std::optional<std::vector<long long>>& skills, long long newSenior, double exp);

    std::vector<long long> selectSkills;
    long long changeSenior = 0;
    double useExp = 0;
    // What is sent: the shown skills' sids joined by ",".
    std::string sendSkills;

private:
    void onCreate() override;
    void change();
};

class SeniorChangeResult : public Dialog {
public:
    static constexpr std::string_view kName = "SeniorChangeResult";
    static constexpr std::string_view kLayout = "res/ui/senior-change-result.json";
    explicit SeniorChangeResult(Client& c) : Dialog(c, kName, kLayout) {}

    void onShow();

private:
    void onCreate() override;
};

}  // namespace game
