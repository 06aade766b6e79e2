/*
 * Spends advanced experience to raise one class skill by one mastery grade. Each showing asks the
 * server for the mastery ids and builds the rows from the reply, offering the next grade of every
 * skill below the top. After the confirmation the dialog closes and the base skill is sent; a good
 * reply takes off the cost, replaces the skill lists and opens the medal view.
 */
#include "src/UI/Dialog/SeniorSkillUpgrade.h"

#include <fmt/printf.h>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Model/Senior.h"
#include "src/Model/Skill.h"
#include "src/UI/AlertManager.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/Dialog/SeniorMission.h"
#include "src/UI/DialogManager.h"
#include "src/UI/HelpText.h"
#include "src/UI/MessageManager.h"
#include "src/UI/SkillUI.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {
constexpr int kTopGrade = 5;
}  // namespace

void SeniorSkillUpgrade::onCreate() {
    list_ = ui.listView("list_skill");
    onClick("btn_upgrade", [this] { upgrade(); });
    onClick("btn_help", [this] { client_.dialogManager().showDialog<HelpDialog>(HelpText::SeniorNext()); });
    onClick("btn_close", [this] { close(); });
}

void SeniorSkillUpgrade::onCheckRows() { newRow(401); }

void SeniorSkillUpgrade::onShow() {
    choice_.reset(1);
    // Only the experience beyond the last star's threshold is shown, measured against the mastery
    // pool.
    ui.label("lbl_MP")->setString(fmt::sprintf("Exp: %d/%d", whole(client_.user().seniorexp - kStarThreshold.back()),
                                               kMasteryPool));
    sendOk("getUserSeniorSkill", json::array(), [this](const json& payload) {
        list_->removeAllItems();
        list_->setItemsMargin(10);
        // Reset again because the rows are added here: a second reply starts with no boxes and
        // does not double them.
        choice_.reset(1);
        for (long long id : seniorSkillIds(at(payload, 2))) list_->pushBackCustomItem(newRow(id));
    });
}

std::shared_ptr<engine::ui::Widget> SeniorSkillUpgrade::newRow(long long masteryId) {
    UiDelegate row = loadRow(kRowLayout);
    const long long base = skillBase(masteryId);
    const int grade = skillGrade(masteryId);
    const bool done = grade >= kTopGrade;
    // The row shows the grade to be bought: base 401 at grade 2 gives 401 * 10 + 2 + 1 = 4013. At
    // grade 5 there is no next one, so the skill itself is shown as done, without a box.
    const long long shown = done ? masteryId : base * 10 + grade + 1;
    if (const SkillRow* skill = findRow(client_.configData().cfg_skill, shown))
        fillSeniorSkillRow(client_, row, *skill, base);
    row.label("lb_done")->setVisible(done);
    auto box = row.checkBox("checkbox");
    if (done)
        box->removeFromParent(true);
    else
        choice_.add(box, shown);
    return row.rootWidget();
}

void SeniorSkillUpgrade::upgrade() {
    const std::vector<long long> picked = choice_.ticked();
    if (picked.empty()) {
        client_.messageManager().show("Skill Select");
        return;
    }
    const long long next = picked.front();
    // The picked sid already carries the next grade, so the cost is that of the grade to be
    // reached.
    const long long cost = masteryCost(skillGrade(next));
    const SkillRow* skill = findRow(client_.configData().cfg_skill, next);
    const std::string name = skill ? skill->sname : "";
    client_.alertManager().yesno(
        "Upgrade Skill Mastery",
        {alertText("Confirm"), alertText(fmt::sprintf(",are you sure to spend %d Advanced Exp to master ", cost)),
         alertText(name), alertText("?")},
        [this, next, cost, name] {
            // A paid step: the dialog closes as soon as it is sent.
            close();
            choice_.reset(1);
            send("upgradeSeniorSkill", json::array({skillBase(next)}), [this, cost, name](const json& payload) {
                auto& messages = client_.messageManager();
                // Plain send leaves the status to this code: anything but 1 shows the server's
                // text in red and changes nothing in the user record.
                if (jint(at(payload, 1)) != 1) {
                    messages.show(jstr(at(payload, 2)), UICommon::Red);
                    return;
                }
                const SeniorMasteryReply reply = SeniorMasteryReply::from(payload);
                messages.show(fmt::sprintf("Congrats! You mastered: %s", name));
                User& user = client_.user();
                user.seniorexp -= static_cast<double>(cost);
                // Modes count from 1 and the reply's lists from 0, so mode 1 takes `lists[0]`.
                for (int mode = 1; mode <= SkillUI::kModes; ++mode)
                    SkillUI::arr(user, mode) = reply.lists[static_cast<std::size_t>(mode - 1)];
                user.zhanli = reply.power;
                client_.dialogManager().showDialog<SeniorMission>(SeniorMission::kMedal);
            });
        });
}

}  // namespace game
