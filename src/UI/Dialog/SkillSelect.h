#pragma once
// The skill choice: the learnt skills, those the level allows ticked up to
// the slot count; saving hands the ticked skills, in the learnt list's order,
// to the opener's callback. Every opening starts with the skill screen's own
// (the mode takes the list, is redrawn and sent); an opener that takes the
// list itself sets `onSave` right after the show.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "src/UI/Dialog.h"

namespace engine::ui {
class CheckBox;
class ListView;
class Text;
class Widget;
}  // namespace engine::ui

namespace game {

class SkillSelect : public Dialog {
public:
    static constexpr std::string_view kName = "SkillSelect";
    static constexpr std::string_view kLayout = "res/ui/skill_select.json";
    static constexpr std::string_view kRowLayout = "res/ui/skill_item.json";
    explicit SkillSelect(Client& c) : Dialog(c, kName, kLayout) {}

    // The mode 1 to 4 whose skills are chosen.
    void onShow(int mode);

    // (mode, the saved list): where the choice goes.
    using SaveCallback = std::function<void(int, std::vector<long long>)>;
    SaveCallback onSave;

    std::vector<long long> skills;  // the learnt skills as the opening found them
    int type = 1;
    int skillNum = 0;  // boxes ticked
    std::vector<std::shared_ptr<engine::ui::CheckBox>> boxlist;

    void initSelectSkillView();
    void save();

private:
    void onCreate() override;
    void onCheckRows() override;
    // The row of a learnt skill; its box joins boxlist when the level allows it.
    std::shared_ptr<engine::ui::Widget> newRow(long long sid, const std::vector<long long>& current);
    void onTick(bool ticked);
    // Boxes not ticked take no touches (dimmed) at the slot count.
    void applyLimit();

    std::shared_ptr<engine::ui::ListView> list_;
    std::shared_ptr<engine::ui::Text> title_;
    std::shared_ptr<engine::ui::Text> tips_;
    // The row's skill by box.
    std::vector<long long> boxSkills_;
};

}  // namespace game
