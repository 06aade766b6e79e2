/*
 * Draws the PvP skill list as four rows and applies edits to the user's list before the server has
 * answered. Choosing skills and moving one up follow the same path: keep a copy of the old list,
 * change userPvpSkill, redraw, then send the whole list. The reply either puts the copy back or
 * stores the list the server accepted. The reset works the other way round and clears the list
 * only once the server has agreed.
 */
#include "src/UI/Dialog/SkillPvp.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/Model/Skill.h"
#include "src/UI/Dialog/SkillSelect.h"
#include "src/UI/DialogManager.h"
#include "src/UI/MessageManager.h"
#include "src/UI/SkillUI.h"
#include "src/User.h"

namespace game {

namespace {
constexpr int kPvpMode = 2;
// Ascending, one level for each of the four rows: getSkillNum counts the levels reached, and the
// locked rows read their own level from here by index.
constexpr int kSlotLevels[] = {5, 15, 25, 35};
}  // namespace

// Level 20 reaches 5 and 15 but not 25, so it has 2 slots; below level 5 the count is 0.
int SkillPvp::getSkillNum(const User& user) {
    int n = 0;
    for (int level : kSlotLevels)
        if (user.ulv >= level) ++n;
    return n;
}

void SkillPvp::onCreate() {
    list_ = ui.listView("list_skill");
    onClick("btn_change", [this] { choose(); });
    onClick("btn_default", [this] { reset(); });
    onClick("btn_close", [this] { close(); });
}

void SkillPvp::onCheckRows() {
    skillRow(101, 2);
    emptyRow(0);
}

void SkillPvp::onShow() { initCurrentSkillView(); }

void SkillPvp::initCurrentSkillView() {
    const User& user = client_.user();
    const int n = getSkillNum(user);
    // An empty PvP list follows the PvE skills.
    pvpskill = user.userPvpSkill.empty() ? user.userSkill : user.userPvpSkill;
    // Stays 0 when no row is filled; otherwise the loop leaves it at the last filled place,
    // counted from 1.
    maxIndex = 0;
    list_->removeAllItems();
    // At level 20 with one skill, row 1 is filled, row 2 is empty and open, and rows 3 and 4 show
    // the levels 25 and 35. Skills past the slot count get no row.
    for (int i = 1; i <= n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (at <= pvpskill.size()) {
            list_->pushBackCustomItem(skillRow(pvpskill[at - 1], at));
            maxIndex = at;
        } else {
            list_->pushBackCustomItem(emptyRow(0));
        }
    }
    for (int i = n + 1; i <= 4; ++i) list_->pushBackCustomItem(emptyRow(kSlotLevels[i - 1]));
}

// The place i counts from 1. Only a row for which fillEquippedRow returns true gets the move-up
// tap.
std::shared_ptr<engine::ui::Widget> SkillPvp::skillRow(long long sid, std::size_t i) {
    UiDelegate row = loadRow(SkillUI::kRowLayout);
    // The swap waits a moment, so the tap's own row is not redrawn under it.
    if (SkillUI::fillEquippedRow(client_, row, sid, i))
        onClick(row.button("btn_order"), [this, sid] { moveUp_ = after(0.1, [this, sid] { switchSkill(sid); }); });
    return row.rootWidget();
}

std::shared_ptr<engine::ui::Widget> SkillPvp::emptyRow(int unlockLevel) {
    UiDelegate row = loadRow(SkillUI::kEmptyRowLayout);
    SkillUI::fillEmptyRow(row, unlockLevel);
    // Only slots past the last filled one and within the level's count are empty and open.
    if (unlockLevel == 0) onClick(row.label("txt_info"), [this] { choose(); });
    return row.rootWidget();
}

void SkillPvp::choose() {
    auto& choice = client_.dialogManager().showDialog<SkillSelect>(kPvpMode);
    // The saved list comes back here, to be drawn and sent from this dialog.
    choice.onSave = [this](int, std::vector<long long> saved) {
        auto& list = client_.user().userPvpSkill;
        // The old list is moved out whole and the saved one put in its place at once, so the
        // redraw and the send below both read the new list.
        std::vector<long long> before = std::move(list);
        list = std::move(saved);
        initCurrentSkillView();
        sendEquipSkill(std::move(before));
    };
}

void SkillPvp::switchSkill(long long sid) {
    auto& list = client_.user().userPvpSkill;
    auto it = std::find(list.begin(), list.end(), sid);
    // An unknown skill has nothing to move, and the first has no neighbour before it for the swap
    // to use.
    if (it == list.end() || it == list.begin()) return;
    // Copied before the swap, since a refusal needs the old order.
    std::vector<long long> before = list;
    std::iter_swap(it, it - 1);
    initCurrentSkillView();
    sendEquipSkill(std::move(before));
}

// The ids are read from the user's list at the time of the call, so the edit must already be in
// it.
void SkillPvp::sendEquipSkill(std::vector<long long> before) {
    send("setPvpSkill", json::array({joinSkillIds(client_.user().userPvpSkill)}),
         [this, before = std::move(before)](const json& payload) {
             auto& list = client_.user().userPvpSkill;
             if (refused(payload)) {
                 // The edit was already drawn, so a refusal needs both the old list and a redraw.
                 list = before;
                 initCurrentSkillView();
                 return;
             }
             list = SkillSetReply::from(payload).accepted;
         });
}

void SkillPvp::reset() {
    sendOk("setPvpSkill", json::array({"0"}), [this](const json&) {
        // With the list empty, the redraw below falls back to the PvE skills.
        client_.user().userPvpSkill.clear();
        client_.messageManager().show("Settings applied!");
        initCurrentSkillView();
    });
}

}  // namespace game
