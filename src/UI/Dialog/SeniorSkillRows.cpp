/*
 * Fills class-skill rows and limits how many of their check boxes can be ticked, with `boxes_` and
 * `skills_` kept in step so that an index finds a box and its sid.
 */
#include "src/UI/Dialog/SeniorSkillRows.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/UI/UICommon.h"

namespace game {

// The icon's sid is passed separately because a mastery row shows a graded skill under its base
// skill's picture.
void fillSeniorSkillRow(Client& client, UiDelegate& row, const SkillRow& skill, long long iconSid) {
    row.label("lb_name")->setString(skill.sname);
    row.label("lb_des")->setString(skill.tips);
    row.label("lb_cost")->setString(numText(skill.mp));
    client.uiCommon().loadExternalTexture(row.image("img_skill"), fmt::format("res/skill/{}.png", iconSid));
}

void TickedSkills::reset(std::size_t limit) {
    limit_ = limit;
    count_ = 0;
    boxes_.clear();
    skills_.clear();
}

void TickedSkills::add(const std::shared_ptr<engine::ui::CheckBox>& box, long long sid) {
    boxes_.push_back(box);
    skills_.push_back(sid);
    // The listener keeps this object's address, so it must neither move nor die before the boxes.
    box->addEventListener([this](engine::ui::CheckBox&, engine::ui::CheckBoxEventType e) {
        client_.guarded([this, e] { onTick(e == engine::ui::CheckBoxEventType::Selected); });
    });
}

std::vector<long long> TickedSkills::ticked() const {
    std::vector<long long> out;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->isSelected()) out.push_back(skills_[i]);
    return out;
}

// With a limit of 2, the second tick disables the unticked boxes; ticked ones stay usable, so the
// player can always change the choice.
void TickedSkills::onTick(bool ticked) {
    if (!ticked) {
        // Unticking opens every box again.
        if (count_ > 0) --count_;
        for (const auto& box : boxes_) {
            box->setTouchEnabled(true);
            box->setEnabled(true);
        }
        return;
    }
    ++count_;
    if (count_ < limit_) return;
    for (const auto& box : boxes_)
        if (!box->isSelected()) {
            box->setTouchEnabled(false);
            box->setEnabled(false);
        }
}

}  // namespace game
