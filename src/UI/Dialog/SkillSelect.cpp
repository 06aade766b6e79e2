/*
 * Lists the learnt skills with a tick box for each one the character's level allows, and hands the
 * ticked ones to a callback. An opening copies the learnt list, installs a default callback and
 * draws the rows, which tick the mode's current skills as they are built. Ticks made while drawing
 * and ticks made by hand go through the same counter, and reaching the slot count disables the
 * boxes still empty. The box list and the skill id list grow together, and saving relies on their
 * matching indexes.
 */
#include "src/UI/Dialog/SkillSelect.h"

#include <fmt/printf.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/UI/GameUI.h"
#include "src/UI/SkillUI.h"
#include "src/User.h"

namespace game {

namespace {
constexpr engine::Color3B kOpenCost{0, 204, 255};
constexpr engine::Color3B kLocked{255, 0, 0};
}  // namespace

void SkillSelect::onCreate() {
    list_ = ui.listView("list_skill");
    title_ = ui.label("lbl_title");
    tips_ = ui.label("lbl_tips");
    onClick("btn_save", [this] { save(); });
    onClick("btn_return", [this] { close(); });
    // A tap on the dimmed ground around the frame closes it.
    onClick(ui.rootWidget(), [this] { close(); });
}

// A box added here does not last into an opening: initSelectSkillView clears both lists before it
// draws.
void SkillSelect::onCheckRows() { newRow(101, {}); }

void SkillSelect::onShow(int mode) {
    // A mode unknown to SkillUI falls back to 1, because the title below reads its text through
    // the mode found for this type.
    type = SkillUI::mode(mode) ? mode : 1;
    skills = client_.user().allSkill;
    // The skill screen takes the list unless the opener sets its own hand-back after this show.
    onSave = [this](int t, std::vector<long long> saved) {
        if (auto* screen = client_.gameUI().findScreen<SkillUI>()) screen->applyChoice(t, std::move(saved));
    };
    title_->setString(std::string("Change") + SkillUI::mode(type)->title);
    initSelectSkillView();
}

void SkillSelect::initSelectSkillView() {
    const User& user = client_.user();
    tips_->setString(
        fmt::sprintf("A Lv.%d character may equip %d skills.", user.ulv, SkillUI::getSkillNum(user)));
    list_->removeAllItems();
    boxlist.clear();
    boxSkills_.clear();
    // Must be 0 before the rows are built, as newRow counts each skill already chosen.
    skillNum = 0;
    const std::vector<long long> current = SkillUI::arr(client_.user(), type);
    const auto& table = client_.configData().cfg_skill;
    for (long long sid : skills)
        if (findRow(table, sid)) list_->pushBackCustomItem(newRow(sid, current));
    // A tick made while drawing limits only the boxes built so far; this pass also reaches those
    // added after the last ticked row.
    applyLimit();
}

std::shared_ptr<engine::ui::Widget> SkillSelect::newRow(long long sid, const std::vector<long long>& current) {
    UiDelegate row = loadRow(kRowLayout);
    row.image("Image_72")->setVisible(false);
    row.button("btn_order")->removeFromParent(true);
    auto box = row.checkBox("checkbox");
    const SkillRow* skill = findRow(client_.configData().cfg_skill, sid);
    if (!skill) return row.rootWidget();
    SkillUI::fillSkillRow(client_, row, *skill);
    row.label("lbm_order")->setString(std::to_string(skill->slv));
    auto cost = row.label("txt_mp");
    // A skill above the character's level returns before its box joins the lists, so it is neither
    // counted nor saved, even if it is in the current list.
    if (skill->slv > client_.user().ulv) {
        cost->setString(fmt::sprintf("Unlocks at Lv.%d", skill->slv));
        cost->setTextColor(kLocked);
        box->setEnabled(false);
        box->setVisible(false);
        return row.rootWidget();
    }
    row.image("img_lock")->setVisible(false);
    cost->setTextColor(kOpenCost);
    // Both lists grow in the same step, so index i means the same row in each.
    boxlist.push_back(box);
    boxSkills_.push_back(sid);
    // The listener is attached further down, so this tick has to be counted by hand.
    if (std::find(current.begin(), current.end(), sid) != current.end()) {
        box->setSelected(true);
        onTick(true);
    }
    box->addEventListener([this](engine::ui::CheckBox&, engine::ui::CheckBoxEventType e) {
        client_.guarded([this, e] { onTick(e == engine::ui::CheckBoxEventType::Selected); });
    });
    return row.rootWidget();
}

void SkillSelect::onTick(bool ticked) {
    if (ticked) {
        ++skillNum;
        applyLimit();
        return;
    }
    // With three slots and three ticks, an untick leaves 2 and opens the boxes that the limit had
    // disabled.
    --skillNum;
    for (const auto& box : boxlist) {
        box->setTouchEnabled(true);
        box->setEnabled(true);
    }
}

void SkillSelect::applyLimit() {
    // With three slots, the third tick brings the count to 3 and the empty boxes close. Ticked
    // ones stay enabled so that a choice can be taken back.
    if (skillNum < SkillUI::getSkillNum(client_.user())) return;
    for (const auto& box : boxlist)
        if (!box->isSelected()) {
            box->setTouchEnabled(false);
            // Disabled draws the box dimmed.
            box->setEnabled(false);
        }
}

// Walks the boxes in row order, so the order of ticking has no effect on the result. An empty
// choice is handed on as well.
void SkillSelect::save() {
    std::vector<long long> saved;
    for (std::size_t i = 0; i < boxlist.size(); ++i)
        if (boxlist[i]->isSelected()) saved.push_back(boxSkills_[i]);
    if (onSave) onSave(type, std::move(saved));
    close();
}

}  // namespace game
