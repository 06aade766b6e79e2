#pragma once
// A fight as the server sends it, and the rules its replay follows: the
// fighters, the turns of actions, the rewards of a won fight, the fight
// reply around it, the replay cursor and the HP/MP bookkeeping. No widgets:
// the battle screen draws what these records say.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/Model/Gear.h"

namespace game {

// One fighter as the log describes it.
struct RoleRecord {
    std::string name;
    long long lv = 0;
    double hp = 0;
    double mp = 0;
    bool hasIsboss = false;  // the field is there at all (the encounter line's "[BOSS]")
    long long isboss = 0;
    long long picindex = 0;
    long long job = 0;
    long long sex = 0;
    long long senior = 0;
    nlohmann::json raw;  // the record as sent (the partner's head reads it)

    static RoleRecord from(const nlohmann::json& v);
};

// One action string: six whole numbers; a missing or non-numeric field is 0.
struct BattleAction {
    long long code = 0;
    long long actor = 0;
    long long arg = 0;
    long long target = 0;
    long long kind = 0;
    long long amount = 0;

    static BattleAction parse(const std::string& text);
    static BattleAction from(const nlohmann::json& v);
};

// A drop: {1, gear} into the bag, or {2, star, gold, essence} sold at once.
struct DropEntry {
    int kind = 0;  // 1 or 2
    std::optional<GearRecord> gear;
    long long star = 0;
    double gold = 0;
    double essence = 0;
};

struct ItemGain {
    long long itemid = 0;
    double count = 0;
};

// A drop list as logs and sweeps send it; entries of no known kind, and gear
// entries without a record, are left out.
std::vector<DropEntry> dropList(const nlohmann::json& drops);
// A list of {itemid, count}.
std::vector<ItemGain> itemGains(const nlohmann::json& items);

struct BattleLogRecord {
    long long result = 0;  // 1 won, 0 lost, other: neither
    std::vector<RoleRecord> own;
    std::vector<RoleRecord> enemies;
    // turns -> role entries -> actions; entries without actions are dropped
    std::vector<std::vector<std::vector<BattleAction>>> turns;
    double exp = 0;
    double gold = 0;
    std::vector<DropEntry> drops;
    double essence = 0;
    double gems = 0;
    std::vector<ItemGain> items;
    double medalExp = 0;

    static BattleLogRecord from(const nlohmann::json& v);
};

// Element [2] of a fight reply's payload.
struct FightReply {
    std::string type;
    nlohmann::json log;  // the battle log, or a report record
    double battletime = 0;
    nlohmann::json stat;
    long long box = 0;
    long long boxitem = 0;
    double boxcount = 0;
    std::optional<long long> nowmid;
    nlohmann::json logid;
    nlohmann::json boxs;
    nlohmann::json msg;

    static FightReply from(const nlohmann::json& v);
};

// HP or MP: {maximum, current}.
struct Gauge {
    double max = 0;
    double cur = 0;
    double percent() const { return max > 0 ? 100 * cur / max : 0; }
};

// What the replay keeps of one fighter.
struct RoleState {
    std::string name;
    Gauge hp;
    Gauge mp;
};

// The kind table: what an amount of that kind does to the target's HP or the
// actor's MP, within the gauges' bounds.
void applyKind(long long kind, double amount, RoleState& actor, RoleState& target);

// Names of the log's role ids: side * 10 + place from 0. Null for an id
// naming no fighter of this fight.
struct Sides {
    std::vector<RoleState> own;
    std::vector<RoleState> enemy;
    RoleState* role(long long id);
    const RoleState* role(long long id) const;
};

// Where the replay stands. `step` gives the actions of one tick: the action
// at the cursor and every buff change (code 1001) that directly follows it in
// the same role entry; `over` once the last action has been played.
struct ReplayCursor {
    std::size_t turnCount = 1;  // from 1
    std::size_t roleCount = 1;
    std::size_t actCount = 1;
    std::size_t turnCountTotal = 0;
    long long playCount = 0;
    long long mpCostTurn[2] = {0, 0};

    void start(const BattleLogRecord& log);
    // One action of a tick, with the turn it belongs to (from 1).
    struct Played {
        std::size_t turn = 0;
        BattleAction action;
    };
    // Actions of this tick (empty when the log holds none left); sets `over`
    // when the cursor passed the last turn, in which case playCount stays.
    std::vector<Played> step(const BattleLogRecord& log, bool& over);

private:
    // Moves to the next action; false past the end.
    void skipEmpty(const BattleLogRecord& log);
};

}  // namespace game
