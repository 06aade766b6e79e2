/*
 * Turns taps on the bottom bar into screen switches and keeps its badges and tutorial markers in
 * step with them. onCreate ties guide ids to buttons, installs the click handlers and then gives
 * the badges their starting state. Handlers that start a tutorial take the marker off first.
 * Callers drive the badges with counts, while setGuideIcon picks the marker and the type handed to
 * the skill screen.
 */
#include "src/UI/MainBtn.h"

#include <fmt/format.h>

#include "engine/ui/ImageView.h"
#include "src/Log.h"
#include "src/UI/BagUI.h"
#include "src/UI/GameUI.h"
#include "src/UI/PartnerUI.h"
#include "src/UI/Refusal.h"
#include "src/UI/SkillUI.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr long long kSkillLevel = 5;
// Below it a tap on the equipment button leaves its marker in place.
constexpr long long kEquipGuideLevel = 20;

// The ids whose marker the bar keeps as its pending type.
bool keepsType(std::string_view id) {
    // A plain "skill" is not among these, so its marker clears the pending type and the skill
    // screen opens without an argument.
    return id == "skillupgrade" || id == "skillupgradeBag" || id == "powerEle" || id == "enchant" || id == "senior" ||
           id == "melt";
}

}  // namespace

void MainBtn::onCreate() {
    GameUI& game = client_.gameUI();
    auto skill = ui.widget("btn_skill");
    auto equip = ui.widget("btn_equip");
    guideMarkers.bind({{"partner", ui.widget("btn_hire")},
                       {"battle", ui.widget("btn_battle")},
                       {"skill", skill},
                       {"skillupgrade", skill},
                       {"skillupgradeBag", ui.widget("btn_bag")},
                       {"powerEle", equip},
                       {"enchant", equip},
                       {"senior", equip},
                       {"melt", equip}},
                      ui.widget("btn_main"));
    onClick("btn_main", [this, &game] {
        game.switchTo("mainUI");
        removeGuideIcon("main");
    });
    onClick("btn_equip", [this, &game] {
        setBadge(img_new_equip_, false);
        game.switchTo("equipUI");
        if (client_.user().ulv >= kEquipGuideLevel && checkGuideIcon("powerEle")) {
            removeGuideIcon("powerEle");
            showGuide("powerEle");
        }
    });
    onClick("btn_bag", [this, &game] {
        game.switchTo("bagUI");
        // All unworn gear again; the tab last chosen stays.
        client_.bagUI().doOpenNormal();
        newEquipNum = 0;
    });
    onClick("btn_skill", [this, &game] {
        // A refused tap ends here, so the skill marker stays for a later try.
        if (!levelGate(kSkillLevel)) return;
        // The type is not cleared by the tap; it is passed again until setGuideIcon replaces it.
        if (type.empty())
            game.switchTo<SkillUI>();
        else
            game.switchTo<SkillUI>(type);
        if (checkGuideIcon("skill")) {
            removeGuideIcon("skill");
            showGuide("skill");
        }
    });
    onClick("btn_hire", [this] {
        // When the heroes screen does not open, both the badge and the marker stay.
        if (!PartnerUI::open(client_)) return;
        setBadge(img_new_hire_, false);
        if (checkGuideIcon("partner")) {
            removeGuideIcon("partner");
            showGuide("partner");
        }
    });
    onClick("btn_battle", [this, &game] {
        game.switchTo("battleUI");
        if (checkGuideIcon("battle")) {
            removeGuideIcon("battle");
            showGuide("battle");
        }
    });

    img_max_bag_ = ui.image("img_max_bag");
    img_new_equip_ = ui.image("img_new_equip");
    img_new_hire_ = ui.image("img_new_hire");
    // The effect is a child centred on its badge, so setBadge has to toggle the badge alone.
    for (const auto& badge : {img_max_bag_, img_new_equip_, img_new_hire_}) {
        auto effect = client_.uiCommon().createNewAnimation();
        engine::Size size = badge->getContentSize();
        effect->setPosition(size.width / 2, size.height / 2);
        badge->addChild(effect);
    }
    checkMaxBag();
    setNewEquip(0);
    setNewParenter(0);
}

bool MainBtn::levelGate(long long level) {
    // The game:: qualifier is needed: the member of the same name hides the free function.
    return game::levelGate(client_, level, fmt::format("Unlocks at Lv.{}", level));
}

void MainBtn::showGuide(const std::string& id) {
    // The marker is gone already.
    client_.user().showGuide(id);
}

void MainBtn::setBadge(const std::shared_ptr<engine::ui::ImageView>& badge, bool show) {
    // The count setters do not test hasTree; before onCreate fills the pointers, this null test
    // makes them do nothing.
    if (badge) badge->setVisible(show);
}

void MainBtn::checkMaxBag() {
    if (!hasTree()) return;
    // Reaching the capacity already counts as full: with room for 50, 49 pieces hide the badge and
    // 50 show it.
    const bool full = client_.bagUI().bagNum >= client_.user().bag;
    setBadge(img_max_bag_, full);
    // A full bag raises the smelting tutorial.
    if (full) client_.user().setGuide("delequipnew");
}

void MainBtn::setNewEquip(long long count) { setBadge(img_new_equip_, count > 0); }

void MainBtn::setNewPartnerEquip(long long count) { setBadge(img_new_hire_, count > 0); }

void MainBtn::setNewParenter(long long count) { setNewPartnerEquip(count); }

void MainBtn::setGuideIcon(std::string_view id) {
    // Set on every call, so a "partner" marker after "skillupgrade" empties the type again.
    type = keepsType(id) ? std::string(id) : std::string();
    guideMarkers.set(id);
}

}  // namespace game
