/*
 * Runs the hero roster screen: it loads the heroes from the server, draws the selected one and
 * sends battle, rest and gear changes. onShow leads to getPartnerList, whose reply fills
 * partnerlist, picks curPartnerId and calls refreshView, the one place that draws the hero's
 * details. A gear tap goes through the detail dialog or the picker to doEquip, which changes local
 * data only once the server has accepted. Who wears what is kept twice in the user's data, as a
 * slot map per hero and as euser on each gear, and both must change together. Records are looked
 * up by id again after each wait, since a reload replaces them.
 */
#include "src/UI/PartnerUI.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/UI/BagUI.h"
#include "src/UI/Dialog/BagSelect.h"
#include "src/UI/Dialog/EquipDetail.h"
#include "src/UI/Dialog/PartnerChangeName.h"
#include "src/UI/Dialog/PartnerDetail.h"
#include "src/UI/Dialog/PartnerEntryEnforce.h"
#include "src/UI/Dialog/PartnerSkill.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/MainBtn.h"
#include "src/UI/MessageManager.h"
#include "src/UI/Refusal.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

// The stats the roster prints, each in the label "lbl_" + its id.
constexpr int kShownStats[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 26, 27, 31};

// The skill icon of a skill row: its base id, the first three digits of its id.
std::string skillIcon(long long sid) {
    std::string digits = std::to_string(sid);
    // An id of 10203 gives res/skill/102.png. An id with fewer than three digits is used whole,
    // and refreshView asks only for ids above 0, so no minus sign gets in.
    return fmt::format("res/skill/{}.png", std::stoll(digits.substr(0, 3)));
}

}  // namespace

bool PartnerUI::open(Client& client) {
    if (!levelGate(client, kHeroLevel, fmt::format("Unlocks at Lv.{}", kHeroLevel))) return false;
    client.gameUI().switchTo(kName);
    return true;
}

PartnerUI* PartnerUI::roster(Client& client) { return client.gameUI().findScreen<PartnerUI>(); }

void PartnerUI::onCreate() {
    // The new tree shows no hero yet; forgetting the level makes the next onShow fetch, even if
    // the level has not changed.
    lastULv.reset();
    guideMarkers.bind({{"uppartner", ui.button("btn_enforce")}});
    // Each slot starts as locked, head hidden and unlock text shown, until a reply lists a hero
    // for it.
    for (int n = 1; n <= static_cast<int>(lvlimit.size()); ++n) {
        ui.image(fmt::format("img_hero_{}", n));
        ui.button(fmt::format("btn_hero_{}", n))->setVisible(false);
        auto unlock = ui.label(fmt::format("lbl_unlock_{}", n));
        unlock->setString(fmt::format("Unlocks at Lv.{}", lvlimit[static_cast<std::size_t>(n - 1)]));
        unlock->setVisible(true);
    }
    // The list is read at the time of the tap, so the handler stays right after a reload, and a
    // slot beyond the list does nothing.
    onClickEach("btn_hero_{}", 1, static_cast<int>(lvlimit.size()), [this](int n) {
        if (static_cast<std::size_t>(n) <= partnerlist.size())
            onHeadBtnClick(partnerlist[static_cast<std::size_t>(n - 1)].partnerid);
    });
    // Drops the badges of an earlier tree before those of this one are stored.
    img_new_set.clear();
    for (long long etype : etypelist) {
        auto tile = ui.image(fmt::format("equip_{}", etype));
        UICommon::addTileIcon(tile);
        // A null gear draws the tile as empty.
        client_.uiCommon().setEquipImg(tile, nullptr);
        auto badge = ui.image(fmt::format("img_new_{}", etype));
        auto effect = client_.uiCommon().createNewAnimation();
        engine::Size size = badge->getContentSize();
        effect->setPosition(size.width / 2, size.height / 2);
        badge->addChild(effect);
        badge->setVisible(false);
        img_new_set[etype] = badge;
        onClick(
            tile, [this, etype] { itemImageClicked(etype); }, "changequip");
    }
    for (int p : kShownStats) ui.label(fmt::format("lbl_{}", p));
    ui.label("lbl_dmg");
    ui.label("lbl_power");
    ui.label("lbl_name");
    for (int i = 1; i <= 4; ++i) ui.image(fmt::format("img_skill_{}", i))->setVisible(false);

    onClick("btn_rest", [this] { setPartner(); });
    onClick("btn_change", [this] {
        if (heroSelected()) client_.dialogManager().showDialog<PartnerChangeName>(*curPartner());
    });
    onClick("btn_enforce", [this] {
        if (!heroSelected()) return;
        client_.dialogManager().showDialog<PartnerEntryEnforce>();
        // The cultivation guide is the dialog itself: the marker just goes.
        if (checkGuideIcon("uppartner")) removeGuideIcon("uppartner");
    });
    onClick("btn_partner_skill", [this] {
        // The level is tested first, so a player below it gets only the unlock message and not the
        // loading one as well.
        if (!levelGate(client_, kSkillLevel, fmt::format("Unlocks at Lv.{}", kSkillLevel)) || !heroSelected()) return;
        client_.dialogManager().showDialog<PartnerSkill>(curPartner()->mainp);
    });
    onClick("btn_more_detail", [this] {
        if (heroSelected()) client_.dialogManager().showDialog<PartnerDetail>();
    });
}

// True when a hero is selected. The selection is 0 from the moment getPartnerList sends its
// request until the reply, so taps in between get the loading message, as do taps after a refusal
// or an empty list.
bool PartnerUI::heroSelected() {
    if (curPartner()) return true;
    client_.messageManager().show("Loading, please wait ...");
    return false;
}

void PartnerUI::onShow() {
    const long long level = client_.user().ulv;
    // An empty optional equals no number, so the first show after creation always fetches.
    if (level == lastULv) return;
    // Recorded when the request goes out, not when it is answered: showing the screen again at the
    // same level sends nothing, whatever the reply was.
    lastULv = level;
    getPartnerList();
}

// List and selection are emptied before the request, so nothing can act on an old record while the
// reply is on its way.
void PartnerUI::getPartnerList() {
    partnerlist.clear();
    curPartnerId = 0;
    send("getPartner", json::array(), [this](const json& payload) {
        // A refusal leaves the roster empty, without a word.
        if (jint(at(payload, 1)) != 1) return;
        partnerlist = partnerListFrom(at(payload, 2));
        auto& user = client_.user();
        auto& common = client_.uiCommon();
        for (std::size_t n = 1; n <= lvlimit.size(); ++n) {
            // With two heroes, slots 1 and 2 show their heads and slot 3 keeps its unlock text.
            const bool listed = n <= partnerlist.size();
            auto head = ui.button(fmt::format("btn_hero_{}", n));
            common.setVisible(head, listed);
            ui.label(fmt::format("lbl_unlock_{}", n))->setVisible(!listed);
            if (listed) common.loadExternalTextureNormal(head, User::getPartnerHead(partnerlist[n - 1].picindex));
        }
        // Every hero has a gear map, even one that wears nothing yet.
        for (const auto& hero : partnerlist) user.userPartnerEquip[hero.partnerid];
        // The first hero is the fallback; the battling one takes its place if there is one and the
        // list holds it.
        if (!partnerlist.empty()) curPartnerId = partnerlist.front().partnerid;
        if (user.partnerid != 0 && findPartner(user.partnerid)) curPartnerId = user.partnerid;
        refreshView();
    });
}

// The pointer leads into partnerlist and is good only until the list is cleared or replaced, so
// don't keep it across a request; keep the id.
PartnerRecord* PartnerUI::findPartner(long long partnerid) {
    if (partnerid == 0) return nullptr;
    for (auto& hero : partnerlist)
        if (hero.partnerid == partnerid) return &hero;
    return nullptr;
}

PartnerRecord* PartnerUI::curPartner() { return findPartner(curPartnerId); }

// Goes from hero to slot to gear id to record. It uses find throughout, so a lookup never adds an
// entry to the user's maps. An id of 0 is what doEquip leaves in an emptied slot.
const GearRecord* PartnerUI::partnerEquip(long long partnerid, long long etype) const {
    const auto& user = client_.user();
    auto hero = user.userPartnerEquip.find(partnerid);
    if (hero == user.userPartnerEquip.end()) return nullptr;
    auto worn = hero->second.find(etype);
    if (worn == hero->second.end() || worn->second == 0) return nullptr;
    auto it = user.userEquips.find(worn->second);
    return it == user.userEquips.end() ? nullptr : &it->second;
}

void PartnerUI::renamePartner(long long partnerid, const std::string& name) {
    if (PartnerRecord* hero = findPartner(partnerid)) hero->name = name;
    // The gems come off even if the hero has left the list meanwhile, since the price belongs to
    // the accepted rename and not to the record.
    client_.user().ug -= 100;
    refreshView();
}

void PartnerUI::refreshView() {
    PartnerRecord* hero = curPartner();
    // Without a selected hero or a built screen there is nothing to draw. Reply handlers can
    // therefore call this without knowing whether the screen exists.
    if (!hero || !hasTree()) return;
    auto& user = client_.user();
    auto& common = client_.uiCommon();
    for (std::size_t n = 1; n <= lvlimit.size(); ++n) {
        const bool chosen = n <= partnerlist.size() && partnerlist[n - 1].partnerid == hero->partnerid;
        ui.image(fmt::format("img_hero_{}", n))
            ->loadTexture(chosen ? "res/ui/images/img_120.png" : "res/ui/images/img_121.png");
    }

    const PartnerStats stats = partnerStats(*hero, user.ulv);
    // Kept on the record too, so whoever reads the hero's power gets the figure last drawn here.
    hero->zhanli = static_cast<double>(stats.power);
    for (int p : kShownStats) ui.label(fmt::format("lbl_{}", p))->setString(numText(stats.value(p)));
    // Stats 10 and 11 share one label as a range: 120 and 150 read "120~150".
    ui.label("lbl_dmg")->setString(numText(stats.value(10)) + "~" + numText(stats.value(11)));
    ui.label("lbl_power")->setString("Power: " + numText(hero->zhanli));

    const auto& skills = client_.configData().cfg_skill;
    const std::vector<long long> ids = hero->skillIds();
    for (std::size_t i = 1; i <= 4; ++i) {
        auto place = ui.image(fmt::format("img_skill_{}", i));
        // A hero with fewer than four skills, or an id missing from the table, gives null, and
        // that place is hidden.
        const SkillRow* row = i <= ids.size() ? findRow(skills, ids[i - 1]) : nullptr;
        place->setVisible(row && row->sid > 0);
        if (row && row->sid > 0) common.loadExternalTexture(place, skillIcon(row->sid));
    }

    ui.label("lbl_name")
        ->setString(fmt::sprintf("Lv. %d %s[%s]", user.ulv, hero->name, user.getJobName(hero->mainp, 2)));

    auto rest = ui.button("btn_rest");
    const bool battling = hero->partnerid == user.partnerid;
    rest->setTitleText(battling ? "Battling" : "Resting");
    rest->loadTextureNormal(battling ? "res/ui/button/btn_103.png" : "res/ui/button/btn_102.png");
    rest->setTitleColor(UICommon::White);
    // Written only when the battling hero is drawn. Selecting a resting hero leaves it as it was,
    // which is what getCurpartnerJob relies on.
    if (battling) userPartnerMainp = hero->mainp;

    for (long long etype : etypelist)
        common.setEquipImg(ui.image(fmt::format("equip_{}", etype)), partnerEquip(hero->partnerid, etype));
}

// Selects a hero and moves the better-gear badge along. The notice concerns the battling hero:
// with one pending for slot 5, choosing another hero hides all the badges, and choosing the
// battling one again shows slot 5's. An etype of 0 means no notice is pending, and the badges are
// left alone.
void PartnerUI::onHeadBtnClick(long long partnerid) {
    if (!findPartner(partnerid)) return;
    curPartnerId = partnerid;
    refreshView();
    if (batterEquipEtype == 0) return;
    if (hasBatterEquip && partnerid == client_.user().partnerid) {
        showNewBadge(batterEquipEtype, true);
    } else {
        for (long long etype : etypelist) showNewBadge(etype, false);
    }
}

void PartnerUI::setPartner() {
    PartnerRecord* hero = curPartner();
    if (!hero) return;
    const long long id = hero->partnerid;
    // Decided when the request is sent and captured with it, so the reply applies what was asked
    // for even if the selection or the battling hero has changed since.
    const bool toBattle = id != client_.user().partnerid;
    sendOk("setPartner", json::array({id, toBattle ? 1 : 0}), [this, id, toBattle](const json&) {
        if (!findPartner(id)) return;
        // One id stands for the battling hero, so sending another hero to battle also puts the
        // former one to rest here; 0 means none battles.
        client_.user().partnerid = toBattle ? id : 0;
        refreshView();
    });
}

void PartnerUI::itemImageClicked(long long etype) {
    PartnerRecord* hero = curPartner();
    if (!hero) return;
    showNewBadge(etype, false);
    // Opening a slot uses up the notice: with both fields cleared, onHeadBtnClick will not bring
    // the badge back.
    hasBatterEquip = false;
    batterEquipEtype = 0;
    const auto& user = client_.user();
    const GearRecord* gear = partnerEquip(hero->partnerid, etype);
    if (!gear) {
        openPicker(etype, nullptr);
        return;
    }
    EquipDetail& detail = client_.dialogManager().showDialog<EquipDetail>(*gear);
    detail.doSetEquipCallback = [this, &user](const GearRecord& shown) {
        // Looked up anew when the button is pressed, since the gear may have been taken off or
        // have left the store while the dialog was open.
        auto now = user.userEquips.find(shown.eid);
        if (now != user.userEquips.end() && User::isEquipedByPartner(now->second))
            openPicker(now->second.etype, &now->second);
    };
}

// Opens the picker for a slot of the selected hero, with worn null when the slot is empty. The
// choice goes to doEquip with its default showChange, so the stat changes are announced.
void PartnerUI::openPicker(long long slot, const GearRecord* worn) {
    PartnerRecord* hero = curPartner();
    if (!hero) return;
    BagSelect::doOpenSelectEquip(client_, worn ? worn->eid : 0, slot, hero->mainp,
                                 [this](const GearRecord& chosen) { doEquip(chosen); })
        .setCurEquip(worn);
}

void PartnerUI::doEquip(const GearRecord& gear, bool showChange) {
    PartnerRecord* selected = curPartner();
    if (!selected) return;
    // Gear that is already worn stays with its wearer, whichever hero is selected; only unworn
    // gear goes to the selected one.
    const long long heroId = gear.euser != 0 ? gear.euser : selected->partnerid;
    PartnerRecord* hero = findPartner(heroId);
    if (!hero) {
        cclog("doEquip: gear %d is worn by %d, no hero of the list", gear.eid, gear.euser);
        return;
    }
    auto& user = client_.user();
    // The gear level is rounded down to a multiple of 5 before the comparison. At player level 30
    // the limit is 40: level 44 counts as 40 and passes, level 45 is refused. A record of eid 0
    // only empties the slot and skips the test.
    if (gear.eid != 0 && gear.lv - gear.lv % 5 > user.ulv + 10) {
        client_.messageManager().show("Cannot equip gears 10 levels higher");
        return;
    }
    // Copied out because the caller's record need not outlive the request. The old props are
    // captured by value below for the same wait, as the reply overwrites them.
    const long long eid = gear.eid;
    const long long etype = gear.etype;
    sendOk("setPartnerEquip", json::array({heroId, eid, etype}),
           [this, heroId, eid, etype, showChange, before = hero->equipProps](const json& payload) {
        PartnerRecord* hero = findPartner(heroId);
        if (!hero) return;
        auto& user = client_.user();
        auto& slot = user.userPartnerEquip[heroId][etype];
        auto wearer = [&user](long long id, long long who) {
            auto it = user.userEquips.find(id);
            if (it != user.userEquips.end()) it->second.euser = who;
        };
        // The old gear is released before the new one is marked. If the slot already holds this
        // very gear, the reverse order would leave it marked as unworn.
        if (slot != 0) wearer(slot, 0);
        slot = eid;
        if (eid != 0) wearer(eid, heroId);
        auto& bag = client_.bagUI();
        // Counted once both gear records carry their new wearer.
        bag.bagNum = bag.countUnworn();

        hero->partnerep = jstr(at(payload, 2));
        // Emptied first, so that props of the gear taken off do not linger among the new ones. The
        // comparison with the old props has to wait until this table is rebuilt.
        hero->equipProps.clear();
        addPropPairs(hero->equipProps, hero->partnerep);
        if (showChange) client_.messageManager().showEquipChange(before, hero->equipProps);
        if (MainBtn* bar = client_.gameUI().mainBtn()) bar->checkMaxBag();
        refreshView();
        bag.setNeedRefresh();
    });
}

// The value belongs to the battling hero, not necessarily to the selected one; the selection only
// decides whether there is an answer. It is 0 until a battling hero has been drawn.
std::optional<long long> PartnerUI::getCurpartnerJob() {
    if (!curPartner()) return std::nullopt;
    return userPartnerMainp;
}

bool PartnerUI::isJobFit(const GearRecord& gear, long long job) { return User::isJobFit(gear, job); }

bool PartnerUI::equipCompare(const GearRecord& a, const GearRecord& b) const {
    return client_.user().equipCompare(a, b);
}

bool PartnerUI::isAdvEquip(const GearRecord& gear) { return User::isAdvEquip(gear); }

// Notes a better gear for the battling hero and shows the badge on its slot. Nothing is noted
// while another hero is selected. If a different screen is open, the main bar gets the mark
// instead, provided the bar exists.
void PartnerUI::showPartnerNewEquipTips(long long etype) {
    PartnerRecord* hero = curPartner();
    if (!hero || hero->partnerid != client_.user().partnerid) return;
    hasBatterEquip = true;
    batterEquipEtype = etype;
    showNewBadge(etype, true);
    GameUI& game = client_.gameUI();
    if (game.getCurUIName() != kName)
        if (MainBtn* bar = game.mainBtn()) bar->setNewPartnerEquip(1);
}

// An etype without a tile does nothing, and so does a call made before onCreate has filled the
// map. The notice fields are still set then, so onHeadBtnClick can show the badge later.
void PartnerUI::showNewBadge(long long etype, bool show) {
    auto badge = img_new_set.find(etype);
    if (badge != img_new_set.end() && badge->second) badge->second->setVisible(show);
}

}  // namespace game
