/*
 * Edits the equipped skills of four fight modes, each with its own list in the player record. One
 * table ties a mode number to its list, tab button and server call, and `type` holds the mode on
 * screen. A change is made in the player record and drawn at once, then sent with the previous
 * list kept in the reply handler, which puts it back on a refusal. Rows are built anew from the
 * record after each change, so they hold no state of their own.
 */
#include "src/UI/SkillUI.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <array>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Model/Skill.h"
#include "src/ScriptError.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/Dialog/SkillSelect.h"
#include "src/UI/Dialog/SkillUpgrade.h"
#include "src/UI/DialogManager.h"
#include "src/UI/HelpText.h"
#include "src/UI/MessageManager.h"
#include "src/UI/Refusal.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

// Mode numbers count from 1, so mode t is entry t - 1. The order matters beyond the tabs:
// sendEquipSkill() treats mode 1 apart.
constexpr std::array<SkillUI::Mode, SkillUI::kModes> kModeTable = {{
    {&User::userSkill, "btn_pve", "setSkill", "PvE Skills"},
    {&User::userPvpSkill, "btn_pvp", "setPvpSkill", "PvP Skills"},
    {&User::userCvcSkill, "btn_cvc", "setCvcSkill", "Skills for Team Battle"},
    {&User::userBossSkill, "btn_boss", "setBossSkill", "Boss Skill"},
}};
// The level that opens slot 1 to 4.
constexpr std::array<int, 4> kSlotLevels = {5, 15, 25, 35};
constexpr int kMasteryLevel = 50;
constexpr const char* kMasteryGuide = "skillupgrade";
constexpr engine::Color3B kLockedSlot{69, 183, 212};
constexpr const char* kTabOn = "res/ui/button/btn_105.png";
constexpr const char* kTabOff = "res/ui/button/btn_106.png";
constexpr engine::Color3B kTabOnText{60, 40, 20};
constexpr const char* kOrderButton = "res/ui/button/btn_117.png";

// An outline the name's colour stands out from on any ground: light around
// the dark grade colours (Blue), dark around the others.
engine::Color4B outlineFor(engine::Color3B c) {
    // Weighted brightness from 0 to 255. Pure blue gives 0.0722 * 255 = 18.4 and gets the light
    // outline; white gives 255 and gets the black one.
    const double luminance = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
    return luminance < 60 ? engine::Color4B{235, 235, 245, 255} : engine::Color4B{0, 0, 0, 255};
}

}  // namespace

const SkillUI::Mode* SkillUI::mode(int t) {
    return t >= 1 && t <= kModes ? &kModeTable[static_cast<std::size_t>(t - 1)] : nullptr;
}

// Returns the player's own list by reference, so writing to it changes the player record. A mode
// outside the table throws instead of falling back to another list.
std::vector<long long>& SkillUI::arr(User& user, int t) {
    const Mode* m = mode(t);
    if (!m) throw ScriptError(fmt::format("no skill list for fight mode {}", t));
    return user.*(m->list);
}

// Counts the slot levels reached: level 27 passes 5, 15 and 25 and gives 3. A fifth slot needs
// `senior` above 0 and all four others open, so at level 27 `senior` adds nothing.
int SkillUI::getSkillNum(const User& user) {
    int slots = 0;
    for (int level : kSlotLevels)
        if (user.ulv >= level) ++slots;
    if (slots == 4 && user.senior > 0) ++slots;
    return slots;
}

int SkillUI::getSkillNum() const { return getSkillNum(client_.user()); }

void SkillUI::onCreate() {
    list_ = ui.listView("skill_list");
    tips_ = ui.label("lbl_tips");
    // A new screen shows the PvE skills.
    type = 1;
    for (int t = 1; t <= kModes; ++t) {
        tabs_[static_cast<std::size_t>(t - 1)] = ui.button(mode(t)->tab);
        onClick(tabs_[static_cast<std::size_t>(t - 1)], [this, t] { showTab(t); });
    }
    onClick("btn_change", [this] { client_.dialogManager().showDialog<SkillSelect>(type); });
    onClick("btn_master", [this] { master(); });
    onClick("btn_help", [this] { client_.dialogManager().showDialog<HelpDialog>(HelpText::helpSkill()); });
    guideMarkers.bind({{kMasteryGuide, ui.button("btn_master")}});
    // Comes last, because it uses the list and all the tab buttons found above.
    showTab(type);
}

void SkillUI::onCheckRows() {
    skillRow(101, 2);
    emptyRow(0);
}

void SkillUI::onShow(const std::string& guideId) {
    const User& user = client_.user();
    tips_->setString(fmt::sprintf("A Lv.%d character may equip %d skills.", user.ulv, getSkillNum()));
    // A guide id passed in is taken up once; `num` then keeps later shows from doing it again.
    if (!guideId.empty() && num == 0) {
        num = 1;
        setGuideIcon(guideId);
    }
    // The mastery guide's marker stays while that guide is unseen; a guide the
    // server did not send is never shown, so it marks nothing.
    auto seen = user.guide.find(kMasteryGuide);
    if (seen != user.guide.end() && seen->second < 1)
        setGuideIcon(kMasteryGuide);
    else
        removeGuideIcon(kMasteryGuide);
    initCurrentSkillView();
    getUserAllSkill();
}

void SkillUI::setGuideIcon(std::string_view id) {
    // Any other id, or a level below 50, is ignored without notice, so callers need not check
    // either.
    if (id == kMasteryGuide && client_.user().ulv >= kMasteryLevel) guideMarkers.set(id);
}

void SkillUI::getUserAllSkill() {
    sendOk("getUserAllSkill", json::array(), [this](const json& payload) {
        const auto& skills = client_.configData().cfg_skill;
        std::vector<long long> learnt;
        // Ids without a table row are dropped before the sort, whose `skills.at` would throw on
        // them.
        for (long long sid : learntSkillIds(payload))
            if (findRow(skills, sid)) learnt.push_back(sid);
        std::stable_sort(learnt.begin(), learnt.end(),
                         [&](long long a, long long b) { return skills.at(a).slv < skills.at(b).slv; });
        client_.user().allSkill = std::move(learnt);
    });
}

void SkillUI::showTab(int t) {
    type = t;
    for (int i = 1; i <= kModes; ++i) {
        auto& tab = tabs_[static_cast<std::size_t>(i - 1)];
        tab->loadTextureNormal(i == t ? kTabOn : kTabOff);
        // Dark on the light look of the chosen tab, light on the others.
        tab->setTitleColor(i == t ? kTabOnText : UICommon::White);
    }
    initCurrentSkillView();
    list_->jumpToTop();
}

void SkillUI::master() {
    if (!levelGate(client_, kMasteryLevel, "Unlocks at Lv.50")) return;
    // While the marker is up, a tap starts the guide and takes the marker away instead of opening
    // the dialog; the next tap opens it.
    if (checkGuideIcon(kMasteryGuide)) {
        removeGuideIcon(kMasteryGuide);
        client_.user().showGuide(kMasteryGuide);
        return;
    }
    client_.dialogManager().showDialog<SkillUpgrade>();
}

// Draws the open slots first, then the locked ones up to 4. At level 27 with two skills that is
// two skill rows, one empty row to tap and one row naming level 35. With five open slots the
// second loop does not run.
void SkillUI::initCurrentSkillView() {
    list_->removeAllItems();
    const auto& list = arr(client_.user(), type);
    const int n = getSkillNum();
    for (int i = 1; i <= n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        list_->pushBackCustomItem(at <= list.size() ? skillRow(list[at - 1], at) : emptyRow(0));
    }
    for (int i = n + 1; i <= 4; ++i)
        list_->pushBackCustomItem(emptyRow(kSlotLevels[static_cast<std::size_t>(i - 1)]));
}

// White stands in for a grade of 0 or less, a grade without a colour name and a name that is not
// known.
engine::Color3B SkillUI::gradeColour(Client& client, int grade) {
    const auto& names = client.configData().cfg_skillUpgrade_color;
    auto name = names.find(grade);
    if (grade <= 0 || name == names.end()) return UICommon::White;
    return UICommon::colorNamed(name->second).value_or(UICommon::White);
}

void SkillUI::fillSkillRow(Client& client, UiDelegate& row, const SkillRow& skill) {
    const engine::Color3B colour = gradeColour(client, skillGrade(skill.sid));
    auto title = row.label("txt_name");
    title->setString(skill.sname);
    title->setTextColor(colour);
    title->enableOutline(outlineFor(colour), 2);
    row.label("txt_info")->setString(skill.tips);
    row.label("txt_mp")->setString(fmt::sprintf("MP Cost: %d", whole(skill.mp)));
    client.uiCommon().loadExternalTexture(row.image("img_skill"), fmt::format("res/skill/{}.png", skillBase(skill.sid)));
}

// Returns true only when the row can move up and its order button needs a handler. `i` counts from
// 1, so the first row gives false, and so does an id missing from the table, which is shown as an
// empty slot.
bool SkillUI::fillEquippedRow(Client& client, UiDelegate& row, long long sid, std::size_t i) {
    row.checkBox("checkbox")->removeFromParent(true);
    const SkillRow* skill = findRow(client.configData().cfg_skill, sid);
    if (!skill) {
        auto title = row.label("txt_name");
        title->setString("No skills equipped");
        title->setTextColor(UICommon::White);
        row.label("txt_info")->setString("N/A");
        return false;
    }
    fillSkillRow(client, row, *skill);
    row.label("lbm_order")->setString(std::to_string(i));
    row.image("img_lock")->setVisible(false);
    if (i < 2) return false;
    row.button("btn_order")->loadTextureNormal(kOrderButton);
    return true;
}

// An `unlockLevel` of 0 means the slot is open, so the lock is hidden; above 0 the lock stays and
// the text names the level.
void SkillUI::fillEmptyRow(UiDelegate& row, int unlockLevel) {
    if (unlockLevel > 0) {
        auto info = row.label("txt_info");
        info->setString(fmt::sprintf("Unlocks at Lv.%d", unlockLevel));
        info->setTextColor(kLockedSlot);
        return;
    }
    row.image("img_lock")->setVisible(false);
}

std::shared_ptr<engine::ui::Widget> SkillUI::skillRow(long long sid, std::size_t i) {
    UiDelegate row = loadRow(kRowLayout);
    // The swap waits a moment, so the tap's own row is not redrawn under it.
    if (fillEquippedRow(client_, row, sid, i))
        onClick(row.button("btn_order"), [this, sid] { moveUp_ = after(0.1, [this, sid] { switchSkill(sid, -1); }); });
    return row.rootWidget();
}

std::shared_ptr<engine::ui::Widget> SkillUI::emptyRow(int unlockLevel) {
    UiDelegate row = loadRow(kEmptyRowLayout);
    fillEmptyRow(row, unlockLevel);
    if (unlockLevel == 0)
        onClick(row.label("txt_info"), [this] { client_.dialogManager().showDialog<SkillSelect>(type); });
    return row.rootWidget();
}

std::optional<std::size_t> SkillUI::getSkillPosition(long long sid) const {
    const auto& list = arr(client_.user(), type);
    auto it = std::find(list.begin(), list.end(), sid);
    if (it == list.end()) return std::nullopt;
    // Positions count from 1, like the rows.
    return static_cast<std::size_t>(it - list.begin()) + 1;
}

// Moves a skill by `step` places: from position 3 with -1, entries 2 and 1 of the vector are
// swapped. An unknown skill or a target outside the list changes and sends nothing.
void SkillUI::switchSkill(long long sid, int step) {
    auto at = getSkillPosition(sid);
    if (!at) return;
    auto& list = arr(client_.user(), type);
    const long long other = static_cast<long long>(*at) + step;
    if (other < 1 || other > static_cast<long long>(list.size())) return;
    // Copied before the swap, since this is what a refusal restores.
    std::vector<long long> before = list;
    std::swap(list[*at - 1], list[static_cast<std::size_t>(other) - 1]);
    initCurrentSkillView();
    sendEquipSkill(type, std::move(before));
}

void SkillUI::applyChoice(int t, std::vector<long long> saved) {
    auto& list = arr(client_.user(), t);
    std::vector<long long> before = std::move(list);
    list = std::move(saved);
    // The choice may be for a mode that is not on screen; its list is still saved and sent,
    // without a redraw.
    if (t == type) initCurrentSkillView();
    sendEquipSkill(t, std::move(before));
}

// Sends the list as it now stands in the player record, so the caller must have changed it
// already. `before` is the list to return to.
void SkillUI::sendEquipSkill(int t, std::vector<long long> before) {
    const Mode* m = mode(t);
    if (!m) return;
    User& user = client_.user();
    send(m->func, json::array({joinSkillIds(user.*(m->list))}),
         [this, t, before = std::move(before)](const json& payload) {
             User& user = client_.user();
             // Looked up again for the reply by mode number, because the tab on screen may have
             // changed since sending.
             auto& list = arr(user, t);
             if (refused(payload)) {
                 list = before;
             } else {
                 SkillSetReply reply = SkillSetReply::from(payload);
                 // Only the PvE list updates the player's power. This stands before the early
                 // return, as the power has to be stored even when the server accepted the list
                 // unchanged.
                 if (t == 1) user.zhanli = static_cast<double>(whole(reply.power));
                 // The rows were drawn before sending: only a list the server changed is drawn again.
                 if (reply.accepted == list) return;
                 list = std::move(reply.accepted);
             }
             if (t == type) initCurrentSkillView();
         });
}

}  // namespace game
