#pragma once
// What the class-skill lists of the medal and the class change share: a row
// filled from a class skill, and check boxes of which at most `limit` are
// ticked at once (the unticked ones are disabled at the limit).

#include <cstddef>
#include <memory>
#include <vector>

#include "src/Functions.h"

namespace engine::ui {
class CheckBox;
}

namespace game {

class Client;
struct SkillRow;

// `lb_name`, `lb_des` (tips), `lb_cost` (mp) and `img_skill` (the icon of `iconSid`).
void fillSeniorSkillRow(Client& client, UiDelegate& row, const SkillRow& skill, long long iconSid);

class TickedSkills {
public:
    explicit TickedSkills(Client& client) : client_(client) {}

    // Forgets every box; a tick count of 0.
    void reset(std::size_t limit);
    // Binds a row's box to its skill.
    void add(const std::shared_ptr<engine::ui::CheckBox>& box, long long sid);
    // The skills of the ticked boxes, in list order.
    std::vector<long long> ticked() const;
    std::size_t count() const { return count_; }
    std::size_t limit() const { return limit_; }

private:
    void onTick(bool ticked);

    Client& client_;
    std::size_t limit_ = 1;
    std::size_t count_ = 0;
    std::vector<std::shared_ptr<engine::ui::CheckBox>> boxes_;
    std::vector<long long> skills_;
};

}  // namespace game
