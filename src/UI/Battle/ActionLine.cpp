/*
 * Turns one action of a battle log into coloured text runs, with the caption and MP cost of the
 * skill it used, and words the last line of a replay. actionLine first finds the fighters, then
 * takes the verb and skill from the action's code and the words around the amount from its kind,
 * and last joins the pieces in one of four layouts. Both functions only read their arguments and
 * keep no state, so the same action gives the same line to whoever asks.
 */
#include "src/UI/Battle/ActionLine.h"

#include <string>

#include "src/ConfigData.h"

namespace game {

namespace {

constexpr engine::Color3B kTurn{255, 128, 0};
constexpr engine::Color3B kAmount{255, 0, 0};
constexpr engine::Color3B kSkill{85, 104, 74};
constexpr engine::Color3B kOwnName{153, 102, 204};
constexpr engine::Color3B kEnemyName{0, 102, 255};

}  // namespace

ActionLine actionLine(const ConfigData& cfg, const BattleAction& a, std::size_t turn, const Sides& roles) {
    ActionLine out;
    const RoleState* actor = roles.role(a.actor);
    if (!actor || a.code == 1001 || a.code == 0) return out;
    const RoleState* target = roles.role(a.target);
    if (!target) {
        if (a.code != 2) return out;
        // A lost turn may name no target, so the actor stands in: the name is read through this
        // pointer below, which must not be null by then.
        target = actor;
    }
    // Ids 10 to 19 are the player's own side: 12 / 10 gives 1, while 21 / 10 gives 2 and takes the
    // enemy colour.
    const bool ownActor = a.actor / 10 == 1;
    const engine::Color3B actorColour = ownActor ? kOwnName : kEnemyName;
    const engine::Color3B targetColour = ownActor ? kEnemyName : kOwnName;

    auto turnRun = RTE("[" + std::to_string(turn) + "]", 25, kTurn);
    auto actorRun = RTE(actor->name, 25, actorColour);
    std::string verb, skill;
    engine::Color3B skillColour = kSkill;
    if (a.code == 1) {
        verb = " uses ";
        // These three ids are settled before the table lookup, so a cfg_skill row under one of
        // them is not used; caption stays empty and cost 0.
        if (a.arg == 1 || a.arg == 11 || a.arg == 12) {
            skill = "Normal Attack";
            skillColour = {0, 0, 0};
        } else if (const SkillRow* row = findRow(cfg.cfg_skill, a.arg)) {
            skill = row->sname + " ";
            out.caption = row->sname;
            out.cost = row->mp;
        } else {
            // An id without a row still prints, for example as "Unknown Skill77", and gets a
            // caption, but its cost stays 0.
            skill = "Unknown Skill" + std::to_string(a.arg);
            out.caption = skill;
        }
    } else if (a.code == 2) {
        verb = " is ";
        skill = a.arg == 1 ? "dazed, skip." : a.arg == 2 ? "frozen, skip." : "";
    }
    const std::string targetName = a.target == a.actor ? "himself/herself" : target->name;
    const std::string amount = std::to_string(a.amount);
    std::string prefix = " and deals ", suffix = " damage";
    bool keepTarget = true;
    switch (a.kind) {
        case 2:
            suffix = " damage (Critical)";
            break;
        case 3:
            suffix = " damage (Miss)";
            break;
        case 4:
            prefix = " and restores";
            suffix = " HP";
            break;
        case 5:
            prefix = "take";
            keepTarget = false;
            break;
        case 7:
            prefix = "Reply";
            suffix = "MP";
            keepTarget = false;
            break;
        case 17:
            prefix = "Decrease";
            suffix = "MP";
            keepTarget = false;
            break;
        case 8:
            prefix = " but is absorbed by the Magic Shield and deals ";
            keepTarget = false;
            break;
        default:
            break;
    }

    RichElements& line = out.runs;
    // The order of the tests matters: the steal codes ignore the kind, and a lost turn must be
    // caught before the last layout, which would add an amount to it.
    if (a.code == 203 || a.code == 504 || a.code == 902) {
        line = {turnRun, actorRun, RTE(" steals "), RTE(amount, 25, kAmount), RTE(" HP")};
    } else if (a.code == 2) {
        // Another arg leaves the line empty, so nothing is printed.
        if (a.arg == 1 || a.arg == 2) line = {turnRun, actorRun, RTE(verb), RTE(skill, 25, kSkill)};
    } else if (a.kind == 6) {
        line = {
            turnRun, actorRun, RTE(" to "), RTE(targetName, 25, targetColour), RTE(verb), RTE(skill, 25, skillColour)};
    } else {
        line = {turnRun, actorRun, RTE(verb), RTE(skill, 25, skillColour)};
        if (keepTarget) {
            line.push_back(RTE(" to "));
            line.push_back(RTE(targetName, 25, targetColour));
        }
        line.push_back(RTE(prefix));
        line.push_back(RTE(amount, 25, kAmount));
        line.push_back(RTE(suffix));
    }
    return out;
}

std::string replayOutcome(const BattleLogRecord& log) {
    // A side without fighters leaves the bare word "Victory" instead of reading a first entry that
    // is not there.
    if (log.result == 1) return (log.own.empty() ? "" : log.own[0].name) + "Victory";
    if (log.result == 0) return (log.enemies.empty() ? "" : log.enemies[0].name) + "Victory";
    return "Time is up!";
}

}  // namespace game
