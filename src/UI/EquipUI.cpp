/*
 * Shows the worn gear with the character's totals, elements, title and class panel, and handles
 * changes of gear. Server replies are written into the shared User record first; refreshUI then
 * recomputes the totals from it and redraws everything. A tap on a slot leads to the detail dialog
 * or the picker, the picker's choice goes to doEquip, and the reply comes back through onSetEquip
 * to refreshUI. Slot markers live in newEquipTips, so they outlast a redraw.
 */
#include "src/UI/EquipUI.h"

#include <fmt/format.h>

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/Model/Bonus.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/BagSelect.h"
#include "src/UI/Dialog/EquipDetail.h"
#include "src/UI/Dialog/PlayerDetail.h"
#include "src/UI/Dialog/PowerEle.h"
#include "src/UI/Dialog/Senior.h"
#include "src/UI/Dialog/SeniorMission.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/GuideMarker.h"
#include "src/UI/MainBtn.h"
#include "src/UI/MessageManager.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

// The props the screen shows, each in the label "lbl_" + its id; 10 and 11
// are the damage range.
constexpr int kShownProps[] = {1, 2, 3, 4, 5, 6, 7, 8, 12, 26, 27, 31};
constexpr long long kElementLevel = 20;
constexpr long long kSeniorLevel = 80;
// Above it (not at it) the main hand shows the enchanting hint.
constexpr long long kEnchantHintLevel = 30;
// Serves both as the key in the user's guide map and as the id of the marker bound to the class
// panel.
constexpr const char* kSeniorGuide = "senior";
// Lets drawClassPanel find and remove the glow of the previous draw.
constexpr int kGlowTag = 8811;

struct ElementLine {
    const char* format;
    engine::Color3B colour;
};
// Ordered by element id less one: index 0 goes with the label lbl_ele_1 and the level stored under
// 1.
constexpr ElementLine kElements[4] = {{"Fire Lv.{}", {255, 0, 0}},
                                      {"Earth Lv.{}", {255, 215, 0}},
                                      {"Wind Lv.{}", {255, 0, 255}},
                                      {"Water Lv.{}", {0, 191, 255}}};

struct ClassLook {
    const char* image;
    const char* icon;
    const char* name;
};
// By advanced class 4..9.
constexpr ClassLook kClasses[6] = {
    {"res/ui/images/img_367.png", "res/ui/images/img_380.png", "Berserker"},
    {"res/ui/images/img_368.png", "res/ui/images/img_381.png", "Paladin"},
    {"res/ui/images/img_369.png", "res/ui/images/img_382.png", "Beast Master"},
    {"res/ui/images/img_370.png", "res/ui/images/img_383.png", "Ranger"},
    {"res/ui/images/img_372.png", "res/ui/images/img_384.png", "Arcanist"},
    {"res/ui/images/img_373.png", "res/ui/images/img_385.png", "Conjurer"},
};
// By job 1..3, without an advanced class.
constexpr ClassLook kJobs[3] = {
    {"res/ui/images/img_389.png", "res/ui/images/img_08.png", "Warrior"},
    {"res/ui/images/img_389.png", "res/ui/images/img_07.png", "Hunter"},
    {"res/ui/images/img_389.png", "res/ui/images/img_09.png", "Mage"},
};

// An advanced class wins over the job: senior 5 gives kClasses[1], the Paladin, whatever the job
// is. With senior 0, job 2 gives kJobs[1], the Hunter. Any other pair gives null, and the caller
// must check for it.
const ClassLook* classLook(long long senior, long long job) {
    if (senior >= 4 && senior <= 9) return &kClasses[senior - 4];
    if (senior == 0 && job >= 1 && job <= 3) return &kJobs[job - 1];
    return nullptr;
}

// A guide the record lacks reads as 0, the same as one stored as 0.
long long guideValue(const User& user, const char* id) {
    auto it = user.guide.find(id);
    return it == user.guide.end() ? 0 : it->second;
}

}  // namespace

EquipUI::EquipUI(Client& client) : Screen(client, kName, kLayout) {}

void EquipUI::onCreate() {
    for (const auto& [slot, name] : client_.configData().cfg_equip_etype) {
        auto tile = ui.image(fmt::format("equip_{}", slot));
        UICommon::addTileIcon(tile);
        slots_[slot] = tile;
        // The slot is copied into the closure under its own name, because the loop's binding is
        // gone by the time of a tap.
        onClick(tile, [this, slot = static_cast<long long>(slot)] { tapSlot(slot); });
    }
    // The keys of totals_ are the property ids, and drawTotals walks this map, so a property added
    // to kShownProps needs a matching label in the layout.
    for (int prop : kShownProps) totals_[prop] = ui.label(fmt::format("lbl_{}", prop));
    lbl_dmg_ = ui.label("lbl_dmg");
    lbl_power_ = ui.label("lbl_power");
    lbl_title_ = ui.label("lbl_title");
    lbl_chenghao_ = ui.label("lbl_chenghao");
    img_chenghao_ = ui.image("img_chenghao");
    img_job_ = ui.image("img_job");
    lbl_ele_ = ui.label("lbl_ele");
    for (int e = 0; e < 4; ++e) elements_[e] = ui.label(fmt::format("lbl_ele_{}", e + 1));
    pnl_senior_ = ui.layout("pnl_senior");
    img_senior_ = ui.image("img_senior");
    icon_job_ = ui.image("icon_job");
    lbl_job_ = ui.label("lbl_job");
    for (int s = 0; s < 5; ++s) stars_[s] = ui.image(fmt::format("img_star{}", s + 1));

    // The job's main attribute stands out.
    if (auto main = totals_.find(static_cast<int>(client_.user().ujob)); main != totals_.end() && main->first <= 3)
        main->second->setTextColor(UICommon::Green);

    // The marker calls below find their widget through this binding, so it has to be made before
    // the first draw.
    guideMarkers.bind({{kSeniorGuide, pnl_senior_}});
    onClick(pnl_senior_, [this] { tapClassPanel(); });
    onClick("btn_more_detail", [this] { client_.dialogManager().showDialog<PlayerDetail>(); });
    onClick("btn_ele", [this] { client_.dialogManager().showDialog<PowerEle>(); });
}

const std::map<int, int>& EquipUI::basearr() { return statBoosters(); }

// --- loading

void EquipUI::getEquip(std::function<void()> next) {
    // The caller's continuation runs after onEquip, so it sees the new record and the redrawn
    // screen.
    client_.sendCommand("getEquip", [this, next = std::move(next)](const json& payload) {
        onEquip(payload);
        if (next) next();
    });
}

void EquipUI::onEquip(const json& payload) {
    // The game result is not examined.
    EquipInfoRecord info = EquipInfoRecord::from(at(payload, 2));
    auto& user = client_.user();
    user.onEquipProps(info.ep);
    // Each list becomes exactly the ids the server sent: a place emptied
    // since the last load must not keep its old skill.
    user.userSkill = info.skill;
    user.userPvpSkill = info.pvpskill;
    user.userCvcSkill = info.cvcskill;
    user.userBossSkill = info.bossskill;
    user.userSeniorSkill = info.seniorskill;
    // Levels are merged, unlike the skill lists above: an element the reply leaves out keeps the
    // level it had. Research below works the same way and may be missing altogether.
    for (const auto& [element, level] : info.element) user.elementLevel[element] = level;
    if (info.research)
        for (const auto& [id, level] : *info.research) user.userManorSkill[id] = level;
    user.partnerid = info.partnerid;
    user.partnerBuild = info.partnerbuild;
    refreshUI();
}

// --- totals

double EquipUI::total(int prop) const {
    const auto& u = client_.user();
    // The first list holds all six tables, the second the same ones without the base table
    // userProps. They are pointers to the user's live maps, so a total reflects whatever has been
    // computed so far; computeTotals depends on that order.
    const StatTables tables{
        {&u.userProps, &u.userEquipProps, &u.userEleProps, &u.userSkillProps, &u.userSeniorProps, &u.userManorProps},
        {&u.userEquipProps, &u.userEleProps, &u.userSkillProps, &u.userSeniorProps, &u.userManorProps},
        &basearr()};
    return tables.effective(prop);
}

void EquipUI::computeTotals() {
    // The skill, element, senior and manor tables come first, because total() reads them when the
    // main properties are added up below.
    auto& user = client_.user();
    user.onSkillProps(user.userSkill);
    // A level the record lacks counts 0, and is shown as 0.
    for (long long e = 1; e <= 4; ++e) user.elementLevel.try_emplace(e, 0);
    user.onEleProps(user.elementLevel);
    user.onSeniorProps(user.userSeniorSkill);
    user.onManorProps(user.userManorSkill);

    // Starting again from the base values keeps repeated refreshes from piling up on the last
    // result. It must come before the total() calls, which read this table.
    user.userProps = User::getBaseProps(user.ujob, user.ulv);
    PropsTable t;
    // Properties 1 to 4 go in as full totals, so the secondary values are worked out from the
    // boosted figures and not from the bare base.
    for (int p = 1; p <= 4; ++p) t[p] = total(p);
    user.updateSecondProps(t, user.ujob, user.ulv);
    // Only the damage range, 10 and 11, overwrites what is there; other values just fill gaps. The
    // totals in t already include the bonus tables, so putting one over a base value would count
    // those bonuses again in the next total().
    for (const auto& [prop, value] : t)
        if (prop == 10 || prop == 11 || !user.userProps.count(prop)) user.userProps[prop] = value;
}

void EquipUI::refreshUI() {
    // The totals belong to the user record, so they are brought up to date even when the screen
    // has no widgets; the drawing below needs the tree.
    computeTotals();
    if (!hasTree()) return;
    const User& user = client_.user();
    client_.uiCommon().loadExternalTexture(img_job_, User::getUserImg(user.ujob, user.usex, user.senior));
    drawSlots();
    drawTotals();
    drawElements();
    lbl_power_->setString("Power: " + std::to_string(whole(user.zhanli)));
    lbl_title_->setString(fmt::format("Lv.{} {}", user.ulv, user.uname));
    drawTitle();
    drawClassPanel();
}

void EquipUI::drawSlots() {
    const User& user = client_.user();
    auto& common = client_.uiCommon();
    // Gives null for a slot without an entry, for one holding 0, and for a gear id that is not
    // among the user's equips.
    auto wornIn = [&user](long long slot) -> const GearRecord* {
        auto worn = user.userEquip.find(slot);
        if (worn == user.userEquip.end() || worn->second == 0) return nullptr;
        auto it = user.userEquips.find(worn->second);
        return it == user.userEquips.end() ? nullptr : &it->second;
    };
    // The enchanting hint, while that guide is unseen.
    if (auto enchant = user.guide.find("enchant");
        enchant != user.guide.end() && enchant->second == 0 && user.ulv > kEnchantHintLevel && wornIn(1))
        newEquipTips.insert(1);
    // The set decides each marker, so a marked slot stays marked through redraws until tapSlot
    // erases it.
    for (const auto& [slot, tile] : slots_) {
        common.setEquipImg(tile, wornIn(slot));
        if (newEquipTips.count(slot))
            guide_marker::set(client_, tile);
        else
            guide_marker::remove(tile);
    }
}

void EquipUI::drawTotals() {
    for (const auto& [prop, label] : totals_) label->setString(std::to_string(whole(total(prop))));
    // Damage has one label for two properties: totals of 120 and 150 show as 120-150.
    lbl_dmg_->setString(fmt::format("{}-{}", whole(total(10)), whole(total(11))));
}

void EquipUI::drawElements() {
    const User& user = client_.user();
    // Only this label depends on the level: hidden at 19, shown at 20. The four element lines are
    // filled in either way.
    lbl_ele_->setVisible(user.ulv >= kElementLevel);
    for (int e = 0; e < 4; ++e) {
        auto level = user.elementLevel.find(e + 1);
        // The format comes from a table at run time, so fmt::runtime is needed to bypass the
        // compile-time check.
        elements_[e]->setString(
            fmt::format(fmt::runtime(kElements[e].format), level == user.elementLevel.end() ? 0 : level->second));
        elements_[e]->setTextColor(kElements[e].colour);
    }
}

void EquipUI::drawTitle() {
    const User& user = client_.user();
    const User::ChengHao title = user.getChengHao(user.uCheng);
    // A title needs both a positive id and a configuration row. The early return below protects
    // the reads through title.row.
    const bool shown = user.uCheng > 0 && title.row;
    img_chenghao_->setVisible(shown);
    lbl_chenghao_->setVisible(shown);
    if (!shown) return;
    lbl_chenghao_->setString(title.row->name);
    lbl_chenghao_->setTextColor(title.color);
    client_.uiCommon().loadExternalTexture(img_chenghao_, title.badge);
}

void EquipUI::drawClassPanel() {
    const User& user = client_.user();
    const bool shown = user.ulv >= kSeniorLevel;
    pnl_senior_->setVisible(shown);
    // This runs on every refresh, so the old glow goes first or they would stack up. It also
    // clears the glow when the stars or the level no longer call for one.
    pnl_senior_->removeChildByTag(kGlowTag);
    if (shown && user.seniorstar > 0) {
        auto glow = client_.uiCommon().createAnimation("res/effects/senior.plist", "res/effects/senior.png",
                                                       "Light_%03d.png", 10, 15, engine::Vec2{0.5f, 0.5f});
        engine::Size size = pnl_senior_->getContentSize();
        glow->setPosition(size.width / 2, size.height / 2);
        // The negative z-order draws the glow behind the panel's other children.
        pnl_senior_->addChild(glow, -1, kGlowTag);
    }
    auto& common = client_.uiCommon();
    // Without a matching look the pictures and the name stay as they were.
    if (const ClassLook* look = classLook(user.senior, user.ujob)) {
        common.loadExternalTexture(img_senior_, look->image);
        common.loadExternalTexture(icon_job_, look->icon);
        lbl_job_->setString(look->name);
    }
    for (long long s = 0; s < 5; ++s) {
        stars_[s]->setVisible(user.senior != 0);
        // With seniorstar 3, stars 0 to 2 get img_388 and stars 3 and 4 get img_387. The pictures
        // are set even while the stars are hidden for lack of an advanced class.
        common.loadExternalTexture(stars_[s],
                                   s < user.seniorstar ? "res/ui/images/img_388.png" : "res/ui/images/img_387.png");
    }
    // The marker stays until the guide has been seen or an advanced class is taken, whichever
    // comes first.
    if (guideValue(user, kSeniorGuide) < 1 && user.senior == 0)
        setGuideIcon(kSeniorGuide);
    else
        removeGuideIcon(kSeniorGuide);
}

// --- wearing and taking off

void EquipUI::doEquip(const GearRecord& gear, bool showChange) {
    // Copied before the request goes out, because onSetEquip replaces this table and the change
    // message needs the old values. The gear is captured by value for the same reason: the
    // caller's reference may not last until the reply.
    PropsTable before = client_.user().userEquipProps;
    sendOk("setEquip", json::array({gear.eid, gear.etype}),
           [this, gear, showChange, before = std::move(before)](const json& payload) {
               onSetEquip(gear, showChange, before, payload);
           });
}

void EquipUI::onSetEquip(const GearRecord& gear, bool showChange, const PropsTable& before, const json& payload) {
    auto& user = client_.user();
    // The index operator adds a 0 entry for a slot never used before, which then reads as nothing
    // worn.
    long long& slot = user.userEquip[gear.etype];
    const long long old = slot;
    // An eid of 0 means taking off. Replacing gear 71 with 85 sets euser to 0 on 71 and 1 on 85;
    // with eid 0 only 71 changes. The old piece is cleared first, so that putting the same gear on
    // again still ends with 1.
    slot = gear.eid;
    if (old != 0)
        if (auto it = user.userEquips.find(old); it != user.userEquips.end()) it->second.euser = 0;
    if (gear.eid != 0)
        if (auto it = user.userEquips.find(gear.eid); it != user.userEquips.end()) it->second.euser = 1;
    // The bag count is what lies in the bag: one more for the gear taken off, one less for the one put on.
    BagUI& bag = client_.bagUI();
    // Counted anew rather than adjusted, and only after both euser marks are set.
    bag.bagNum = bag.countUnworn();
    // The new properties must be in place before showEquipChange compares them with the old ones.
    user.onEquipProps(jstr(at(payload, 2)));
    client_.gameUI().onLoadUinfo(at(payload, 3));
    if (showChange) client_.messageManager().showEquipChange(before, user.userEquipProps);
    if (MainBtn* bar = client_.gameUI().mainBtn()) bar->checkMaxBag();
    refreshUI();
    bag.setNeedRefresh();
}

// --- markers

void EquipUI::showNewEquipTips(long long slot) {
    // Remembered even when there is no tree yet; drawSlots then sets the marker on the first draw.
    newEquipTips.insert(slot);
    if (auto tile = slots_.find(slot); hasTree() && tile != slots_.end()) guide_marker::set(client_, tile->second);
    // When another screen is in front the tile cannot be seen, so the main bar carries the sign
    // instead.
    if (client_.gameUI().getCurUIName() != kName)
        if (MainBtn* bar = client_.gameUI().mainBtn()) bar->setNewEquip(1);
}

void EquipUI::setGuideIcon(std::string_view id) {
    if (id == kSeniorGuide) guideMarkers.set(kSeniorGuide);
}

// The screen has a single guide marker, so the id is not looked at here or in checkGuideIcon.
void EquipUI::removeGuideIcon(std::string_view) { guideMarkers.remove(kSeniorGuide); }

bool EquipUI::checkGuideIcon(std::string_view) { return guideMarkers.has(kSeniorGuide); }

// --- taps

void EquipUI::tapSlot(long long slot) {
    newEquipTips.erase(slot);
    // The slot must be one that onCreate made a tile for, since at() throws for any other.
    guide_marker::remove(slots_.at(slot));
    auto& user = client_.user();
    auto worn = user.userEquip.find(slot);
    // A missing slot entry and an unknown gear id both end up as end(), and the picker opens with
    // nothing worn.
    auto gear = worn == user.userEquip.end() ? user.userEquips.end() : user.userEquips.find(worn->second);
    if (gear == user.userEquips.end()) {
        openPicker(slot, nullptr);
        return;
    }
    EquipDetail& detail = client_.dialogManager().showDialog<EquipDetail>(gear->second);
    detail.doSetEquipCallback = [this](const GearRecord& shown) {
        const auto& equips = client_.user().userEquips;
        // Looked up again by id, because the gear may have been changed or taken off while the
        // detail dialog was open. The picker opens only if it is still worn, and for the slot in
        // the current record.
        auto now = equips.find(shown.eid);
        if (now != equips.end() && User::isEquiped(now->second)) openPicker(now->second.etype, &now->second);
    };
    detail.doSetEquipLock = [this](const GearRecord&) { onShow(); };
}

void EquipUI::openPicker(long long slot, const GearRecord* worn) {
    // An empty slot passes 0 as the worn gear's id. The choice goes to doEquip, which sends it to
    // the server; nothing changes here before the reply.
    BagSelect::doOpenSelectEquip(client_, worn ? worn->eid : 0, slot, client_.user().ujob,
                                 [this](const GearRecord& chosen) { doEquip(chosen); })
        .setCurEquip(worn);
}

void EquipUI::tapClassPanel() {
    const User& user = client_.user();
    if (user.senior != 0) {
        client_.dialogManager().showDialog<SeniorMission>(SeniorMission::kMedal);
        return;
    }
    // The first tap on a marked panel is spent on the guide; the quests are requested only by a
    // later tap.
    if (checkGuideIcon(kSeniorGuide)) {
        removeGuideIcon(kSeniorGuide);
        client_.user().showGuide(kSeniorGuide);
        return;
    }
    send("getUserSeniorTask1", json::array(), [this](const json& payload) {
        if (refused(payload, {1, 2})) return;
        // Result 1 comes with the task record at index 2 and opens the quests; any other result
        // that was not refused opens Senior.
        if (jint(at(payload, 1)) == 1)
            client_.dialogManager().showDialog<SeniorMission>(SeniorMission::kQuests,
                                                              SeniorTaskRecord::from(at(payload, 2)));
        else
            client_.dialogManager().showDialog<Senior>();
    });
}

}  // namespace game
