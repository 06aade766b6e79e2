/*
 * Draws the advanced class's quests, its medal or the preview of a medal in one dialog, chosen by
 * `type`. onShow stores the record and its class skills when one is passed, then build switches
 * the panels and hands over to the face's own builder; for the medal this waits for the server's
 * mastery ids. Quests and preview read the stored `task`, while the medal reads the user record,
 * so claim writes the new class there before it shows the medal. The list is emptied and refilled
 * on every build, and the award button that two faces share decides by `type` what a press means.
 */
#include "src/UI/Dialog/SeniorMission.h"

#include <fmt/printf.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/Dialog/Senior.h"
#include "src/UI/Dialog/SeniorSkillSelect.h"
#include "src/UI/Dialog/SeniorSkillUpgrade.h"
#include "src/UI/DialogManager.h"
#include "src/UI/EquipUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/HelpText.h"
#include "src/UI/MainUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/Rewards.h"
#include "src/UI/SkyTower.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr float kQuestSpacing = 15;
constexpr float kSkillSpacing = 5;
constexpr const char* kStarLit = "res/ui/images/img_377.png";
constexpr const char* kStarUnlit = "res/ui/images/img_376.png";
constexpr engine::Color3B kRunText{60, 40, 20};
constexpr engine::Color3B kRunValue{0, 90, 170};
constexpr engine::Color3B kRunEffect{0, 120, 40};

// buildMedal picks one at random with the bounds 0 and 3, both included, so those bounds must
// follow the number of entries here.
constexpr const char* kNotice[] = {
    "5 stars medal, double effect!",
    "Players can get Advanced Medal Exp from farming on map above lv80 and Quick Combat.",
    "Mystical Potion increases Advanced Medal Exp dramatically.",
    "Players can get Mystical Potion through some events.",
};

// The runs of a class skill's row: "%d Stars Medal ", "Skill:", the name, "Effect:", the effect.
RichElements skillRuns(const LoadedTables& cfg, int star, const SkillRow& skill) {
    // The spaces at the ends belong to the text: the runs follow one another in the rich text, and
    // these keep the star count, the name and the effect apart.
    return {RTE(fmt::sprintf("%d Stars Medal ", star), 20, kRunText), RTE("Skill:", 20, kRunText),
            RTE(fmt::sprintf("%s  ", skill.sname), 20, kRunValue), RTE("Effect:", 20, kRunText),
            RTE(medalEffectText(cfg, skill.seniorvalue) + "  ", 20, kRunEffect)};
}

}  // namespace

void SeniorMission::onCreate() {
    title_ = ui.label("lbl_title");
    classTitle_ = ui.label("lb_senior_title");
    classImage_ = ui.image("img_senior");
    selected_ = ui.label("lb_selected");
    exp_ = ui.label("lb_exp");
    bar_ = ui.loadingBar("bar_exp");
    des_ = ui.label("lb_des");
    des1_ = ui.label("lb_des_1");
    des2_ = ui.label("lb_des_2");
    state1_ = ui.layout("pnl_state1");
    state1Quest_ = ui.layout("pnl_state1_0");
    state2_ = ui.layout("pnl_state2");
    state2Rows_ = ui.layout("pnl_state2_0");
    mission_ = ui.layout("pnl_mission");
    tips_ = ui.layout("pnl_skill_tips");
    award_ = ui.button("btn_award");
    upgrade_ = ui.button("btn_upgrade");
    list_ = ui.listView("list_item");
    // The widget names count from 1 and the arrays from 0: i = 0 binds `img_1` as a skill icon and
    // `image_1` as a star. The icon's index is also the index into `skills` that showTips uses, so
    // both must keep the same order.
    for (std::size_t i = 0; i < 5; ++i) {
        icons_[i] = ui.image(fmt::format("img_{}", i + 1));
        onPress(icons_[i], [this, i] { showTips(i); }, [this] { hideTips(); });
        stars_[i] = ui.image(fmt::format("image_{}", i + 1));
    }
    onClick(ui.widget("Panel_10"), [this] { hideTips(); }, "0");
    onClick("btn_close", [this] { close(); });
    // `type` is read at the press and not here, because the same dialog can later be shown with
    // another face.
    onClick("btn_help", [this] {
        client_.dialogManager().showDialog<HelpDialog>(type == kMedal ? HelpText::SeniorNext()
                                                                      : HelpText::SeniorStart());
    });
    onClick("btn_ok", [this] { claim(); });
    onClick("btn_cancel", [this] { reselect(); });
    onClick(award_, [this] { award(); });
    onClick(upgrade_, [this] { client_.dialogManager().showDialog<SeniorSkillUpgrade>(); });
    // showTips looks these four up by name each time, so no member holds them.
    ui.label("lb_tip_name");
    ui.label("lb_tip_des");
    ui.label("lb_tip_effect");
    ui.image("img_tip_icon");
}

// Builds one quest row and one unlock row and drops them, which goes through both row layouts
// without a server reply. questRow reads `task`, so it has to cope with a record that was never
// filled. skillRow uses the same layout and text widget as unlockRow.
void SeniorMission::onCheckRows() {
    questRow(0);
    unlockRow(1);
}

void SeniorMission::onShow(int shownType, const std::optional<SeniorTaskRecord>& record) {
    if (record) {
        task = *record;
        // The sids are appended, so the old class's skills must go first; otherwise icons and tips
        // would mix two classes.
        skills.clear();
        for (const SkillRow* row : classSkills(client_.configData(), task.senior)) skills.push_back(row->sid);
    }
    type = shownType;
    hideTips();
    if (type != kMedal) {
        build();
        return;
    }
    // The medal is built inside the reply because buildMedal lists `masteryIds` once the medal is
    // full. Until the reply arrives, the panels stay as the last build left them.
    sendOk("getUserSeniorSkill", json::array(), [this](const json& payload) {
        masteryIds = seniorSkillIds(at(payload, 2));
        build();
    });
}

// Starts by hiding what an earlier face may have turned on; the builder called at the end shows
// its own parts again, so it has to run last. The preview borrows from both sides: `state1_` and
// `state2Rows_` are on, `state1Quest_` and `state2_` are off.
void SeniorMission::build() {
    award_->setVisible(false);
    mission_->setVisible(false);
    upgrade_->setVisible(false);
    list_->removeAllItems();
    state1_->setVisible(type == kQuests || type == kPreview);
    state1Quest_->setVisible(type == kQuests);
    state2_->setVisible(type == kMedal);
    state2Rows_->setVisible(type == kMedal || type == kPreview);
    award_->loadTextureNormal(type == kPreview ? "res/ui/button/btn_102.png" : "res/ui/button/btn_103.png");
    if (type == kQuests) buildQuests();
    if (type == kPreview) buildPreview();
    if (type == kMedal) buildMedal();
}

// An unknown class clears the title but leaves the picture as it was.
void SeniorMission::showClass(long long senior) {
    const SeniorClass* cls = seniorClass(senior);
    classTitle_->setString(cls ? cls->title : "");
    if (cls) client_.uiCommon().loadExternalTexture(classImage_, seniorImage(*cls));
}

// Icons beyond the number of skills are hidden: with three skills, the fourth and fifth disappear.
// Skills past the fifth get no icon.
void SeniorMission::showSkillIcons() {
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        icons_[i]->setVisible(i < skills.size());
        if (i < skills.size())
            client_.uiCommon().loadExternalTexture(icons_[i], fmt::format("res/skill/{}.png", skills[i]));
    }
}

// Stars fill from the left: `lit` = 3 lights indices 0 to 2 and leaves 3 and 4 unlit.
void SeniorMission::showStars(long long lit) {
    for (std::size_t i = 0; i < stars_.size(); ++i)
        client_.uiCommon().loadExternalTexture(stars_[i], static_cast<long long>(i) < lit ? kStarLit : kStarUnlit);
}

void SeniorMission::buildQuests() {
    title_->setString("Advanced Class");
    showClass(task.senior);
    const SeniorClass* cls = seniorClass(task.senior);
    selected_->setString(fmt::sprintf("%s selected.", cls ? cls->name : ""));
    mission_->setVisible(true);
    showSkillIcons();
    list_->setItemsMargin(kQuestSpacing);
    for (std::size_t q = 0; q < kSeniorQuests.size(); ++q) list_->pushBackCustomItem(questRow(q));
}

// `quest` indexes both `kSeniorQuests` and the record's progress, so the two must keep the same
// order; goQuest relies on it as well.
std::shared_ptr<engine::ui::Widget> SeniorMission::questRow(std::size_t quest) {
    UiDelegate row = loadRow(kQuestRowLayout);
    const SeniorQuest& q = kSeniorQuests[quest];
    const double progress = task.task[quest];
    row.label("lb_text")->setString(q.text);
    // Progress is capped for display only: 12 of a target of 10 reads "10/10", while the test for
    // done below uses the uncapped value.
    row.label("lb_progress")
        ->setString("Progress:" + numText(std::min(q.target, progress)) + "/" + numText(q.target) + " ");
    if (const SeniorClass* cls = seniorClass(task.senior))
        client_.uiCommon().loadExternalTexture(row.image("img_senior"), seniorImage(*cls));
    const bool done = progress >= q.target;
    row.label("lb_state")->setVisible(done);
    auto go = row.button("btn_go");
    // A finished quest loses its button altogether, so only an open one can lead to goQuest.
    if (done)
        go->removeFromParent(true);
    else
        onClick(go, [this, quest] { goQuest(quest); });
    return row.rootWidget();
}

// Closes this dialog before moving on, so that it does not stay over the page or dialog it leads
// to. The cases follow the order of `kSeniorQuests`; any index from 2 up goes to the tower.
void SeniorMission::goQuest(std::size_t quest) {
    close();
    switch (quest) {
        case 0:
            client_.gameUI().switchTo("mapUI");
            break;
        case 1:
            // The smelting dialog, opened without a gear list.
            client_.dialogManager().showDialog("EquipRonglian");
            break;
        default:
            SkyTower::open(client_);
            break;
    }
}

void SeniorMission::claim() {
    sendOk("getSeniorTask", json::array(), [this](const json& payload) {
        const SeniorClaimReply reply = SeniorClaimReply::from(payload);
        User& user = client_.user();
        // Must come before the medal is shown, since buildMedal takes the class from the user and
        // not from `task`.
        user.senior = reply.senior;
        auto& messages = client_.messageManager();
        const SeniorClass* cls = seniorClass(reply.senior);
        messages.show(fmt::sprintf("Advanced to %s", cls ? cls->name : ""));
        messages.show("Special Event is available.");
        client_.dialogManager().showDialog<SeniorMission>(kMedal);
        // Books the whole reply at once; the loop below only announces the items. An item without
        // a config row is still booked and is announced with an empty name.
        bookRewards(client_, Rewards{.items = reply.rewards});
        const auto& items = client_.configData().cfg_item;
        for (const ItemGain& gain : reply.rewards) {
            const ItemRow* item = findRow(items, gain.itemid);
            messages.show(fmt::sprintf("You got: %s*%s", item ? item->name : "", numText(gain.count)));
        }
        client_.equipUI().refreshUI();
        // The main page may not exist, hence the test; the other refreshes do not depend on it.
        if (MainUI* page = client_.gameUI().mainUI()) page->refreshUinfoDisplay();
    });
}

void SeniorMission::reselect() {
    const RichElements text{alertText("Re-selecting your Advance will reset your Advance Quest."),
                            RTE("Think twice before you act! \n", kAlertTextSize, UICommon::Red),
                            alertText("Are you sure to change your"),
                            RTE("Class Advance", kAlertTextSize, UICommon::Red), alertText("?")};
    // Nothing is sent until the player agrees, and the dialog closes only in the reply to the
    // reset, after which the class choice opens.
    client_.alertManager().yesno("Select", text, [this] {
        sendOk("resetSeniorTask", json::array(), [this](const json&) {
            close();
            client_.dialogManager().showDialog<Senior>();
        });
    });
}

// Takes the class from `task`, since the previewed class need not be the user's own. Every star is
// lit, and the rows number the class skills by position: the first skill stands beside star 1, the
// second beside star 2. The award button becomes "Close", which award recognises by `type`.
void SeniorMission::buildPreview() {
    title_->setString("Medal Effect");
    showClass(task.senior);
    showStars(kMaxStars);
    showSkillIcons();
    des_->setVisible(true);
    des_->setString("5 stars medal, double effect!");
    des1_->setVisible(false);
    des2_->setVisible(false);
    award_->setVisible(true);
    award_->setTitleText("Close");
    list_->setItemsMargin(kSkillSpacing);
    for (std::size_t i = 0; i < skills.size(); ++i)
        list_->pushBackCustomItem(skillRow(static_cast<int>(i + 1), skills[i]));
}

void SeniorMission::buildMedal() {
    const User& user = client_.user();
    title_->setString("Class Medal");
    showClass(user.senior);
    const MedalProgress progress = medalProgress(user.seniorexp, user.seniorstar);
    bar_->setPercent(static_cast<float>(progress.percent()));
    exp_->setString(fmt::sprintf("Exp: %d/%d", whole(progress.exp), whole(progress.step)));
    // A full medal trades the level-up button and the random notice for the mastery button and the
    // two fixed lines, so exactly one of the two buttons is visible.
    const bool full = user.seniorstar >= kMaxStars;
    award_->setVisible(!full);
    award_->setTitleText("Level Up");
    upgrade_->setVisible(full);
    des_->setVisible(!full);
    if (!full) des_->setString(kNotice[std::uniform_int_distribution<int>(0, 3)(random_)]);
    des1_->setVisible(full);
    des2_->setVisible(full);
    showStars(user.seniorstar);
    list_->setItemsMargin(kSkillSpacing);
    // A full medal lists the mastery ids, so its rows show the skills at their mastered grade;
    // before that, the learned skills are listed in the order they are held.
    const std::vector<long long>& learned = full ? masteryIds : user.userSeniorSkill;
    // One row per star. With 2 stars, rows 1 and 2 show learned skills, row 3 shows the unlock
    // line, and the later rows stay blank.
    for (int star = 1; star <= kMaxStars; ++star) {
        const auto at = static_cast<std::size_t>(star - 1);
        // The list can be shorter than the star count; sid 0 is then looked up in place of reading
        // past its end.
        if (star <= user.seniorstar)
            list_->pushBackCustomItem(skillRow(star, at < learned.size() ? learned[at] : 0));
        else if (star == user.seniorstar + 1)
            list_->pushBackCustomItem(unlockRow(star));
        else
            list_->pushBackCustomItem(loadRow(kSkillRowLayout).rootWidget());
    }
}

std::shared_ptr<engine::ui::Widget> SeniorMission::skillRow(int star, long long sid) {
    UiDelegate row = loadRow(kSkillRowLayout);
    const auto& cfg = client_.configData();
    // A sid without a config row gives a row with no runs added, so the later rows keep their
    // places.
    if (const SkillRow* skill = findRow(cfg.cfg_skill, sid)) {
        auto text = row.richText("rt_skill");
        for (const auto& run : skillRuns(cfg, star, *skill)) text->pushBackElement(run);
    }
    return row.rootWidget();
}

std::shared_ptr<engine::ui::Widget> SeniorMission::unlockRow(int star) {
    UiDelegate row = loadRow(kSkillRowLayout);
    row.richText("rt_skill")->pushBackElement(
        RTE(fmt::sprintf("%d Stars Medal unlocks a new skill and has medal effect.", star), 20, kRunText));
    return row.rootWidget();
}

// The button serves two faces: it closes the preview, and on the medal it opens the skill choice.
// That needs enough experience for the current step and at most 4 stars, so the choice cannot open
// for a sixth star.
void SeniorMission::award() {
    if (type == kPreview) {
        close();
        return;
    }
    const User& user = client_.user();
    const MedalProgress progress = medalProgress(user.seniorexp, user.seniorstar);
    if (progress.exp >= progress.step && user.seniorstar <= 4)
        client_.dialogManager().showDialog<SeniorSkillSelect>();
    else
        client_.messageManager().show("More Advanced Medal Exp required.");
}

// The icons are bound once for good, so an index may lie beyond the current class's skills; such a
// press, or one on a skill missing from the config, shows nothing.
void SeniorMission::showTips(std::size_t i) {
    if (i >= skills.size()) return;
    const auto& cfg = client_.configData();
    const SkillRow* skill = findRow(cfg.cfg_skill, skills[i]);
    if (!skill) return;
    ui.label("lb_tip_name")->setString(skill->sname);
    ui.label("lb_tip_des")->setString(skill->tips);
    ui.label("lb_tip_effect")->setString("Medal Effect: " + medalEffectText(cfg, skill->seniorvalue));
    client_.uiCommon().loadExternalTexture(ui.image("img_tip_icon"), fmt::format("res/skill/{}.png", skill->sid));
    tips_->setVisible(true);
}

void SeniorMission::hideTips() {
    // `tips_` is empty until onCreate has run, and onClose calls this too.
    if (tips_) tips_->setVisible(false);
}

}  // namespace game
