/*
 * Carries a change of advanced class through three dialogs: the skill pick, the summary with its
 * price, and the result. The pick hands its skills, the new class and the medal exp to the
 * summary, which can also be opened without a list and then takes all skills of the class. The
 * summary turns the skills it shows into the text it sends, and the player's data changes only
 * when the server's answer arrives.
 */
#include "src/UI/Dialog/SeniorChange.h"

#include <fmt/printf.h>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Model/Senior.h"
#include "src/Model/Skill.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/HelpText.h"
#include "src/UI/MainUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/SkillUI.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {
constexpr long long kGems = 2;
constexpr int kSlots = 5;

std::vector<long long> classSkillIds(const LoadedTables& cfg, long long senior) {
    std::vector<long long> out;
    for (const SkillRow* row : classSkills(cfg, senior)) out.push_back(row->sid);
    return out;
}
}  // namespace

// --- the pick

void SeniorChangeSkillSelect::onCreate() {
    list_ = ui.listView("list_skill");
    onClick("btn_select", [this] { select(); });
    onClick("btn_help", [this] { client_.dialogManager().showDialog<HelpDialog>(HelpText::SeniorChange()); });
    onClick("btn_close", [this] { close(); });
}

// Builds a row from a record with nothing but its id set. This also adds a checkbox to ticks_,
// which onShow resets before it adds its own.
void SeniorChangeSkillSelect::onCheckRows() {
    SkillRow probe;
    probe.sid = 401;
    newRow(probe);
}

void SeniorChangeSkillSelect::onShow(long long newSenior, double exp) {
    changeSenior = newSenior;
    useExp = exp;
    ui.label("lbl_title")->setString("Learn Skill(s)");
    client_.uiCommon().loadExternalTexture(ui.image("img_title"), "res/ui/images/img_418.jpg");
    ui.button("btn_select")->setTitleText("Selected");
    auto des = ui.label("lb_des");
    des->setVisible(true);
    des->setString("You are free to unlock new Mastery skills and your Advanced Proof will get corresponding bonus.");
    list_->removeAllItems();
    list_->setItemsMargin(10);
    const long long stars = client_.user().seniorstar;
    // A negative star count is raised to 0 first, since the cast to an unsigned size would make it
    // huge. The reset must precede the rows, because newRow adds each checkbox to ticks_.
    ticks_.reset(static_cast<std::size_t>(std::max<long long>(stars, 0)));
    for (const SkillRow* skill : classSkills(client_.configData(), changeSenior))
        list_->pushBackCustomItem(newRow(*skill));
}

std::shared_ptr<engine::ui::Widget> SeniorChangeSkillSelect::newRow(const SkillRow& skill) {
    UiDelegate row = loadRow(kRowLayout);
    fillSeniorSkillRow(client_, row, skill, skill.sid);
    row.label("lb_effect")->setString("Medal Effect: " + medalEffectText(client_.configData(), skill.seniorvalue));
    row.label("lb_done")->setVisible(false);
    // The checkbox is tied to the skill id, so ticked() gives ids and not row positions.
    ticks_.add(row.checkBox("checkbox"), skill.sid);
    return row.rootWidget();
}

void SeniorChangeSkillSelect::select() {
    std::vector<long long> picked = ticks_.ticked();
    // The number must match exactly: with 3 stars, both 2 and 4 ticks are refused. With 0 stars an
    // empty pick passes.
    if (static_cast<long long>(picked.size()) != client_.user().seniorstar) {
        client_.messageManager().show("Please select the skill(s) you want to learn.");
        return;
    }
    client_.alertManager().yesno("Learn Skill(s)", {alertText("Are you sure to learn the above skills?")},
                                 [this, picked = std::move(picked)] {
                                     // Written only after a yes, so a cancelled prompt leaves the
                                     // earlier selection as it was.
                                     selectSkills = picked;
                                     // The list is wrapped explicitly, since to the summary an
                                     // empty pick and no list at all mean different things.
                                     client_.dialogManager().showDialog<SeniorChange>(
                                         std::optional<std::vector<long long>>(selectSkills), changeSenior, useExp);
                                     close();
                                 });
}

// --- the summary

void SeniorChange::onCreate() {
    onClick("btn_change", [this] { change(); });
    onClick("btn_help", [this] { client_.dialogManager().showDialog<HelpDialog>(HelpText::SeniorChange()); });
    onClick("btn_close", [this] { close(); });
}

void SeniorChange::onShow(const std::optional<std::vector<long long>>& skills, long long newSenior, double exp) {
    changeSenior = newSenior;
    useExp = exp;
    const auto& cfg = client_.configData();
    // No list means every skill of the new class; a list that is present is taken as it is, even
    // when empty.
    selectSkills = skills ? *skills : classSkillIds(cfg, changeSenior);
    const User& user = client_.user();
    auto& common = client_.uiCommon();
    // The new class is looked up among the two of the player's job.
    const SeniorClass* cls = nullptr;
    // Stops at the first match. If the id belongs to neither class of the job, cls stays null and
    // the texts below go without a name and title.
    for (int row = 1; row <= 2 && !cls; ++row)
        if (const SeniorClass* c = seniorClassOf(user.ujob, row); c && c->id == changeSenior) cls = c;
    if (cls) common.loadExternalTexture(ui.image("img_senior"), seniorImage(*cls));
    ui.label("lb_des")->setString(fmt::sprintf("You are going to become a(n) %s.", cls ? cls->name : ""));
    ui.label("lb_senior_title")->setString(cls ? cls->title : "");

    // Uses the exp handed to this dialog, not the one stored in the user, together with the user's
    // stars.
    const MedalProgress progress = changeProgress(useExp, user.seniorstar);
    ui.loadingBar("bar_exp")->setPercent(static_cast<float>(progress.percent()));
    ui.label("lb_exp")->setString(
        fmt::sprintf("Advanced Medal Exp: %d/%d", whole(progress.exp), whole(progress.step)));
    // All five slots are cleared before filling, or a shorter list would leave icons of an earlier
    // showing. Stars light up to the player's count: with 3, the first three are visible.
    for (int i = 1; i <= kSlots; ++i) {
        ui.image(fmt::format("imgf_star_{}", i))->setVisible(i <= user.seniorstar);
        ui.image(fmt::format("imgs_{}", i))->setVisible(false);
        ui.label(fmt::format("lb_{}", i))->setVisible(false);
    }
    // The text sent is built from the slots shown, so the two always agree.
    sendSkills.clear();
    std::vector<long long> shown;
    for (long long sid : selectSkills) {
        const SkillRow* skill = findRow(cfg.cfg_skill, sid);
        // Ids without a skill row and those beyond the fifth shown are dropped. The slot number
        // comes from the size of shown, so a dropped id leaves no gap: if the second of three ids
        // is unknown, the third takes slot 2.
        if (!skill || shown.size() >= static_cast<std::size_t>(kSlots)) continue;
        shown.push_back(sid);
        const int slot = static_cast<int>(shown.size());
        auto icon = ui.image(fmt::format("imgs_{}", slot));
        common.loadExternalTexture(icon, fmt::format("res/skill/{}.png", sid));
        icon->setVisible(true);
        auto name = ui.label(fmt::format("lb_{}", slot));
        name->setString(skill->sname);
        name->setVisible(true);
    }
    sendSkills = joinSkillIds(shown);
}

void SeniorChange::change() {
    client_.alertManager().yesno(
        "Class changed.", {alertText(fmt::sprintf("Will you spend %d gems to have your class changed?", kCost))},
        [this] {
            // Checked after the yes, so it uses the gems held at that moment; exactly the price is
            // enough.
            if (client_.user().ug < static_cast<double>(kCost)) {
                client_.messageManager().show("Not enough Gems!");
                return;
            }
            sendOk("changeUserSenior", json::array({sendSkills}), [this](const json& payload) {
                const SeniorChangeReply reply = SeniorChangeReply::from(payload);
                // Gems are taken off locally in the answer handler, not at sending, so a change
                // that is not carried out costs nothing here.
                client_.bagUI().addItem(kGems, -static_cast<double>(kCost));
                client_.messageManager().show(fmt::sprintf("-%s*%s", "Gems", numText(static_cast<double>(kCost))));
                User& user = client_.user();
                // From here the reply's values replace the player's class, medal exp, skills and
                // power, with nothing worked out locally.
                user.senior = reply.senior;
                user.seniorexp = reply.seniorexp;
                user.userSeniorSkill = reply.seniorSkills;
                // Modes count from 1 and the reply's lists from 0, so mode 1 takes lists[0].
                for (int mode = 1; mode <= SkillUI::kModes; ++mode)
                    SkillUI::arr(user, mode) = reply.lists[static_cast<std::size_t>(mode - 1)];
                user.zhanli = reply.power;
                // Comes after the new power is stored, so the page draws the new figure; there may
                // be no main page to refresh.
                if (MainUI* page = client_.gameUI().mainUI()) page->refreshUinfoDisplay();
                client_.dialogManager().showDialog<SeniorChangeResult>();
                close();
            });
        });
}

// --- the result

void SeniorChangeResult::onCreate() {
    onClick("btn_close", [this] { close(); });
    onClick("btn_go", [this] { close(); });
}

void SeniorChangeResult::onShow() {
    const User& user = client_.user();
    // The picture follows from the player's job and sex, so this dialog needs no arguments from
    // the summary.
    client_.uiCommon().loadExternalTexture(ui.image("img_hero"), User::getUserImg(user.ujob, user.usex));
}

}  // namespace game
