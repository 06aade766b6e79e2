/*
 * Parses a fight into records, then supplies the rules for replaying it. BattleLogRecord::from
 * nests actions by turn and role entry; ReplayCursor walks that nesting, one tick per step;
 * Sides::role finds the fighters that role ids name, and applyKind changes their gauges. Call
 * start before step and pass both the same log, since the turn total is stored at the start.
 */
#include "src/Model/BattleLog.h"

#include <algorithm>
#include <utility>

#include "src/Json.h"

namespace game {

RoleRecord RoleRecord::from(const json& v) {
    RoleRecord r;
    r.name = jstr(field(v, "name"));
    r.lv = jint(field(v, "lv"));
    r.hp = jnum(field(v, "hp"));
    r.mp = jnum(field(v, "mp"));
    // Presence is kept apart from the value, because the number alone cannot tell a sent 0 from a
    // missing field.
    r.hasIsboss = v.is_object() && v.contains("isboss");
    r.isboss = jint(field(v, "isboss"));
    r.picindex = jint(field(v, "picindex"));
    r.job = jint(field(v, "job"));
    r.sex = jint(field(v, "sex"));
    r.senior = jint(field(v, "senior"));
    r.raw = v.is_object() ? v : json::object();
    return r;
}

BattleAction BattleAction::parse(const std::string& text) {
    std::vector<std::string> f = splitText(text, ',');
    // Short strings are padded with zeros: "1,11,0" gives code 1, actor 11 and 0 for the other
    // four fields.
    auto num = [&f](std::size_t i) { return i < f.size() ? whole(textNum(f[i])) : 0LL; };
    return {num(0), num(1), num(2), num(3), num(4), num(5)};
}

BattleAction BattleAction::from(const json& v) {
    if (v.is_string()) return parse(v.get_ref<const std::string&>());
    // A bare number is an action of that code with nothing else.
    return {jint(v), 0, 0, 0, 0, 0};
}

namespace {

std::vector<RoleRecord> roles(const json& list) {
    std::vector<RoleRecord> out;
    for (std::size_t i = 1, n = count(list); i <= n; ++i)
        if (at(list, i).is_object()) out.push_back(RoleRecord::from(at(list, i)));
    return out;
}

DropEntry drop(const json& v) {
    DropEntry d;
    d.kind = static_cast<int>(jint(at(v, 1)));
    if (d.kind == 1 && at(v, 2).is_object()) d.gear = GearRecord::from(at(v, 2));
    if (d.kind == 2) {
        d.star = jint(at(v, 2));
        d.gold = jnum(at(v, 3));
        d.essence = jnum(at(v, 4));
    }
    return d;
}

}  // namespace

std::vector<DropEntry> dropList(const json& drops) {
    std::vector<DropEntry> out;
    for (std::size_t i = 1, n = count(drops); i <= n; ++i) {
        DropEntry d = drop(at(drops, i));
        // Kind 1 needs the gear check here, as drop leaves gear unset when position 2 is no
        // object.
        if ((d.kind == 1 && d.gear) || d.kind == 2) out.push_back(std::move(d));
    }
    return out;
}

std::vector<ItemGain> itemGains(const json& items) {
    std::vector<ItemGain> out;
    for (std::size_t i = 1, n = count(items); i <= n; ++i)
        out.push_back({jint(field(at(items, i), "itemid")), jnum(field(at(items, i), "count"))});
    return out;
}

BattleLogRecord BattleLogRecord::from(const json& v) {
    BattleLogRecord r;
    r.result = jint(at(v, 1));
    r.own = roles(at(at(v, 2), 1));
    r.enemies = roles(at(at(v, 2), 2));
    const json& turns = at(v, 3);
    for (std::size_t t = 1, nt = count(turns); t <= nt; ++t) {
        // The turn is added before its entries are read, so a turn without actions keeps its place
        // and later turns keep their numbers.
        auto& turn = r.turns.emplace_back();
        const json& entries = at(turns, t);
        for (std::size_t e = 1, ne = count(entries); e <= ne; ++e) {
            const json& log = field(at(entries, e), "log");
            std::vector<BattleAction> actions;
            for (std::size_t a = 1, na = count(log); a <= na; ++a) actions.push_back(BattleAction::from(at(log, a)));
            // ReplayCursor::step indexes the first action of an entry unchecked, so an empty entry
            // must not get in.
            if (!actions.empty()) turn.push_back(std::move(actions));
        }
    }
    r.exp = jnum(at(v, 4));
    r.gold = jnum(at(v, 5));
    r.drops = dropList(at(v, 6));
    // Essence, gems and medal experience may be missing: they count as 0.
    r.essence = jnum(at(v, 7));
    r.gems = jnum(at(v, 8));
    r.items = itemGains(at(v, 9));
    r.medalExp = jnum(at(v, 10));
    return r;
}

FightReply FightReply::from(const json& v) {
    FightReply r;
    r.type = jstr(field(v, "type"));
    r.log = field(v, "log");
    r.battletime = jnum(field(v, "battletime"));
    r.stat = field(v, "stat");
    r.box = jint(field(v, "box"));
    r.boxitem = jint(field(v, "boxitem"));
    r.boxcount = jnum(field(v, "boxcount"));
    // Stays unset for null, which keeps it distinct from a sent 0.
    if (!field(v, "nowmid").is_null()) r.nowmid = jint(field(v, "nowmid"));
    r.logid = field(v, "logid");
    r.boxs = field(v, "boxs");
    r.msg = field(v, "msg");
    return r;
}

// Each branch limits only the end it moves towards, so amount is expected not to be negative. A
// hit of 80 on 50 HP leaves 0; healing 30 at 90 of 100 gives 100.
void applyKind(long long kind, double amount, RoleState& actor, RoleState& target) {
    switch (kind) {
        case 4:
            target.hp.cur = std::min(target.hp.max, target.hp.cur + amount);
            return;
        case 6:
            return;
        case 7:
            actor.mp.cur = std::min(actor.mp.max, actor.mp.cur + amount);
            return;
        case 17:
            actor.mp.cur = std::max(0.0, actor.mp.cur - amount);
            return;
        default:  // 1, 2, 3, 5, 8 and any other: a hit
            target.hp.cur = std::max(0.0, target.hp.cur - amount);
            return;
    }
}

const RoleState* Sides::role(long long id) const {
    // Tens pick the side and units the place: 10 to 19 are own, 20 to 29 enemy, so 23 is enemy[3]
    // if that side has at least four fighters.
    if (id < 10 || id >= 30) return nullptr;
    const auto& side = id / 10 == 1 ? own : enemy;
    auto place = static_cast<std::size_t>(id % 10);
    return place < side.size() ? &side[place] : nullptr;
}

// The const overload does the lookup; casting const away is allowed since this object is not
// const.
RoleState* Sides::role(long long id) { return const_cast<RoleState*>(std::as_const(*this).role(id)); }

void ReplayCursor::start(const BattleLogRecord& log) {
    turnCount = roleCount = actCount = 1;
    mpCostTurn[0] = mpCostTurn[1] = 0;
    playCount = 0;
    turnCountTotal = log.turns.size();
    skipEmpty(log);
}

void ReplayCursor::skipEmpty(const BattleLogRecord& log) {
    // Counters start at 1, so roleCount 1 already exceeds the size of an empty turn. The loop ends
    // on an existing entry or one past the last turn.
    while (turnCount <= turnCountTotal && roleCount > log.turns[turnCount - 1].size()) {
        ++turnCount;
        roleCount = 1;
        actCount = 1;
    }
}

std::vector<ReplayCursor::Played> ReplayCursor::step(const BattleLogRecord& log, bool& over) {
    std::vector<Played> out;
    over = false;
    for (;;) {
        if (turnCount > turnCountTotal) {
            over = true;
            return out;
        }
        const auto& entry = log.turns[turnCount - 1][roleCount - 1];
        out.push_back({turnCount, entry[actCount - 1]});
        bool chained = false;
        if (actCount >= entry.size()) {
            actCount = 1;
            ++roleCount;
            skipEmpty(log);
        } else {
            ++actCount;
            // Looks ahead within the same entry only: for actions A, 1001, 1001, B one step
            // returns the first three and leaves the cursor on B. The end of an entry ends the
            // tick.
            chained = entry[actCount - 1].code == 1001;
        }
        if (turnCount > turnCountTotal) {
            over = true;
            return out;
        }
        if (!chained) {
            ++playCount;
            return out;
        }
    }
}

}  // namespace game
