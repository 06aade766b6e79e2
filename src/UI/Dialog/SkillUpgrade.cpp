/*
 * Runs three tabs around runes: drawing them for gems, fusing those placed in slots, and
 * exchanging pieces for chosen ones. The fuse tab is driven by upgradeState: 0 is empty, 1 holds
 * runes below grade 5, 2 holds grade 5 runes that turn into pieces, and 3 shows a result. A rune
 * placed in a slot leaves the client's bag at once, so each way out of a slot must either put it
 * back or count it as spent. Server replies may arrive after the player has changed tabs, which is
 * why several of them compare tab_ before they draw.
 */
#include "src/UI/Dialog/SkillUpgrade.h"

#include <fmt/printf.h>

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Model/Rune.h"
#include "src/Model/Skill.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/Dialog/ItemSelect.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/HelpText.h"
#include "src/UI/MessageManager.h"
#include "src/UI/SkillUI.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr const char* kTabOn = "res/ui/button/btn_105.png";
constexpr const char* kTabOff = "res/ui/button/btn_106.png";
constexpr const char* kGradeOn = "res/ui/button/btn_151.png";
constexpr const char* kGradeOff = "res/ui/button/btn_186.png";
constexpr const char* kEmptySlot = "res/ui/images/img_321.png";
constexpr const char* kPieceIcon = "res/skill/1001.png";
constexpr const char* kNamePlate = "res/ui/images/img_309.png";
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Size kDrawnIcon{100, 100};
// The most rows one grade's exchange list shows.
constexpr int kExchangeRows = 10;

// The chosen look of a tab or grade button is light, the others dark: the
// title follows, dark on the chosen one and white on the others.
constexpr engine::Color3B kChosenTitle{60, 40, 20};

void chooseLook(engine::ui::Button& button, bool chosen, const char* on, const char* off) {
    button.loadTextureNormal(chosen ? on : off);
    button.setTitleColor(chosen ? kChosenTitle : UICommon::White);
}

}  // namespace

void SkillUpgrade::onCreate() {
    for (int t = 1; t <= 3; ++t) tabs_[static_cast<std::size_t>(t - 1)] = ui.button(fmt::format("btn_big_{}", t));
    for (int i = 1; i <= kSlots; ++i) {
        const auto at = static_cast<std::size_t>(i - 1);
        slots_[at] = ui.image(fmt::format("img_{}", i));
        slotNames_[at] = ui.label(fmt::format("lb_slot_{}", i));
        gradeButtons_[at] = ui.button(fmt::format("btn_{}", i));
    }
    buyPanel_ = ui.layout("pnl_buy");
    offer_ = ui.layout("img_buy_0");
    result_ = ui.layout("img_buy_1");
    best_ = ui.layout("pnl_best");
    runeArea_ = ui.layout("pnl_rune");
    upgradePanel_ = ui.layout("pnl_upgrade");
    ronghe_ = ui.layout("pnl_ronghe");
    success_ = ui.layout("pnl_success");
    fail_ = ui.layout("pnl_fail");
    exchangePanel_ = ui.layout("pnl_exchange");
    rongheLabel_ = ui.label("lb_ronghe");
    // The exchange lists are built once for each created dialog. A new tree
    // comes with a new stay in the game, whose bag the server sent afresh:
    // runes left in the slots by the last stay are in it already.
    exchangeList.clear();
    exchangeInit.fill(false);
    fuWenList.fill(0);
    newFuWenList.clear();
    selectFuWenLv = 0;
    putFuwen = 0;
    upgradeState = 0;

    onClick("btn_big_1", [this] { selectTab(1); });
    onClick("btn_big_2", [this] { selectTab(2); });
    onClick("btn_big_3", [this] { selectTab(3); });
    // Runes in the slots are already out of the bag, so they go back before the dialog closes.
    auto closing = [this] {
        returnRunes();
        close();
    };
    onClick("btn_close", closing);
    onClick("btn_close2", closing);
    onClick("btn_help", [this] { client_.dialogManager().showDialog<HelpDialog>(HelpText::SkillUpgradeHelp()); });
    onClick("btn_one", [this] { buy(1); });
    onClick("btn_ten", [this] { buy(10); });
    onClick("btn_again", [this] { buy(againType); });
    onClick("btn_return", [this] { refreshBuy(); });
    onClick(best_, [this] { best_->setVisible(false); }, "0");
    onClickEach("btn_{}", 1, kSlots, [this](int grade) { putUpgrade(grade); });
    onClickEach("img_{}", 1, kSlots, [this](int slot) { equipFuwen(slot); });
    onClick("btn_ronghe", [this] { UpgradeSkill(); });
    onClick(success_, [this] { hideResult(); }, "0");
    onClick(fail_, [this] { hideResult(); }, "0");
    // Grades start at 2 here, as refreshExchange collects no skill of a lower grade.
    onClickEach("btn_exchange_{}", 2, 5, [this](int grade) { refreshExchange(grade); });
    // Looked up as they are filled; here so that building the dialog checks them.
    for (const char* label : {"lb_pic", "lb_one", "lbm_ug1", "lb_ten", "lbm_ug2", "lbm_ug_cost"}) ui.label(label);
    for (int g = 1; g <= kSlots; ++g) ui.image(fmt::format("img_show_{}", g));
    ui.button("btn_again");
    ui.image("img_chou");
    ui.image("img_best");
    ui.image("img_sun");
    ui.image("img_ronghe");
    ui.image("img_success");
    ui.image("img_fail");
    ui.label("lb_fail");
    ui.label("lb_success");
    ui.label("lb_best");
    for (int g = 2; g <= 5; ++g) ui.listView(fmt::format("list_exchange_{}", g));
}

// Builds one exchange row without adding it to a list.
void SkillUpgrade::onCheckRows() { exchangeRow(1012); }

void SkillUpgrade::onShow() {
    const long long job = client_.user().ujob;
    for (int g = 1; g <= kSlots; ++g)
        client_.uiCommon().loadExternalTexture(ui.image(fmt::format("img_show_{}", g)),
                                               runeIcon(job * 1000 + 10 + g));
    selectTab(1);
}

// tab_ is set before anything is asked of the server, because the replies compare it with their
// own tab. Going to tab 1 or 3 leaves runes in the slots; they return to the bag when tab 2 is
// chosen again or a close button is used.
void SkillUpgrade::selectTab(int tab) {
    tab_ = tab;
    for (int t = 1; t <= 3; ++t) chooseLook(*tabs_[static_cast<std::size_t>(t - 1)], t == tab, kTabOn, kTabOff);
    if (tab == 1) {
        refreshBuy();
    } else if (tab == 2) {
        // Returning the runes empties the slots but leaves upgradeState alone, so it is reset here
        // before the redraw.
        returnRunes();
        upgradeState = 0;
        refreshUpgrade();
    } else {
        refreshExchange(2);
    }
}

// --- draw

void SkillUpgrade::refreshBuy() {
    // The panels are switched inside the reply, so the previous tab stays visible until the server
    // answers.
    sendOk("getFuwenInfo", json::array(), [this](const json& payload) {
        const FuwenInfo info = FuwenInfo::from(payload);
        // The counters and the piece count are stored even if another tab is open: buy() takes its
        // prices from the counters, and the exchange tab shows the pieces.
        buyOne = info.buyOne;
        buyTen = info.buyTen;
        skillPiece = info.pieces;
        // Each tab's reply redraws only its own tab, should another be shown by now.
        if (tab_ != 1) return;
        buyPanel_->setVisible(true);
        offer_->setVisible(true);
        result_->setVisible(false);
        best_->setVisible(false);
        upgradePanel_->setVisible(false);
        exchangePanel_->setVisible(false);
        // A count of 0 means the next single draw is free; for the ten-draw it means the reduced
        // first price.
        ui.label("lb_one")->setString(buyOne > 0 ? "" : "It is free.");
        ui.label("lbm_ug1")->setString(buyOne > 0 ? std::to_string(kRuneCostOnce) : "0");
        ui.label("lb_ten")->setString(buyTen > 0 ? "" : "First Draw (40% off): 900 Gems");
        ui.label("lbm_ug2")->setString(std::to_string(buyTen > 0 ? kRuneCostTen : kRuneCostTenFirst));
    });
}

// A kind of 10 is the ten-draw and any other value a single one. The question states the price
// from the counters, and nothing is sent until the player agrees.
void SkillUpgrade::buy(int kind) {
    const bool ten = kind == 10;
    std::string ask;
    if (ten)
        ask = buyTen > 0 ? "It costs 1500 Gems. " : "First Purchase (40% off): 900 Gems";
    else
        ask = buyOne > 0 ? "It costs 180 Gems." : "It is free.";
    client_.alertManager().yesno("Draw", {alertText(ask)}, [this, ten] {
        sendOk(ten ? "buyFuwenTen" : "buyFuwenOnce", json::array(), [this, ten](const json& payload) {
            buyList = RuneEntries::from(payload).entries;
            offer_->setVisible(false);
            result_->setVisible(true);
            best_->setVisible(false);
            runeArea_->removeAllChildren();
            auto again = ui.button("btn_again");
            auto& game = client_.gameUI();
            if (ten) {
                client_.uiCommon().loadExternalTexture(ui.image("img_chou"), "res/ui/images/img_315.png");
                again->setTitleText("Buy More");
                // The button offers the next draw, which is no longer the first, so it shows the
                // full price even when this draw was cheaper.
                ui.label("lbm_ug_cost")->setString(std::to_string(kRuneCostTen));
                againType = 10;
                // The price is read before the counter goes up: with buyTen at 0 this draw costs
                // kRuneCostTenFirst, and the next one kRuneCostTen.
                game.addUserUg(-static_cast<double>(buyTen > 0 ? kRuneCostTen : kRuneCostTenFirst));
                ++buyTen;
            } else {
                client_.uiCommon().loadExternalTexture(ui.image("img_chou"), "res/ui/images/img_316.png");
                again->setTitleText("More");
                ui.label("lbm_ug_cost")->setString(std::to_string(kRuneCostOnce));
                againType = 1;
                // The free draw takes no gems but still raises the counter, so the one after it is
                // charged.
                if (buyOne > 0) game.addUserUg(-static_cast<double>(kRuneCostOnce));
                ++buyOne;
            }
            // Needs buyList and againType from this reply, as they decide which runes fall and in
            // which layout.
            animateDraw();
            auto& bag = client_.bagUI();
            for (const ItemGain& entry : buyList) bag.addItem(entry.itemid, entry.count);
            bag.setNeedRefresh();
        });
    });
}

// Places the runes of buyList inside runeArea_, in fractions of its size. A single draw drops its
// one rune in the middle; a ten-draw fills two rows of five and shows its first entry apart.
void SkillUpgrade::animateDraw() {
    const engine::Size area = runeArea_->getContentSize();
    const engine::Vec2 middle{area.width / 2, area.height / 2};
    if (againType == 1) {
        if (!buyList.empty()) dropRune(buyList.front(), middle, 0);
        return;
    }
    // Entries 2 to 6 land in the lower row, 7 to 11 in the upper one.
    for (std::size_t k = 1; k < buyList.size() && k <= 10; ++k) {
        // Entry k = 7 gives column 6 % 5 = 1 in the upper row, so it lands at 0.3 of the width and
        // 0.72 of the height, starting 0.7 seconds in.
        const std::size_t column = (k - 1) % 5;
        const bool upper = k > 5;
        const engine::Vec2 to{area.width * (0.1f + 0.2f * static_cast<float>(column)),
                              area.height * (upper ? 0.72f : 0.28f)};
        dropRune(buyList[k], to, 0.1 * static_cast<double>(k));
    }
    if (buyList.empty()) return;
    // The first entry is the best rune, shown apart.
    const long long bestId = buyList.front().itemid;
    client_.uiCommon().loadExternalTexture(ui.image("img_best"), runeIcon(bestId));
    const ItemRow* item = findRow(client_.configData().cfg_item, bestId);
    ui.label("lb_best")->setString(item ? item->name : "");
    auto sun = ui.image("img_sun");
    // The same image is used for every draw, so the old spin is stopped before a new one starts;
    // otherwise the rotations would add up.
    sun->stopAllActions();
    sun->runAction(engine::repeatForever(engine::rotateBy(0.5f, 360)));
    // The best rune appears two seconds after the draw starts and hides two seconds later; a tap
    // on it hides it sooner.
    bestShow_ = after(2, [this] {
        best_->setVisible(true);
        bestHide_ = after(2, [this] { best_->setVisible(false); });
    });
}

// Starts a hidden rune 200 units above its target, then waits, shows it, and lets it spin and
// fall. The name plate and the glow are added only on landing, so they do not turn with it.
void SkillUpgrade::dropRune(const ItemGain& entry, engine::Vec2 to, double delay) {
    // The plate, the name and the glow hang from the rune, so they share its
    // half size: ten names fit their two rows.
    auto rune = engine::ui::ImageView::create();
    client_.uiCommon().loadExternalTexture(rune, runeIcon(entry.itemid));
    rune->setContentSize(kDrawnIcon);
    rune->setScale(0.5f);
    rune->setPosition(to.x, to.y + 200);
    rune->setVisible(false);
    runeArea_->addChild(rune);
    const ItemRow* item = findRow(client_.configData().cfg_item, entry.itemid);
    const std::string name = item ? item->name : "";
    const int grade = runeGrade(entry.itemid);
    // The callback is part of an action run on this same rune, so it holds a plain pointer; a
    // shared one would let the rune's own action keep it alive.
    engine::ui::ImageView* target = rune.get();
    auto land = [this, target, name, grade] {
        // These positions are in the rune's own space, which is drawn at half scale: the 190 by 80
        // plate appears as 95 by 40.
        const engine::Vec2 under{kDrawnIcon.width / 2, -45};
        constexpr engine::Size kPlate{190, 80};
        auto plate = engine::ui::ImageView::create(kNamePlate);
        plate->setContentSize(kPlate);
        plate->setPosition(under.x, under.y);
        target->addChild(plate, 1);
        auto label = engine::ui::Text::create(name, "", 32);
        label->setTextAreaSize(kPlate);
        label->setTextHorizontalAlignment(engine::ui::TextHAlignment::Center);
        label->setTextVerticalAlignment(engine::ui::TextVAlignment::Center);
        label->setTextColor(UICommon::White);
        label->setPosition(kPlate.width / 2, kPlate.height / 2);
        plate->addChild(label);
        if (grade >= kRuneGlowGrade) {
            auto glow = client_.uiCommon().createAnimation("res/effects/main-equip.plist",
                                                           "res/effects/main-equip.png", "_%03d.png", 25, 12,
                                                           engine::Vec2{0.5f, 0.5f}, 0.9f, 0);
            glow->setPosition(kDrawnIcon.width / 2, kDrawnIcon.height / 2);
            target->addChild(glow, 1);
        }
    };
    // The fall takes 0.3 seconds but the spin 0.5, and the landing step waits for the longer one.
    // With a delay of 0.2 the name appears after 0.2 + 0.1 + 0.5 = 0.8 seconds.
    rune->runAction(engine::sequence({engine::delayTime(static_cast<float>(delay)), engine::show(),
                                      engine::delayTime(0.1f),
                                      engine::spawn({engine::rotateBy(0.5f, 360), engine::moveTo(0.3f, to)}),
                                      engine::callFunc(land)}));
}

// --- fusion

void SkillUpgrade::returnRunes() {
    auto& bag = client_.bagUI();
    bool any = false;
    for (long long& rune : fuWenList) {
        if (rune == 0) continue;
        bag.addItem(rune, 1);
        rune = 0;
        any = true;
    }
    if (any) bag.setNeedRefresh();
    selectFuWenLv = 0;
}

// Derives the grade and the state from what the slots hold. The last filled slot decides: a grade
// 3 rune gives state 1, a grade 5 rune state 2, and empty slots give 0 for both.
void SkillUpgrade::stateFromSlots() {
    selectFuWenLv = 0;
    for (long long rune : fuWenList)
        if (rune != 0) selectFuWenLv = runeGrade(rune);
    upgradeState = selectFuWenLv == 0 ? 0 : (selectFuWenLv == 5 ? 2 : 1);
}

// Redraws the fuse tab from upgradeState: everything is first set back to the empty look, then the
// state adds its part. It also rebuilds newFuWenList, the list that is later sent for fusing, so a
// change to the slots must be followed by this call.
void SkillUpgrade::refreshUpgrade() {
    upgradePanel_->setVisible(true);
    buyPanel_->setVisible(false);
    exchangePanel_->setVisible(false);
    ronghe_->setVisible(false);
    success_->setVisible(false);
    fail_->setVisible(false);
    rongheLabel_->setVisible(true);
    auto& common = client_.uiCommon();
    for (std::size_t i = 0; i < kSlots; ++i) {
        common.loadExternalTexture(slots_[i], kEmptySlot);
        slotNames_[i]->setString("");
        chooseLook(*gradeButtons_[i], false, kGradeOn, kGradeOff);
    }
    newFuWenList.clear();
    ronghe_->setVisible(true);
    if (upgradeState == 0 || upgradeState == 3) {
        rongheLabel_->setString("Success: 0%");
        rongheLabel_->setTextColor(kRed);
        if (upgradeState == 0) return;
        // A result: the fused rune, or the pieces of a failure.
        if (rongheSuccess > 1) {
            common.loadExternalTexture(ui.image("img_fail"), kPieceIcon);
            const double count = rongheResult.empty() ? 0 : rongheResult.front().count;
            ui.label("lb_fail")->setString(fmt::sprintf("You got: Rune Piece*%d", whole(count)));
            fail_->setVisible(true);
        } else {
            const long long rune = rongheResult.empty() ? 0 : rongheResult.front().itemid;
            common.loadExternalTexture(ui.image("img_ronghe"), runeIcon(rune));
            const ItemRow* item = findRow(client_.configData().cfg_item, rune);
            auto name = ui.label("lb_success");
            name->setString(item ? item->name : "");
            name->setTextColor(SkillUI::gradeColour(client_, runeGrade(rune)));
            auto sun = ui.image("img_success");
            sun->setVisible(runeGrade(rune) >= kRuneSunGrade);
            sun->stopAllActions();
            sun->runAction(engine::repeatForever(engine::rotateBy(0.5f, 360)));
            success_->setVisible(true);
        }
        // The result goes away by itself after two seconds unless a tap closes it first.
        resultHide_ = after(2, [this] { hideResult(); });
        return;
    }
    // putFuwen is 0 once the slots were changed by hand, and then no grade button is lit.
    if (putFuwen > 0) chooseLook(*gradeButtons_[static_cast<std::size_t>(putFuwen - 1)], true, kGradeOn, kGradeOff);
    const auto& skills = client_.configData().cfg_skill;
    for (std::size_t i = 0; i < kSlots; ++i) {
        const long long rune = fuWenList[i];
        if (rune == 0) continue;
        newFuWenList.push_back(rune);
        common.loadExternalTexture(slots_[i], runeIcon(rune));
        // A rune's id is also looked up in the skill table, which supplies the short name for the
        // slot.
        const SkillRow* skill = findRow(skills, rune);
        slotNames_[i]->setString(skill ? skill->sname : "");
    }
    const std::size_t n = newFuWenList.size();
    // A state of 1 or 2 with empty slots falls back to 0. The repeated call ends at the empty
    // state, so it goes no deeper.
    if (n == 0) {
        upgradeState = 0;
        refreshUpgrade();
        return;
    }
    if (upgradeState == 1) {
        // One or two runes show red, three or four blue, and five or more green.
        const engine::Color3B colour = n <= 2 ? kRed : (n <= 4 ? UICommon::BlueE : kGreen);
        rongheLabel_->setString(fmt::sprintf("Success: %d%%", fusionRate(n)));
        rongheLabel_->setTextColor(colour);
    } else {
        // Grade 5 runes show no success rate: the label gives the pieces they yield, so three
        // runes show 3 * kRunePiecesPerRed.
        rongheLabel_->setString(
            fmt::sprintf("Pieces Generated: %d", kRunePiecesPerRed * static_cast<long long>(n)));
        rongheLabel_->setTextColor(kRed);
    }
}

void SkillUpgrade::hideResult() {
    resultHide_ = Timer();
    // Both the tap and the timer end here, so the later of the two finds another state and changes
    // nothing. The same holds when new runes were placed while the result was up.
    if (upgradeState != 3) return;
    upgradeState = 0;
    refreshUpgrade();
}

// Fills the slots with runes of one grade named by the server. An empty answer returns before the
// slots are touched, so what lay there stays.
void SkillUpgrade::putUpgrade(int grade) {
    sendOk("getFuwenByLevel", json::array({grade}), [this, grade](const json& payload) {
        // Asked for the fuse tab: once it was left or the dialog closed, the
        // runes stay in the bag.
        if (tab_ != 2 || !isShown()) return;
        const std::vector<long long> runes = RunesOfGrade::from(payload).runes;
        if (runes.empty()) {
            client_.messageManager().show("You don't have such Rune.");
            return;
        }
        // The old runes go back before the new ones are taken. This call also sets selectFuWenLv
        // to 0, so it must come before the new grade is stored.
        returnRunes();
        fuWenList.fill(0);
        // Runes beyond the slot count are ignored and stay in the bag.
        for (std::size_t i = 0; i < runes.size() && i < kSlots; ++i) fuWenList[i] = runes[i];
        putFuwen = grade;
        selectFuWenLv = grade;
        upgradeState = grade == 5 ? 2 : 1;
        auto& bag = client_.bagUI();
        for (long long rune : fuWenList)
            if (rune != 0) bag.reduceItem(rune, 1);
        bag.setNeedRefresh();
        refreshUpgrade();
    });
}

// A tap on a filled slot takes its rune out, and a tap on an empty one opens the item choice.
// While a result is shown, taps do nothing.
void SkillUpgrade::equipFuwen(int slot) {
    if (slot < 1 || slot > kSlots || upgradeState == 3) return;
    long long& rune = fuWenList[static_cast<std::size_t>(slot - 1)];
    if (rune == 0) {
        const int grade = selectFuWenLv;
        // With no rune placed yet, grade is 0 and runes of any grade pass; after that only the
        // same grade does. Ids below 1000 are left out in both cases.
        auto filter = [grade](long long itemid) { return itemid >= 1000 && (grade == 0 || runeGrade(itemid) == grade); };
        client_.dialogManager().showSubDialog<ItemSelect>(
            ui.nativeUI, ItemPicker::Filter(filter),
            ItemPicker::Callback([this, slot](long long itemid) { pickFuwen(slot, itemid); }));
        return;
    }
    auto& bag = client_.bagUI();
    // rune refers to the slot itself, so the bag must get the id before the slot is zeroed.
    bag.addItem(rune, 1);
    bag.setNeedRefresh();
    rune = 0;
    stateFromSlots();
    // The slots no longer match a whole grade chosen by button, so its light goes out.
    putFuwen = 0;
    refreshUpgrade();
}

void SkillUpgrade::pickFuwen(int slot, long long itemid) {
    // The choice comes back later than the tap, so the tree and the slot are checked again: a slot
    // filled meanwhile keeps its rune, and the bag is not touched.
    if (slot < 1 || slot > kSlots || !hasTree()) return;
    long long& rune = fuWenList[static_cast<std::size_t>(slot - 1)];
    if (rune != 0) return;
    auto& bag = client_.bagUI();
    bag.reduceItem(itemid, 1);
    bag.setNeedRefresh();
    rune = itemid;
    stateFromSlots();
    putFuwen = 0;
    refreshUpgrade();
}

// Looks only at runes of the player's own class. Skills are compared by their base, so having
// learnt a skill at another grade counts as learnt.
bool SkillUpgrade::hasUnlearnt() const {
    const User& user = client_.user();
    for (long long rune : newFuWenList) {
        if (runeClass(rune) != user.ujob) continue;
        const long long base = skillBase(rune);
        const bool learnt = std::any_of(user.allSkill.begin(), user.allSkill.end(),
                                        [base](long long sid) { return skillBase(sid) == base; });
        if (!learnt) return true;
    }
    return false;
}

void SkillUpgrade::UpgradeSkill() {
    // This list is filled by the last redraw of the fuse tab, and it is empty in states 0 and 3,
    // so a fusion cannot be started from a shown result.
    if (newFuWenList.empty()) {
        client_.messageManager().show("Please input Runes before fusing.");
        return;
    }
    if (!hasUnlearnt()) {
        fuse();
        return;
    }
    client_.alertManager().yesno(
        "Fuse", {alertText("Skills from some of the Runes to be fused haven't been learnt, sure to continue?")},
        [this] { fuse(); });
}

void SkillUpgrade::fuse() {
    // The reply may come after the slots have changed, so the ids that were sent travel with it to
    // settle the bag.
    std::vector<long long> sent = newFuWenList;
    send("upgradeFuwen1", json::array({joinSkillIds(sent)}), [this, sent](const json& payload) {
        // Any result but 0 is an outcome (1 fused, above 1 not), so only 0 is refused.
        if (jint(at(payload, 1)) == 0) {
            refused(payload);
            return;
        }
        applyFusion(sent, payload);
    });
}

// Settles the bag against the runes sent, whatever the slots hold by now. If A, A, B were sent and
// the slots hold A and C, the A in the slot cancels one A, C returns to the bag, and the remaining
// A and B are taken out of it.
void SkillUpgrade::applyFusion(const std::vector<long long>& sent, const json& payload) {
    const FusionReply reply = FusionReply::from(payload);
    // The result must be stored before the redraw below, which reads state 3 together with these
    // fields.
    upgradeState = 3;
    rongheSuccess = reply.result;
    rongheResult = reply.rewards;
    skillPiece = reply.pieces;
    auto& bag = client_.bagUI();
    for (const ItemGain& entry : reply.rewards) bag.addItem(entry.itemid, entry.count);
    // The runes sent are spent: those still in the slots are already out of
    // the bag; those a tab or close put back meanwhile are taken out again;
    // any other rune in the slots goes back.
    std::vector<long long> unspent = sent;
    for (long long& rune : fuWenList) {
        if (rune == 0) continue;
        // One match is removed at a time, so two equal runes count as two.
        auto it = std::find(unspent.begin(), unspent.end(), rune);
        if (it != unspent.end())
            unspent.erase(it);
        else
            bag.addItem(rune, 1);
        rune = 0;
    }
    for (long long rune : unspent) bag.reduceItem(rune, 1);
    bag.setNeedRefresh();
    selectFuWenLv = 0;
    putFuwen = 0;
    if (tab_ == 2)
        refreshUpgrade();
    else
        upgradeState = 0;
}

// --- exchange

void SkillUpgrade::refreshExchange(int grade) {
    exchangePanel_->setVisible(true);
    buyPanel_->setVisible(false);
    upgradePanel_->setVisible(false);
    ui.label("lb_pic")->setString(fmt::sprintf("Rune Piece: %d", whole(skillPiece)));
    // An empty map means the groups are not built yet. They hold skills of the player's class from
    // grade 2 up, with ids from 1000, keyed by grade.
    if (exchangeList.empty()) {
        const long long job = client_.user().ujob;
        for (const auto& [sid, row] : client_.configData().cfg_skill)
            if (row.sjob == job && sid >= 1000 && skillGrade(sid) >= 2) exchangeList[skillGrade(sid)].push_back(sid);
    }
    const auto& skills = client_.configData().cfg_skill;
    const auto at = static_cast<std::size_t>(grade);
    if (at < exchangeInit.size() && !exchangeInit[at]) {
        exchangeInit[at] = true;
        // Works on a copy, so sorting and cutting leave the collected group whole.
        std::vector<long long> offered = exchangeList[grade];
        // Sorted by required level before the cut, so the rows kept are those with the lowest
        // levels; equal levels keep the order they were collected in.
        std::stable_sort(offered.begin(), offered.end(),
                         [&](long long a, long long b) { return skills.at(a).slv < skills.at(b).slv; });
        if (offered.size() > kExchangeRows) offered.resize(kExchangeRows);
        auto list = ui.listView(fmt::format("list_exchange_{}", grade));
        list->removeAllItems();
        for (long long sid : offered) list->pushBackCustomItem(exchangeRow(sid));
    }
    for (int g = 2; g <= 5; ++g) {
        chooseLook(*ui.button(fmt::format("btn_exchange_{}", g)), g == grade, kGradeOn, kGradeOff);
        ui.listView(fmt::format("list_exchange_{}", g))->setVisible(g == grade);
    }
}

// The skill id serves as the item id too, which gives the row its name and description. The button
// keeps the id and grade for the exchange.
std::shared_ptr<engine::ui::Widget> SkillUpgrade::exchangeRow(long long sid) {
    UiDelegate row = loadRow(kExchangeRowLayout);
    client_.uiCommon().loadExternalTexture(row.image("img_skill"), runeIcon(sid));
    const ItemRow* item = findRow(client_.configData().cfg_item, sid);
    row.label("lb_skill")->setString(item ? item->name : "");
    row.label("lb_dsc")->setString(item ? item->desc : "");
    const int grade = runeGrade(sid);
    row.label("lb_cost")->setString(fmt::sprintf("Costs %s pieces.", std::to_string(exchangeCost(grade))));
    onClick(row.button("btn_convert"), [this, sid, grade] { exchange(sid, grade); });
    return row.rootWidget();
}

void SkillUpgrade::exchange(long long sid, int grade) {
    sendOk("exchangeFuwen", json::array({sid}), [this, grade](const json& payload) {
        const RuneEntries reply = RuneEntries::from(payload);
        // The balance comes from the reply and is not worked out from the cost.
        skillPiece = reply.pieces;
        auto& bag = client_.bagUI();
        const auto& items = client_.configData().cfg_item;
        for (const ItemGain& entry : reply.entries) {
            // The reply lists the spent pieces among the entries, so that entry is subtracted from
            // the bag while the others are gains.
            if (entry.itemid == kRunePiece) {
                bag.reduceItem(kRunePiece, entry.count);
                continue;
            }
            bag.addItem(entry.itemid, entry.count);
            const ItemRow* item = findRow(items, entry.itemid);
            client_.messageManager().show(fmt::sprintf("You got: %s", item ? item->name : ""));
        }
        bag.setNeedRefresh();
        // The rows are already built, so this mainly rewrites the piece count.
        if (tab_ == 3) refreshExchange(grade);
    });
}

}  // namespace game
