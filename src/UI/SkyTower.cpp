/*
 * Drives the tower screen from the server's replies. The entry reply sets which difficulties are
 * open, then the ranking and the player's state are requested; the state reply chooses a floor
 * when none is chosen yet and draws it. The arrows and difficulty buttons only move the shown
 * floor and difficulty and redraw from the state already held. Sweeps, resets and paying off the
 * cooldown go through the server, and a successful sweep or reset ends by reading the state again.
 * Between replies a one-second timer counts the cooldown down locally.
 */
#include "src/UI/SkyTower.h"

#include <fmt/printf.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"
#include "src/UI/AlertManager.h"
#include "src/UI/BagUI.h"
#include "src/UI/BattleUI.h"
#include "src/UI/Dialog/HelpDialog.h"
#include "src/UI/Dialog/InfoDialogDelay.h"
#include "src/UI/DialogManager.h"
#include "src/UI/GameUI.h"
#include "src/UI/HelpText.h"
#include "src/UI/MessageManager.h"
#include "src/UI/Refusal.h"
#include "src/UI/Rewards.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr long long kOpenLevel = 40;
constexpr long long kSkipCost = 20;        // gems to end the cooldown
constexpr long long kSweepFloorCost = 20;  // gems per floor swept below VIP 1
// Reached at 15 floors of 20 gems, so 16 floors cost 300 and not 320.
constexpr long long kSweepCostCap = 300;
// Left out of the skill text, and also the id assumed for a floor that names no skill.
constexpr long long kNormalAttack = 11;
constexpr long long kResetVip = 5;
constexpr const char* kSweepTitle = "Sky Tower Sweep";

engine::ui::RichElementPtr br() { return engine::ui::RichElementNewLine::create(); }

}  // namespace

std::string towerDifficultyName(long long tlv) {
    if (tlv == 2) return "Difficult";
    if (tlv == 3) return "Nightmare";
    return "Normal";
}

// Finds the widgets once, binds the buttons and starts the timer. init comes last because it
// writes to the labels and locks found here.
void SkyTower::onCreate() {
    Label_name_ = ui.label("Label_name");
    lbl_bossname_ = ui.label("lbl_bossname");
    lbl_char_ = ui.label("lbl_char");
    lbl_skill_ = ui.label("lbl_skill");
    lbl_award_ = ui.label("lbl_award");
    lbl_name_ = ui.label("lbl_name");
    lbl_flood_ = ui.label("lbl_flood");
    lbl_time_ = ui.label("lbl_time");
    lbl_over_ = ui.label("lbl_over");
    img_boss_ = ui.image("img_boss");
    for (int d = 1; d <= 3; ++d) locks_[d - 1] = ui.widget(fmt::format("Img_lock{}", d));
    btn_began_ = ui.button("btn_began");
    btn_saodang_ = ui.button("btn_saodang");
    btn_reset_ = ui.button("btn_reset");
    btn_left_ = ui.button("btn_left");
    btn_right_ = ui.button("btn_right");

    // Until the first state reply there is no floor and no state to act on.
    auto withState = [this](void (SkyTower::*fn)()) {
        // The test is made on each tap, so the same handler starts working once onMyInfo has
        // filled myinfo.
        return [this, fn] {
            if (myinfo) (this->*fn)();
        };
    };
    onClick(btn_began_, withState(&SkyTower::beganSkyBoss));
    onClick(btn_saodang_, withState(&SkyTower::saodang));
    onClick(btn_reset_, withState(&SkyTower::resetSkyBoss));
    onClick(btn_left_, withState(&SkyTower::leftSkyBoss));
    onClick(btn_right_, withState(&SkyTower::rightSkyBoss));
    for (int d = 1; d <= 3; ++d) {
        auto button = ui.find(fmt::format("btn_difficulty_{}", d));
        auto widget = std::dynamic_pointer_cast<engine::ui::Widget>(button);
        if (!widget) continue;
        onClick(widget, [this, d] {
            if (!myinfo) return;
            // The order of the tests decides the message: a difficulty without config rows says so
            // even when type would allow it, one above type shows the server's text, and only then
            // is the switch tried.
            if (!hasRows(d))
                client_.messageManager().show("TBA");
            else if (type >= d)
                switchDifficulty(d);
            else
                client_.messageManager().show(warm);
        });
    }
    onClick("btn_help", [this] { client_.dialogManager().showDialog<HelpDialog>(HelpText::helpTower()); });

    img_boss_->setScale(0.85f);
    cooldown_ = every(1, [this] { tick(); });
    init();
}

// Indexes the config floors by difficulty and drops the player's state. A tid and tlv of 0 mean
// that no floor is chosen, which makes the next onMyInfo pick one; a pvtleft of -1 means no
// cooldown. The ranking, type and warm are not touched.
void SkyTower::init() {
    cfg.clear();
    cfgmax.clear();
    for (const auto& [id, row] : client_.configData().cfg_tower) {
        cfg[row.tlv].push_back(id);
        // A difficulty not met before starts at 0 through operator[], so ids 3, 7 and 5 end at 7.
        cfgmax[row.tlv] = std::max(cfgmax[row.tlv], id);
    }
    for (const auto& label :
         {Label_name_, lbl_bossname_, lbl_char_, lbl_skill_, lbl_award_, lbl_name_, lbl_flood_, lbl_time_})
        label->setString("");
    for (const auto& lock : locks_) lock->setVisible(true);
    tid = 0;
    tlv = 0;
    overlist.clear();
    myinfo.reset();
    pvtleft = -1;
}

// Uses find because operator[] would insert an empty list and is not available on a const map.
bool SkyTower::hasRows(long long d) const {
    auto it = cfg.find(d);
    return it != cfg.end() && !it->second.empty();
}

// The reply is handled later through the captured reference, so the client has to live until then.
void SkyTower::open(Client& client) {
    client.sendCommand("getSysPvtOpen", [&client](const json& reply) {
        // The level is tested only once the server has let the player in.
        if (game::refused(client, reply) || !levelGate(client, kOpenLevel, "Unlocks at Lv.40")) return;
        client.gameUI().switchTo<SkyTower>(reply);
    });
}

// type has to be set before the state reply arrives, as onMyInfo uses it to pick a difficulty and
// to open locks.
void SkyTower::onShow(const json& reply) {
    type = jint(at(reply, 2));
    warm = jstr(at(reply, 3));
    getTowerInfo();
}

// The ranking goes first: its reply only fills rank and draws nothing, while the state reply draws
// the floor with the names held by then.
void SkyTower::getTowerInfo() {
    getRank();
    getMyInfo();
}

void SkyTower::getRank() {
    sendOk("getPvtRank", json::array(), [this](const json& p) {
        // Emptied first, so a floor missing from the new ranking does not keep its former name.
        rank.clear();
        const json& list = at(p, 2);
        for (std::size_t i = 1, n = count(list); i <= n; ++i) {
            TowerRankEntry e = TowerRankEntry::from(at(list, i));
            rank[e.tid] = e.uname;
        }
    });
}

void SkyTower::getMyInfo() {
    sendOk("getMyPvtInfo", json::array(), [this](const json& p) { onMyInfo(TowerStateRecord::from(at(p, 2))); });
}

// Stores the state reply and updates the whole screen from it. myinfo and overlist must be filled
// before setBossInfo runs, because it reads both to decide whether the floor can be fought.
void SkyTower::onMyInfo(const TowerStateRecord& s) {
    myinfo = s;
    pvtleft = s.pvtleft;
    refreshNum = s.refreshnum;

    bool fellBack = false;
    // Only the first reply after init chooses a floor; later ones keep what the player is looking
    // at.
    if (tid == 0 || tlv == 0) {
        long long d = 1;
        // Takes the highest difficulty that passes three tests: a floor reached, rows in the
        // config, and type. With type 2 and floors reached in all three, the test for 3 fails and
        // 2 is taken.
        if (hasFloor(s.maxtid3) && hasRows(3) && type > 2)
            d = 3;
        else if (hasFloor(s.maxtid2) && hasRows(2) && type > 1)
            d = 2;
        fellBack = d == 1;
        tlv = d;
        tid = s.maxtid(d);
        // A highest id past the last config row would find nothing to draw, so the last row is
        // taken instead.
        if (tid > cfgmax[d]) tid = cfgmax[d];
    }

    // Rebuilt from nothing, so a floor the new state no longer lists can be fought again.
    overlist.clear();
    for (const std::string& f : s.fought()) overlist.push_back(whole(textNum(f)));

    setBossInfo(tid);

    // Falling back to 1 means difficulty 2 failed the same three tests the loop below makes, so
    // its lock stays.
    if (fellBack) locks_[1]->setVisible(true);
    for (long long d = 1; d <= 3; ++d)
        if (hasFloor(s.maxtid(d)) && type >= d && hasRows(d)) locks_[d - 1]->setVisible(false);

    mark = ifAllDone(s);

    const long long vip = client_.user().vip;
    // The two buttons exclude each other. VIP 5 with mark 1 and refreshNum 0 gets the reset
    // button; with refreshNum 1 the sweep button comes back.
    const bool offerReset = vip >= kResetVip && mark == 1 && refreshNum == 0;
    btn_saodang_->setVisible(!offerReset);
    btn_reset_->setVisible(offerReset);
}

bool SkyTower::checkIsOver(long long t) const {
    return std::find(overlist.begin(), overlist.end(), t) != overlist.end();
}

// Draws floor t. Callers set tid and tlv first: the highest floor reached is read for tlv, and the
// arrows go by tid and not by t. An id without a config row leaves texts and picture as they were
// but still updates the arrows.
void SkyTower::setBossInfo(long long t) {
    const ConfigData& data = client_.configData();
    if (const TowerRow* row = findRow(data.cfg_tower, t)) {
        std::string skills;
        std::string ids = row->skill.empty() || row->skill == "0" ? "11" : row->skill;
        for (const std::string& id : splitText(ids, ',')) {
            const SkillRow* skill = findRow(data.cfg_skill, whole(textNum(id)));
            if (!skill)
                skills = "Unknown Skill";
            else if (skill->sid != kNormalAttack)
                skills += (skills.empty() ? "" : ", ") + skill->sname;
        }

        std::string award;
        // An id of 0 or one without an item row adds nothing; when nothing was added at all, the
        // line reads "Unknown".
        auto addItem = [&](long long id, const char* sep) {
            if (id == 0) return;
            if (const ItemRow* item = findRow(data.cfg_item, id)) award += sep + item->name;
        };
        addItem(row->item1, " ");
        addItem(row->item2, ", ");
        addItem(row->item3, ", ");
        if (award.empty()) award = "Unknown";

        // The highest floor itself is the next one to beat. With a highest id of 12, floor 13 asks
        // for the previous boss, while 12 can be fought unless overlist holds it. Without a state
        // the highest is 0.
        const long long highest = myinfo ? myinfo->maxtid(tlv) : 0;
        if (t > highest) {
            btn_began_->setVisible(false);
            lbl_over_->setVisible(true);
            lbl_over_->setString("Defeat the previous Boss first.");
        } else if (checkIsOver(t)) {
            btn_began_->setVisible(false);
            lbl_over_->setVisible(true);
            lbl_over_->setString("No more chances today");
        } else {
            btn_began_->setVisible(true);
            lbl_over_->setVisible(false);
        }

        Label_name_->setString("Boss:");
        lbl_bossname_->setString(row->name);
        lbl_char_->setString(row->tips);
        lbl_skill_->setString(skills);
        lbl_award_->setString(award);
        // find keeps rank unchanged for a floor nobody holds, where operator[] would add an empty
        // entry.
        auto top = rank.find(t);
        lbl_name_->setString(top != rank.end() ? top->second : "");
        lbl_flood_->setString(fmt::sprintf("%s %s/F", towerDifficultyName(row->tlv), numText(towerFloor(t))));
        client_.uiCommon().loadExternalTexture(img_boss_, fmt::sprintf("res/monster/%d.png", row->picindex));
    }
    btn_left_->setVisible(towerFloor(tid) > 1);
    btn_right_->setVisible(towerFloor(tid) < maxtid);
}

// Steps by one id, so the floors of a difficulty need consecutive ids. The limit is tested here as
// well as for the arrow's visibility.
void SkyTower::leftSkyBoss() {
    if (towerFloor(tid) > 1) {
        tid -= 1;
        setBossInfo(tid);
    } else {
        client_.messageManager().show("(;￣◇￣)Nothing on the left");
    }
}

// May go past the highest floor reached, up to maxtid; setBossInfo then shows that floor without
// its fight button.
void SkyTower::rightSkyBoss() {
    if (towerFloor(tid) < maxtid) {
        tid += 1;
        setBossInfo(tid);
    } else {
        client_.messageManager().show("Nothing on the right (￣д￣;)");
    }
}

// Jumps to the highest floor reached in difficulty d. tid and tlv change together before the
// redraw, and both keep their values when no floor of d is open.
void SkyTower::switchDifficulty(long long d) {
    const long long highest = myinfo ? myinfo->maxtid(d) : 0;
    if (!hasFloor(highest)) {
        client_.messageManager().show("Locked");
        return;
    }
    tid = std::min(highest, cfgmax[d]);
    tlv = d;
    setBossInfo(tid);
}

// A negative pvtleft starts the fight at once, while 0 still counts as cooldown. Paying only ends
// the cooldown: the player has to tap again to fight. The floor is handed to the battle screen
// before the switch.
void SkyTower::beganSkyBoss() {
    if (pvtleft < 0) {
        client_.battleUI().addPkTower(tid);
        client_.gameUI().switchTo("battleUI");
        return;
    }
    client_.alertManager().yesno(
        "Confirm", {alertText(fmt::sprintf("Spend %d gems to skip CD, sure to continue?", kSkipCost))}, [this] {
            // Tested on confirming, so it uses the gems held at that moment and not those held
            // when the question opened.
            if (client_.user().ug < kSkipCost) {
                client_.messageManager().show("More gems required.");
                return;
            }
            sendOk("cleanMyPvttime", json::array(), [this](const json& p) {
                client_.bagUI().reduceItem(2, kSkipCost);
                client_.messageManager().show(fmt::sprintf("Gem - %d", kSkipCost));
                client_.messageManager().show("Reset!");
                pvtleft = -1;
            });
        });
}

// Draws first and counts afterwards: a pvtleft of 2 shows 00:00:02, 00:00:01 and 00:00:00 on
// successive ticks, and the next one clears the label. The text made from -1 is overwritten in the
// same call.
void SkyTower::tick() {
    lbl_time_->setString(UICommon::timeFormatNumber(static_cast<double>(pvtleft)));
    if (pvtleft >= 0) {
        pvtleft -= 1;
    } else {
        pvtleft = -1;
        lbl_time_->setString("");
    }
}

// The floor must lie below the highest of its own difficulty, as that highest one is not beaten
// yet. With a highest id of 12, floors up to 11 qualify unless fought today.
bool SkyTower::checkCanSaodang(long long t) const {
    const TowerRow* row = findRow(client_.configData().cfg_tower, t);
    return row && myinfo && t < myinfo->maxtid(row->tlv) && !checkIsOver(t);
}

// Counts floors of all difficulties, not just the shown one: 3 floors cost 60, 20 floors cost 300.
// A result of 0 tells saodang that there is nothing to sweep.
long long SkyTower::getSaodangCost() const {
    long long cost = 0;
    for (const auto& [id, row] : client_.configData().cfg_tower)
        if (checkCanSaodang(id)) cost += kSweepFloorCost;
    return std::min(cost, kSweepCostCap);
}

void SkyTower::saodang() {
    if (mark == 1) {
        client_.messageManager().show("You've challenged all Bosses today!");
        return;
    }
    // From VIP 1 there is no price question and no local test for sweepable floors; the server's
    // reply tells the result.
    if (client_.user().vip >= 1) {
        saodangAll();
        return;
    }
    const long long cost = getSaodangCost();
    if (cost == 0) {
        client_.messageManager().show("No Boss available for Sweep");
        return;
    }
    // The server checks the gems and charges them.
    client_.alertManager().yesno(
        kSweepTitle, {alertText(fmt::sprintf("Sweeping all Bosses costs %d Gems, sure to continue?", cost))},
        [this] { saodangAll(); });
}

// Shows a waiting line, then replaces the dialog when the reply is in. groups is captured by value
// because this method has returned by then.
void SkyTower::saodangAll() {
    std::vector<RichElements> groups{{RTE("Sweep in progress, please be patient...\n")}};
    client_.dialogManager().showDialog<InfoDialogDelay>(kSweepTitle, groups);
    send("pvtQuickAll", json::array(), [this, groups](const json& p) {
        // Handled on the next frame, as the report's dialog expects.
        sweepReply_ = after(0, [this, groups, p]() mutable {
            if (jint(at(p, 1)) == 1) {
                onSaodangAll(SweepResult::from(at(p, 2)), std::move(groups));
                return;
            }
            groups.push_back({RTE(jstr(at(p, 2))), br()});
            client_.dialogManager().showDialog<InfoDialogDelay>(kSweepTitle, groups);
        });
    });
}

// Books the gains of each swept floor and writes one report group for it, after the waiting line
// that groups already holds.
void SkyTower::onSaodangAll(const SweepResult& result, std::vector<RichElements> groups) {
    const ConfigData& data = client_.configData();
    User& user = client_.user();
    BagUI& bag = client_.bagUI();
    for (const SweptFloorRecord& floor : result.log) {
        // The report below uses each entry's item row without a test, so this list must hold only
        // ids present in the config.
        const std::vector<ItemGain> items = knownItems(data, floor.item);
        // Experience, gold, essence and gems come with the re-read player record.
        bookRewards(client_, {.gear = keptGear(floor.equip), .items = items});

        // A floor without a config row is still reported, as "Normal" and with an empty name.
        const TowerRow* row = findRow(data.cfg_tower, floor.tid);
        RichElements g{RTE("You've cleared "), RTE(towerDifficultyName(row ? row->tlv : 0)),
                       RTE(fmt::sprintf(" %s\n", row ? row->name : "")), RTE("You got: "),
                       RTE(fmt::sprintf("Exp+%s", numText(floor.exp)))};
        if (floor.coin != 0) g.push_back(RTE(fmt::sprintf("Gold+%s", numText(floor.coin))));
        if (floor.s1 != 0) g.push_back(RTE(fmt::sprintf("Essence+%s", numText(floor.s1))));
        if (floor.ug != 0) g.push_back(RTE(fmt::sprintf("Gem+%s", numText(floor.ug))));
        g.push_back(br());
        for (const DropEntry& d : floor.equip) {
            // Kind 1 is kept gear and must carry its gear record, which is dereferenced for name
            // and colour.
            if (d.kind == 1) {
                g.push_back(RTE("You got: "));
                g.push_back(RTE(fmt::sprintf("[%s]", user.getEquipName(*d.gear)), 25, User::starToColor(d.gear->star)));
                g.push_back(br());
            } else {
                // Sold by the server at once: only reported.
                g.push_back(RTE("Sell "));
                g.push_back(RTE(fmt::sprintf("%s Gear", User::starToText(d.star)), 25, User::starToColor(d.star)));
                g.push_back(RTE(","));
                g.push_back(RTE(fmt::sprintf("You got: Gold*%s", numText(d.gold))));
                g.push_back(RTE(","));
                if (d.essence != 0) {
                    g.push_back(RTE(fmt::sprintf("You got: Essence*%s", numText(d.essence))));
                    g.push_back(br());
                }
            }
        }
        for (const ItemGain& item : items) {
            g.push_back(RTE("You got: "));
            g.push_back(RTE(fmt::sprintf("%s*%s ", findRow(data.cfg_item, item.itemid)->name, numText(item.count)), 25,
                            item.itemid == 13 ? UICommon::Blue2 : UICommon::GreenE));
            g.push_back(RTE(" \n"));
        }
        g.push_back(RTE(" \n"));
        groups.push_back(std::move(g));
    }
    groups.push_back({RTE(result.msg, 25, UICommon::Green)});
    groups.push_back({RTE("so easy~\n")});
    client_.dialogManager().showDialog<InfoDialogDelay>(kSweepTitle, groups, std::function<void()>{}, 0.5,
                                                        std::string("Pass"));
    // Marked before the redraw so that the gains booked above appear. The tower state and player
    // record are then read again, since the sweep changed both on the server.
    bag.setNeedRefresh();
    bag.refreshUI();
    getTowerInfo();
    client_.gameUI().loadUinfo();
}

// Repeats two of the conditions under which onMyInfo shows the button, each with its own message.
void SkyTower::resetSkyBoss() {
    if (client_.user().vip < kResetVip) {
        client_.messageManager().show("Reach VIP 5 to unlock Sky Tower Resetting. ");
        return;
    }
    if (refreshNum != 0) {
        client_.messageManager().show("Sky Tower can be reset once a day.");
        return;
    }
    // The server's text is shown on success and refusal alike, but only status 1 makes the state
    // worth reading again.
    send("resetPvt", json::array(), [this](const json& p) {
        client_.messageManager().show(jstr(at(p, 2)));
        if (jint(at(p, 1)) == 1) getMyInfo();
    });
}

}  // namespace game
