// The replay of a battle log: fighters set up, one action a tick, the line
// each action prints, HP and MP, and the panels' effects.

#include <fmt/printf.h>

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/UI/Battle/ActionLine.h"
#include "src/UI/BattleUI.h"
#include "src/UI/UICommon.h"
#include "src/User.h"

namespace game {

namespace {

constexpr engine::Color3B kEnemyName{0, 102, 255};
constexpr engine::Color3B kWhite{255, 255, 255};
// doAttack looks for this tag on a fighter's icon, so the same number has to be set on each flash
// it adds.
constexpr int kTagFlash = 9999;
constexpr int kTagDamage = 10;
constexpr int kTagCaption = 100;

}  // namespace

// The tens digit of an id is the side and the last digit the place: 10 and 11 are ours, 20 to 22
// the opponents. Any other id gives nullptr, which callers have to test before they touch a panel.
BattleUI::FighterPanel* BattleUI::getRoleUIByRoleAttid(long long id) {
    switch (id) {
        case 10:
            return &ui_player;
        case 11:
            return &ui_hire;
        case 20:
            return &ui_enemy1;
        case 21:
            return &ui_enemy2;
        case 22:
            return &ui_enemy3;
        default:
            return nullptr;
    }
}

float BattleUI::getRoleUIScale(long long id) {
    FighterPanel* p = getRoleUIByRoleAttid(id);
    return p && p->panel ? p->panel->getScale() : 1.0f;
}

// --- setting up

void BattleUI::setRole(int side, int place, FighterPanel& p, const RoleRecord& r, const std::string& iconPath) {
    auto& list = side == 1 ? roleListNew.own : roleListNew.enemy;
    if (list.size() < static_cast<std::size_t>(place)) list.resize(place);
    RoleState& s = list[place - 1];
    s = RoleState{r.name, {r.hp, r.hp}, {r.mp, r.mp}};
    p.buff.clear();
    p.panel->setVisible(true);
    p.lbl_name->setString(side == 1 ? fmt::sprintf("%s Lv.%d", r.name, r.lv) : fmt::sprintf("Lv.%d %s", r.lv, r.name));
    if (!iconPath.empty()) client_.uiCommon().loadExternalTexture(p.img_icon, iconPath);
    p.bar_hp->setPercent(100);
    p.Bar_before_hp->setPercent(100);
    // A fade still running from an earlier fight ends in a callback that sets the old percentage,
    // so it has to be stopped before the bar is used again.
    p.Bar_before_hp->stopAllActions();
    p.Bar_before_hp->setVisible(false);
    p.text_hp->setString(fmt::sprintf("%d/%d", whole(r.hp), whole(r.hp)));
    p.img_dead->setVisible(false);
    img_stat_->setVisible(false);
    // The boss mark goes into the state's name after the label has been written, so the panel
    // keeps the plain name while readers of roleListNew get the marked one. Panels without a boss
    // image skip both.
    if (p.img_boss) {
        p.img_boss->setVisible(r.isboss == 1);
        if (r.isboss == 1) s.name = r.name + "[BOSS]";
    }
    if (p.bar_mp) p.bar_mp->setPercent(100);
    p.pnl_buff->removeAllChildren();
}

std::string BattleUI::fightKind() const { return fight.type; }

// The index i is the enemy's place from 1 to 3 and picks the panel by i - 1, so a larger value
// would run off the array. The first enemy's panel is restyled on each call, but from the fight
// type alone, so repeated calls in one fight give the same layout.
void BattleUI::showEnemy(const RoleRecord& r, int i) {
    const std::string& t = fight.type;
    std::string icon = fmt::sprintf("res/monster/%d.png", r.picindex);
    const bool single = t == "pvp" || t == "pvf" || t == "record" || t == "pvb" || t == "pva" || t == "pvt";
    const bool player = t == "pvp" || t == "pvf" || t == "record";
    // Opponents that are players get a head picture from job, sex and senior in place of the
    // monster picture, and below they are also the ones whose MP bar is shown.
    if (player) icon = User::getUserHeadImg(r.job, r.sex, r.senior);
    ui_enemy1.img_back->loadTexture(player ? "res/ui/images/img_127.png" : "res/ui/images/img_128.png");
    ui_enemy1.panel->setScale(single ? 1.0f : 0.75f);
    ui_enemy1.panel->setPosition(single ? engine::Vec2{350, 135} : engine::Vec2{420, 180});
    if (ui_enemy1.bar_mp) ui_enemy1.bar_mp->setVisible(player);
    FighterPanel* panels[] = {&ui_enemy1, &ui_enemy2, &ui_enemy3};
    setRole(2, i, *panels[i - 1], r, icon);
}

// Loads a log and leaves the fight ready for onBattleTurnTimer. The old states are dropped and the
// five panels hidden first, because setRole shows just the panels it fills; without that, a
// fighter of the last fight could stay on screen.
void BattleUI::analyseBattleData(const json& log) {
    battleLogJson = log;
    BattleLog = BattleLogRecord::from(log);
    roleListNew = Sides();
    for (FighterPanel* p : {&ui_player, &ui_hire, &ui_enemy1, &ui_enemy2, &ui_enemy3}) p->panel->setVisible(false);
    if (!BattleLog.own.empty()) {
        const RoleRecord& me = BattleLog.own[0];
        setRole(1, 1, ui_player, me, User::getUserHeadImg(me.job, me.sex, me.senior));
    }
    if (BattleLog.own.size() >= 2)
        setRole(1, 2, ui_hire, BattleLog.own[1], User::getPartnerHead(jint(field(BattleLog.own[1].raw, "picindex"))));
    // Two fighters a side at most on ours, three on theirs: the panels there are.
    if (roleListNew.own.size() > 2) roleListNew.own.resize(2);
    RichElements runs;
    // The cap of three matches the panel array in showEnemy; with five enemies in the log, the
    // last two get neither a panel nor a line of text.
    const std::size_t enemies = std::min<std::size_t>(BattleLog.enemies.size(), 3);
    for (std::size_t i = 0; i < enemies; ++i) {
        const RoleRecord& e = BattleLog.enemies[i];
        showEnemy(e, static_cast<int>(i + 1));
        if (fight.type == "record") {
            runs.push_back(RTE("Start"));
        } else {
            runs.push_back(RTE(fmt::sprintf("You've encountered Lv.%s", numText(e.lv))));
            runs.push_back(RTE(e.name + (e.hasIsboss ? "[BOSS]" : ""), 25, kEnemyName));
            runs.push_back(RTE(" (HP:"));
            runs.push_back(RTE(numText(e.hp)));
            runs.push_back(RTE(")"));
        }
        runs.push_back(engine::ui::RichElementNewLine::create());
    }
    appendText(runs);
    // The cursor starts once the fighters are in place, since the actions it hands out are looked
    // up in roleListNew.
    cursor.start(BattleLog);
    battleState = "playing";
}

// --- one tick

void BattleUI::onBattleTurnTimer() {
    bool over = false;
    for (const auto& played : cursor.step(BattleLog, over)) {
        playingTurn_ = played.turn;
        onPlayAction(played.action);
    }
    if (over) endOfFight();
}

void BattleUI::onPlayAction(const BattleAction& a) {
    RoleState* actor = roleListNew.role(a.actor);
    if (!actor) return;  // no fighter of this fight
    // For this code the arg field is a buff id and the target field its value, so it has to be
    // handled before the target is looked up as a fighter.
    if (a.code == 1001) {
        updateBuff(a.actor, a.arg, a.target);
        return;
    }
    RoleState* target = roleListNew.role(a.target);
    // An action with code 2 and no known target falls back on its actor; with another code it is
    // dropped before anything is printed or changed.
    if (!target) {
        if (a.code != 2) return;
        target = actor;
    }
    if (a.code == 1) doAttack(a);
    // The line is built before MP and HP are changed below, so it is worded from the state the
    // action found.
    const ActionLine line = actionLine(client_.configData(), a, playingTurn_, roleListNew);
    const double cost = line.cost;
    if (a.code == 1 && hasTree()) lunge(a.actor, a.target, line.caption);
    if (!line.runs.empty()) appendText(line.runs);

    // A skill's MP is paid once a turn: the player always, the opponent in the arena.
    if (a.code == 1) {
        // Slot 0 keeps the player's last paid turn and slot 1 the arena opponent's; -1 means
        // nobody pays. If slot 0 holds 3, the player's first attack in turn 4 pays and stores 4,
        // and a second one finds 4 < 4 false and costs nothing. A cost of 30 against 20 MP leaves
        // 0, not -10.
        int who = a.actor == 10 ? 0 : (a.actor == 20 && fight.type == "pvp") ? 1 : -1;
        if (who >= 0 && cursor.mpCostTurn[who] < static_cast<long long>(playingTurn_)) {
            cursor.mpCostTurn[who] = static_cast<long long>(playingTurn_);
            actor->mp.cur = std::max(0.0, actor->mp.cur - cost);
            updateRoleUI(a.actor);
        }
    }
    applyKind(a.kind, static_cast<double>(a.amount), *actor, *target);
    // When the actor stands in for a missing target, its own id must be used, as the id in the
    // action leads to no panel.
    const long long targetId = target == actor ? a.actor : a.target;
    updateRoleUI(targetId);
    if (FighterPanel* p = getRoleUIByRoleAttid(targetId)) showDamageTips(p->bar_hp, a.amount, a.kind);
}

// --- panels and effects

void BattleUI::updateRoleUI(long long id) {
    RoleState* s = roleListNew.role(id);
    FighterPanel* p = getRoleUIByRoleAttid(id);
    if (!s || !p || !p->panel) return;
    const float pct = static_cast<float>(s->hp.percent());
    auto trace = p->Bar_before_hp;
    trace->stopAllActions();
    trace->setVisible(true);
    // A fade that was cut short leaves the trace half transparent, so its opacity is restored
    // before the next one.
    trace->setOpacity(255);
    p->bar_hp->setPercent(pct);
    trace->runAction(engine::sequence(engine::delayTime(0.1f), engine::fadeOut(0.5f), engine::callFunc([trace, pct] {
                                          trace->setVisible(false);
                                          trace->setOpacity(255);
                                          trace->setPercent(pct);
                                      })));
    p->text_hp->setString(fmt::sprintf("%d/%d", whole(s->hp.cur), whole(s->hp.max)));
    p->img_dead->setVisible(s->hp.cur <= 0);
    if (p->bar_mp) p->bar_mp->setPercent(static_cast<float>(s->mp.percent()));
}

// Stores or, with a value of 0, removes one buff, then rebuilds the whole strip from the panel's
// map. With no buffs left, the strip stays empty and not even the brackets are drawn.
void BattleUI::updateBuff(long long id, long long buffid, long long value) {
    FighterPanel* p = getRoleUIByRoleAttid(id);
    if (!p || !p->panel) return;
    if (value == 0)
        p->buff.erase(buffid);
    else
        p->buff[buffid] = value;
    p->pnl_buff->removeAllChildren();
    if (p->buff.empty()) return;
    auto line = engine::ui::RichText::create();
    line->pushBackElement(RTE("[", 20, kWhite));
    bool first = true;
    for (const auto& [bid, v] : p->buff) {
        const BuffRow* row = findRow(client_.configData().cfg_buff, bid);
        std::string text = (first ? "" : " ");
        first = false;
        // Debuff 1 is written in red and 2 in green, as name and value. A buff without a table row
        // or with another debuff number adds no name, only the separating space when it isn't the
        // first.
        if (row && (row->debuff == 1 || row->debuff == 2)) {
            text += row->bname + std::to_string(v);
            line->pushBackElement(
                RTE(text, 20, row->debuff == 1 ? engine::Color3B{255, 0, 0} : engine::Color3B{0, 255, 0}));
        } else if (!text.empty()) {
            line->pushBackElement(RTE(text, 20, kWhite));
        }
    }
    line->pushBackElement(RTE("]", 20, kWhite));
    line->formatText();
    const engine::Size strip = p->pnl_buff->getContentSize();
    // Our strip is anchored at its left edge and the opponents' at the right, so a long list grows
    // inwards from either side.
    if (p->side == 1) {
        line->setAnchorPoint({0, 0.5f});
        line->setPosition(0, strip.height / 2);
    } else {
        line->setAnchorPoint({1, 0.5f});
        line->setPosition(strip.width, strip.height / 2);
    }
    p->pnl_buff->addChild(line);
}

// The kind picks sign and font. The kinds named here print even an amount of 0, and a miss ignores
// the amount; other kinds print nothing unless it is above 0.
void BattleUI::showDamageTips(const std::shared_ptr<engine::ui::LoadingBar>& bar, long long amount, long long kind) {
    if (!bar) return;
    std::string text, font;
    switch (kind) {
        case 2:
            text = "-" + std::to_string(amount), font = "res/ui/bmtfont.proj/battleyellow.fnt";
            break;
        case 4:
            text = "+" + std::to_string(amount), font = "res/ui/bmtfont.proj/battlegreen.fnt";
            break;
        case 7:
            text = "+" + std::to_string(amount), font = "res/ui/bmtfont.proj/battleblue.fnt";
            break;
        case 17:
            text = "-" + std::to_string(amount), font = "res/ui/bmtfont.proj/battleblue.fnt";
            break;
        case 3:
            text = "MISS", font = "res/ui/bmtfont.proj/battlered.fnt";
            break;
        default:
            if (amount <= 0) return;
            text = "-" + std::to_string(amount), font = "res/ui/bmtfont.proj/battlered.fnt";
    }
    auto label = engine::ui::TextBMFont::create(text, font);
    label->setPosition(bar->getContentSize().width / 2, bar->getContentSize().height / 2);
    bar->addChild(label, 10);
    label->setTag(kTagDamage);
    // The label rises for 1 s, rests and fades for half a second each, then removes itself after 2
    // s, so nobody has to keep track of it.
    label->runAction(engine::sequence(engine::moveBy(1, {0, 50}), engine::delayTime(0.5f), engine::fadeOut(0.5f),
                                      engine::removeSelf()));
}

void BattleUI::doAttack(const BattleAction& a) {
    if (a.code != 1) return;
    FighterPanel* p = getRoleUIByRoleAttid(a.target);
    if (!p || !p->img_icon) return;
    // An icon holds one flash at most: if one is still there, this attack takes it off and adds
    // none.
    if (p->img_icon->getChildByTag(kTagFlash)) {
        p->img_icon->removeChildByTag(kTagFlash);
        return;
    }
    auto flash = client_.uiCommon().createAnimation("res/effects/p102.plist", "res/effects/p102.png", "p102_%d.png", 3,
                                                    18, engine::Vec2{0.5f, 0.48f}, getRoleUIScale(a.target), 1);
    if (!flash) return;
    flash->setTag(kTagFlash);
    flash->setPosition(p->img_icon->getContentSize().width / 2, p->img_icon->getContentSize().height / 2);
    p->img_icon->addChild(flash);
}

// Moves actor and target and floats the caption. Each motion goes out by dx and back by -dx, so a
// panel ends where it began. Our side lunges 15 to the right and the opponents 15 to the left, and
// the target gives way by 5 in the attacker's direction when the two are on opposite sides.
void BattleUI::lunge(long long actorId, long long targetId, const std::string& caption) {
    const float dir = actorId / 10 == 1 ? 1.0f : -1.0f;
    auto motion = [](float dx) {
        return engine::sequence(engine::easeIn(engine::moveBy(0.2f, {dx, 0}), 1), engine::delayTime(0.1f),
                                engine::easeIn(engine::moveBy(0.2f, {-dx, 0}), 1), engine::delayTime(0.1f));
    };
    if (FighterPanel* p = getRoleUIByRoleAttid(actorId); p && p->panel) p->panel->runAction(motion(15 * dir));
    // An action on oneself stops here, since a second motion on the same panel would be added to
    // the lunge.
    if (targetId == actorId) return;
    auto label = engine::ui::Text::create(caption, "", 15);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({0, 0, 0, 255}, 3);
    engine::Vec2 at = actorId == 10   ? engine::Vec2{200, 144}
                      : actorId == 11 ? engine::Vec2{200, 64}
                                      : engine::Vec2{440, 124};
    label->setPosition(at);
    image17_->addChild(label, 100);
    label->setTag(kTagCaption);
    label->runAction(engine::sequence(engine::delayTime(0.5f),
                                      engine::spawn(engine::moveBy(0.3f, {50 * dir, 0}), engine::fadeOut(0.5f)),
                                      engine::removeSelf()));
    if (FighterPanel* t = getRoleUIByRoleAttid(targetId); t && t->panel)
        t->panel->runAction(motion(targetId / 10 == 1 ? -5.0f : 5.0f));
}

}  // namespace game
