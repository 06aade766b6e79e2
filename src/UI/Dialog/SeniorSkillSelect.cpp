/*
 * Lists the skills of the user's class and trades one not yet learned for the next star. Learned
 * skills are marked done, and the others are tied to `choice_`, which allows a single tick. The
 * button reads that tick, asks for confirmation and sends the sid; the reply then updates the user
 * record, and the medal view opens on the new state.
 */
#include "src/UI/Dialog/SeniorSkillSelect.h"

#include <fmt/printf.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Model/Senior.h"
#include "src/UI/AlertManager.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/Dialog/SeniorMission.h"
#include "src/UI/DialogManager.h"
#include "src/UI/EquipUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/HelpText.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

void SeniorSkillSelect::onCreate() {
    list_ = ui.listView("list_skill");
    onClick("btn_select", [this] { levelUp(); });
    onClick("btn_help", [this] { client_.dialogManager().showDialog<HelpDialog>(HelpText::SeniorNext()); });
    onClick("btn_close", [this] { close(); });
}

// A bare skill with only a sid is enough to build a row, so the config is not searched for it.
// newRow may register the box with `choice_`, which is why onShow resets that before it adds the
// real rows.
void SeniorSkillSelect::onCheckRows() {
    SkillRow probe;
    probe.sid = 401;
    newRow(probe);
}

void SeniorSkillSelect::onShow() {
    ui.label("lbl_title")->setString("Level Up");
    client_.uiCommon().loadExternalTexture(ui.image("img_title"), "res/ui/images/img_378.jpg");
    ui.button("btn_select")->setTitleText("Level Up");
    ui.label("lb_des")->setVisible(false);
    list_->removeAllItems();
    list_->setItemsMargin(10);
    choice_.reset(1);
    for (const SkillRow* skill : classSkills(client_.configData(), client_.user().senior))
        list_->pushBackCustomItem(newRow(*skill));
}

std::shared_ptr<engine::ui::Widget> SeniorSkillSelect::newRow(const SkillRow& skill) {
    UiDelegate row = loadRow(kRowLayout);
    fillSeniorSkillRow(client_, row, skill, skill.sid);
    row.label("lb_effect")->setString("Medal Effect: " + medalEffectText(client_.configData(), skill.seniorvalue));
    const auto& learned = client_.user().userSeniorSkill;
    const bool done = std::find(learned.begin(), learned.end(), skill.sid) != learned.end();
    row.label("lb_done")->setVisible(done);
    auto box = row.checkBox("checkbox");
    // A removed box never reaches `choice_`, so a learned skill cannot be picked again.
    if (done)
        box->removeFromParent(true);
    else
        choice_.add(box, skill.sid);
    return row.rootWidget();
}

void SeniorSkillSelect::levelUp() {
    const std::vector<long long> picked = choice_.ticked();
    if (picked.empty()) {
        client_.messageManager().show("Skill Select");
        return;
    }
    // The limit of 1 set in onShow makes the first entry the only one.
    const long long sid = picked.front();
    const SkillRow* skill = findRow(client_.configData().cfg_skill, sid);
    const std::string name = skill ? skill->sname : "";
    client_.alertManager().yesno(
        "Level Up",
        {alertText("Confirm"), alertText("Level Up"), alertText(",select skill "), alertText(fmt::sprintf("%s？", name))},
        [this, sid] {
            sendOk("upgradeSeniorStar", json::array({sid}), [this, sid](const json& payload) {
                const SeniorStarReply reply = SeniorStarReply::from(payload);
                close();
                User& user = client_.user();
                user.seniorstar = reply.star;
                client_.messageManager().show(fmt::sprintf("%d Stars reached!", reply.star));
                // The skill is added before onSeniorProps is called, because that takes the
                // complete list. Star, skills and power are all stored before the medal is shown,
                // since it draws from the user record.
                user.userSeniorSkill.push_back(sid);
                user.onSeniorProps(user.userSeniorSkill);
                user.zhanli = reply.power;
                client_.dialogManager().showDialog<SeniorMission>(SeniorMission::kMedal);
                client_.equipUI().refreshUI();
            });
        });
}

}  // namespace game
