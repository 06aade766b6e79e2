/*
 * Runs the boss-climb screen from one stored server answer. The static open checks the level,
 * builds the screen, asks the server and switches here with the reply. onShow keeps that reply and
 * redraws everything from it, and challenge reads the same copy to decide whether a fight is free,
 * paid or refused for the day. onShow also fills skillAry, which showSkillTip later reads by slot
 * number, so the tips match the last show.
 */
#include "src/UI/AbyssUI.h"

#include <fmt/printf.h>

#include <cmath>

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Dialog/AbyssRank.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/HelpText.h"
#include "src/UI/MainUI.h"
#include "src/UI/MessageManager.h"
#include "src/UI/Refusal.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

const char* const kAbyssNotice[5] = {
    "Tip: the Boss of every floor is drawn at random.",
    "Tip: each player meets a Boss of their own on each floor.",
    "Tip: every lost try weakens the Boss for the next one.",
    "Tip: the climb has no last floor; go as high as you can.",
    "Tip: when the free tries are used, gems buy more.",
};

namespace {

// The refusal text in open spells this level out by itself, so the two have to change together.
constexpr long long kOpenLevel = 50;

// A path number only when the text or number is a whole number.
std::optional<long long> wholeNumber(const json& v) {
    if (v.is_number_integer()) return v.get<long long>();
    // A float such as 12.0 counts as 12, while 12.5 falls through to the string test and gives
    // nothing.
    if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>())
        return static_cast<long long>(v.get<double>());
    if (!v.is_string()) return std::nullopt;
    const std::string& s = v.get_ref<const std::string&>();
    // Any 18-digit number fits in a long long, so stoll below cannot go out of range. Signs and
    // spaces fail the digit test.
    if (s.empty() || s.size() > 18) return std::nullopt;
    for (char ch : s)
        if (ch < '0' || ch > '9') return std::nullopt;
    return std::stoll(s);
}

}  // namespace

void AbyssUI::onCreate() {
    lb_name_ = ui.label("lb_name");
    lb_fail_ = ui.label("lb_fail");
    lb_count_ = ui.label("lb_count");
    lb_floor_ = ui.label("lb_floor");
    lb_tip_ = ui.label("lb_tip");
    img_boss_ = ui.image("img_boss");
    pnl_award_ = ui.layout("pnl_award");
    pnl_skill_tips_ = ui.layout("pnl_skill_tips");
    lb_skill_name_ = ui.label("lb_skill_name");
    lb_skill_des_ = ui.label("lb_skill_des");
    img_skill_ = ui.image("img_skill");
    pnl_skill_tips_->setVisible(false);
    for (int i = 1; i <= kSkillSlots; ++i) {
        skillLabels_[i - 1] = ui.label(fmt::format("lb_skill_{}", i));
        auto image = skillImages_[i - 1] = ui.image(fmt::format("img_skill_{}", i));
        // The handlers copy i, the slot number counted from 1 as in the widget names, while the
        // arrays count from 0.
        onPress(
            image, [this, i] { showSkillTip(i, true); }, [this, i] { showSkillTip(i, false); });
    }
    onClick("btn_pva", [this] { challenge(); });
    onClick("btn_rank", [this] { client_.dialogManager().showDialog<AbyssRank>(); });
    onClick("btn_help", [this] { client_.dialogManager().showDialog<HelpDialog>(HelpText::AbyssHelp()); });
    random.seed(static_cast<std::mt19937::result_type>(std::floor(getSystemTime(client_))));
}

void AbyssUI::open(Client& client) {
    if (!levelGate(client, kOpenLevel, "Unlocks at Lv50")) return;
    client.gameUI().initUI<AbyssUI>();
    // While the marker is up, a tap takes it down and shows the tutorial without asking the
    // server. With no main page the check is skipped and the request goes out.
    if (MainUI* page = client.gameUI().mainUI(); page && page->checkGuideIcon("abyss")) {
        page->removeGuideIcon("abyss");
        client.user().showGuide("abyss");
        return;
    }
    client.sendCommand("getMyPvaInfo", [&client](const json& reply) {
        if (!game::refused(client, reply)) client.gameUI().switchTo<AbyssUI>(at(reply, 2));
    });
}

void AbyssUI::onShow(const json& info) {
    // Kept so that the plain onShow can draw again without a new request and challenge can judge
    // the same answer.
    abyssInfo = info;
    onShow();
}

void AbyssUI::onShow() {
    // Before the first answer there is nothing to draw, so the widgets are left as they are.
    if (!abyssInfo.is_object() || abyssInfo.empty()) return;
    const AbyssInfoRecord info = AbyssInfoRecord::from(abyssInfo);
    const ConfigData& data = client_.configData();
    UICommon& common = client_.uiCommon();

    // The shown boss level is the floor plus 50: floor 1 reads LV.51.
    lb_name_->setString(fmt::sprintf("LV.%d   %s", info.level + 50, info.bname));
    // The shown loss is 3% per failed try, so 4 failures read 12%.
    lb_fail_->setString(fmt::sprintf("Challenged: %d times，the attribs down by %d%%", info.failure, info.failure * 3));
    // An index that is not a whole number leaves the picture that was there before.
    if (auto pic = wholeNumber(info.picindex))
        common.loadExternalTexture(img_boss_, fmt::format("res/monster/{}.png", *pic));

    std::string pool;
    // An item missing from the table still adds its count, with an empty name before the star.
    for (const ItemGain& item : info.items) {
        const ItemRow* row = findRow(data.cfg_item, item.itemid);
        pool = fmt::sprintf("%s  %s*%s  ", pool, row ? row->name : "", numText(item.count));
    }
    // The text is built anew on each show; without this the blocks would pile up in the panel.
    pnl_award_->removeAllChildren();
    auto text = engine::ui::RichText::create();
    text->setAnchorPoint({0, 1});
    const engine::Size area = pnl_award_->getContentSize();
    // The anchor is the top left corner, so a 300 by 100 panel gets a 280 by 88 box placed at (10,
    // 94): 10 free on each side, 6 above and below.
    text->setContentSize({area.width - 20, area.height - 12});
    text->setPosition(10, area.height - 6);
    for (const auto& e : RichElements{
             RTE("Get one random reward:", 24, {255, 236, 200}), RTE(pool, 24, UICommon::GreenE),
             engine::ui::RichElementNewLine::create(),
             RTE(fmt::sprintf("Reward for the %d floor:", abyssMilestoneFloor(info.level)), 24, {255, 236, 200}),
             RTE(fmt::sprintf("Gem*%d", abyssMilestoneGems(info.level)), 24, UICommon::OrangeE)})
        text->pushBackElement(e);
    text->formatText();
    pnl_award_->addChild(text);

    // All slots are blanked first, so a boss with fewer skills does not show those of the one
    // before.
    skillAry.clear();
    for (int i = 0; i < kSkillSlots; ++i) {
        skillLabels_[i]->setString("");
        skillImages_[i]->setVisible(false);
    }
    if (!info.skill.empty()) {
        // Unknown ids and ids past the fifth are kept too, so slot n stays at index n - 1 for
        // showSkillTip.
        for (const std::string& id : splitText(info.skill, ',')) skillAry.push_back(whole(textNum(id)));
        for (int i = 0; i < kSkillSlots && i < static_cast<int>(skillAry.size()); ++i) {
            // A skill the tables do not know leaves its slot empty.
            const SkillRow* row = findRow(data.cfg_skill, skillAry[static_cast<std::size_t>(i)]);
            if (!row) continue;
            skillLabels_[i]->setString(row->sname);
            skillImages_[i]->setVisible(true);
            // The icon file is named by the first three digits of the id: 10234 loads
            // res/skill/102.png. A shorter id is used whole.
            if (auto icon = wholeNumber(json(std::to_string(row->sid).substr(0, 3))))
                common.loadExternalTexture(skillImages_[i], fmt::format("res/skill/{}.png", *icon));
        }
    }

    // The count can pass the free tries once paid ones are used, and the floor of zero keeps the
    // label from going negative.
    lb_count_->setString(fmt::sprintf("Challenge Left: %d/3", std::max(0LL, kAbyssFreeTries - info.num)));
    lb_floor_->setString(fmt::sprintf("Floor: the %d floor", info.level));
    // Both bounds are included, so 0 to 4 covers the five tips; a change in their number must
    // change this range.
    lb_tip_->setString(kAbyssNotice[std::uniform_int_distribution<int>(0, 4)(random)]);
}

void AbyssUI::showSkillTip(int slot, bool down) {
    // A release hides the panel before any lookup, so it works whatever the slot holds.
    if (!down) {
        pnl_skill_tips_->setVisible(false);
        return;
    }
    // Slots count from 1. A press on a slot without a skill, or with one the table lacks, shows
    // nothing.
    if (slot > static_cast<int>(skillAry.size())) return;
    const SkillRow* row = findRow(client_.configData().cfg_skill, skillAry[static_cast<std::size_t>(slot - 1)]);
    if (!row) return;
    lb_skill_name_->setString(row->sname);
    lb_skill_des_->setString(row->tips);
    if (auto icon = wholeNumber(json(std::to_string(row->sid).substr(0, 3))))
        client_.uiCommon().loadExternalTexture(img_skill_, fmt::format("res/skill/{}.png", *icon));
    pnl_skill_tips_->setVisible(true);
}

void AbyssUI::challenge() {
    if (!abyssInfo.is_object() || abyssInfo.empty()) return;  // no boss to fight yet
    const AbyssInfoRecord info = AbyssInfoRecord::from(abyssInfo);
    MessageManager& messages = client_.messageManager();
    // The daily floor limit comes before the count of tries, so neither a free try nor gems can
    // get past it.
    if (info.addlevel >= kAbyssFloorsPerDay) {
        messages.show("Challenge 3 floors at most per day.");
        messages.show("A good rest is essential for a gorgeous fight!");
        return;
    }
    // The name is copied into the function because the paid path runs it from the alert's button,
    // after challenge has returned and info is gone.
    auto queueFight = [this, name = info.bname] {
        client_.battleUI().addPkAbyss(name);
        client_.gameUI().switchTo("battleUI");
    };
    if (info.num < kAbyssFreeTries) {
        queueFight();
        return;
    }
    // Worked out once and captured, so the amount asked about, compared and announced is the same.
    const long long price = abyssTryCost(info.num);
    client_.alertManager().yesno(
        "Challenge", {alertText(fmt::sprintf("No more chance! Spend %d gems to buy one more challenge?", price))},
        [this, price, queueFight] {
            // The balance is read when the player confirms, not when the alert opens, so gems
            // gained or spent in between count.
            if (client_.user().ug < static_cast<double>(price)) {
                client_.messageManager().show("Require more gems!");
                return;
            }
            // The server charges the gems with the fight.
            client_.messageManager().show(fmt::sprintf("Gem - %d", price));
            queueFight();
        });
}

}  // namespace game
