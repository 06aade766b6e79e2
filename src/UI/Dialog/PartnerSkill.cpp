/*
 * Shows a hero's skills with a lock box each and asks the server for new ones. A show reads the
 * locks from the device's store, builds the rows from them and then draws the price, which depends
 * on the number of ticked boxes counted on the way. A confirmed refresh copies the ticks into
 * `lock`, sends them, and on the answer updates the roster's record, stores the locks and runs the
 * show again.
 */
#include "src/UI/Dialog/PartnerSkill.h"

#include <fmt/printf.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/UI/AlertManager.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/HelpText.h"
#include "src/UI/MessageManager.h"
#include "src/UI/PartnerUI.h"
#include "src/UI/SkillUI.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr engine::Color3B kMpText{0, 204, 255};
constexpr engine::Color3B kLockedSlot{69, 183, 212};
constexpr engine::Color3B kGemText{255, 255, 0};
// Indexed by slot - 1: with two slots open, the rows for slots 3 and 4 read levels 25 and 35.
constexpr int kUnlockLevels[] = {5, 15, 25, 35};

}  // namespace

void PartnerSkill::onCreate() {
    ui.listView("list_skill");
    ui.label("lbl_number");
    onClick("btn_refresh", [this] { refresh(); });
    onClick("btn_help", [this] { client_.dialogManager().showDialog<HelpDialog>(HelpText::helpPartnerSkill()); });
    onClick("btn_close", [this] {
        // Writes back `lock`, which a tick alone does not change; ticks reach it in getLockSkill,
        // once a refresh is confirmed.
        storeLocks();
        if (PartnerUI* roster = PartnerUI::roster(client_)) roster->refreshView();
        close();
    });
}

void PartnerSkill::onCheckRows() {
    SkillRow row;
    row.sid = 101;
    skillRow(row, 1);
    emptyRow(0);
    emptyRow(35);
}

// The order matters: the rows find the hero by partnerid and preselect their boxes from `lock`,
// and the cost needs the skillNum those rows count. With no hero selected, partnerid is 0.
void PartnerSkill::onShow(long long heroType) {
    type = heroType;
    PartnerUI* roster = PartnerUI::roster(client_);
    const PartnerRecord* hero = roster ? roster->curPartner() : nullptr;
    partnerid = hero ? hero->partnerid : 0;
    const std::string stored = client_.engine().store().getStringForKey(skillLockKey(partnerid, type));
    strlock = whole(textNum(stored));
    lock = decodeSkillLocks(stored);
    initParnterSkillView();
    setPartnerSkillCost();
}

void PartnerSkill::initParnterSkillView() {
    PartnerUI* roster = PartnerUI::roster(client_);
    const PartnerRecord* hero = roster ? roster->findPartner(partnerid) : nullptr;
    skills = splitText(hero ? hero->skill : std::string(), ',');
    auto list = ui.listView("list_skill");
    list->removeAllItems();
    boxes_.clear();
    shown_.clear();
    // skillRow adds one for each locked row, so the count must restart with the rows.
    skillNum = 0;
    const int slots = heroSkillSlots(client_.user().ulv);
    // A first id outside the hero skills' range: the stored locks stand for the skills.
    const double first = skills.empty() ? 0 : textNum(skills.front());
    // Only the first id decides: "101,205" shows both ids as they are, while a first id of 1203
    // puts the locks in their place.
    if (first < 0 || first >= 999) {
        shown_.assign(lock.begin(), lock.end());
    } else {
        for (const auto& id : skills) shown_.push_back(whole(textNum(id)));
    }
    const auto& table = client_.configData().cfg_skill;
    for (int i = 1; i <= slots; ++i) {
        const std::size_t at = static_cast<std::size_t>(i - 1);
        // An open slot past the end of shown_ counts as id 0 and, like an id the table lacks, gets
        // the row that invites a refresh.
        const long long sid = at < shown_.size() ? shown_[at] : 0;
        const SkillRow* skill = sid != 0 ? findRow(table, sid) : nullptr;
        list->pushBackCustomItem(skill ? skillRow(*skill, at + 1) : emptyRow(0));
    }
    for (int i = slots + 1; i <= 4; ++i) list->pushBackCustomItem(emptyRow(kUnlockLevels[i - 1]));
}

// Slots count from 1 here, while lock and boxes_ are indexed from 0.
std::shared_ptr<engine::ui::Widget> PartnerSkill::skillRow(const SkillRow& skill, std::size_t slot) {
    UiDelegate row = loadRow(kRowLayout);
    SkillUI::fillSkillRow(client_, row, skill);
    row.label("txt_mp")->setTextColor(kMpText);
    row.label("lbm_order")->setString(std::to_string(skill.slv));
    row.image("img_lock")->setVisible(false);
    auto box = row.checkBox("checkbox");
    const bool locked = slot <= lock.size() && lock[slot - 1] > 0;
    box->setSelected(locked);
    // Counted by hand for the preselected state; the listener added below takes over for later
    // changes.
    if (locked) ++skillNum;
    box->addEventListener([this](engine::ui::CheckBox&, engine::ui::CheckBoxEventType event) {
        skillNum += event == engine::ui::CheckBoxEventType::Selected ? 1 : -1;
        setPartnerSkillCost();
    });
    // Slots skipped because their rows are empty stay null: a skill in slot 2 alone leaves
    // boxes_[0] null, which getLockSkill checks for.
    if (boxes_.size() < slot) boxes_.resize(slot);
    boxes_[slot - 1] = box;
    return row.rootWidget();
}

// Level 0 means the slot is open but has no skill; a positive level is the one that unlocks it.
std::shared_ptr<engine::ui::Widget> PartnerSkill::emptyRow(int unlockLevel) {
    UiDelegate row = loadRow(kEmptyRowLayout);
    auto info = row.label("txt_info");
    row.image("img_lock")->setVisible(unlockLevel > 0);
    if (unlockLevel > 0) {
        info->setString(fmt::sprintf("Unlocks at Lv.%d", unlockLevel));
        info->setTextColor(kLockedSlot);
    } else {
        info->setString("Activated. Refresh to get new skills.");
    }
    return row.rootWidget();
}

long long PartnerSkill::price() const { return heroSkillPrice(client_.user().partnerskill, skillNum); }

void PartnerSkill::setPartnerSkillCost() {
    ui.label("lbl_number")
        ->setString(client_.user().partnerskill <= 3 ? std::string("Refresh: Free")
                                                     : fmt::sprintf("Refresh: %s Gems", numText(static_cast<double>(price()))));
}

// The smallest of the three sizes keeps every index valid. Entries past it keep their old value:
// with two open slots showing 101 and 102 and only the second ticked, lock starts 0, 102 and the
// rest is untouched.
void PartnerSkill::getLockSkill() {
    const std::size_t n = std::min({lock.size(), static_cast<std::size_t>(heroSkillSlots(client_.user().ulv)),
                                    shown_.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const bool ticked = i < boxes_.size() && boxes_[i] && boxes_[i]->isSelected();
        lock[i] = ticked ? shown_[i] : 0;
    }
}

void PartnerSkill::storeLocks() {
    client_.engine().store().setStringForKey(skillLockKey(partnerid, type), encodeSkillLocks(lock));
}

void PartnerSkill::refresh() {
    // Taken once, so the question and the later message name the same price.
    const long long gems = price();
    client_.alertManager().yesno(
        "Refresh", {alertText(fmt::sprintf("Refreshing costs %s Gems, are you sure?", numText(static_cast<double>(gems))))},
        [this, gems] {
            getLockSkill();
            const long long id = partnerid;
            const json locks = json::array({lock[0], lock[1], lock[2], lock[3]});
            // A copy travels with the request, because `lock` can change before the answer
            // arrives.
            const SkillLocks sent = lock;
            sendOk("getPartnerskill", json::array({id, locks}), [this, id, gems, sent](const json& payload) {
                PartnerUI* roster = PartnerUI::roster(client_);
                // Looked up again by id, since the roster or its selection may have changed
                // meanwhile.
                if (PartnerRecord* hero = roster ? roster->findPartner(id) : nullptr) hero->skill = jstr(at(payload, 2));
                client_.messageManager().showMessageNode(ui.button("btn_refresh"),
                                                         fmt::sprintf("Gems - %d", gems), kGemText);
                client_.user().partnerskill += 1;
                client_.gameUI().loadUinfo();
                lock = sent;
                storeLocks();
                // Reads the locks back from the store and the price from the raised counter, so
                // both must be updated before this.
                onShow(type);
            });
        });
}

}  // namespace game
