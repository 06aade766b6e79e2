/*
 * Turns the server's JSON into gear, timed item, reward and equipment records, and ranks gear and
 * sorts item ids for the bag. The readers take named fields from an entry and numbered positions,
 * counted from 1, from a payload, whose content starts at 2. BagReply::from sends its three lists
 * through listOf, which calls a one-entry reader for each element. RewardEntry::from leans on
 * GearRecord::from when an entry carries a whole gear.
 */
#include "src/Model/Gear.h"

#include "src/Json.h"
#include "src/Model/Skill.h"

namespace game {

namespace {

template <class T>
std::optional<std::vector<T>> listOf(const json& v, T (*read)(const json&)) {
    // A value that is no list gives nullopt, while an empty list gives an empty vector, so the
    // caller can tell "not sent" from "nothing owned".
    if (!v.is_array() && !v.is_object()) return std::nullopt;
    std::vector<T> out;
    std::size_t n = count(v);
    for (std::size_t i = 1; i <= n; ++i) out.push_back(read(at(v, i)));
    return out;
}

BagReply::ItemCount itemCount(const json& v) { return {jint(field(v, "itemid")), jnum(field(v, "count"))}; }

}  // namespace

GearRecord GearRecord::from(const json& v) {
    GearRecord g;
    g.eid = jint(field(v, "eid"));
    g.ceid = jint(field(v, "ceid"));
    g.etype = jint(field(v, "etype"));
    g.ejob = jint(field(v, "ejob"));
    g.lv = jint(field(v, "lv"));
    g.star = jint(field(v, "star"));
    g.uplv = jint(field(v, "uplv"));
    g.p1 = jint(field(v, "p1"));
    g.p1value = jnum(field(v, "p1value"));
    g.p2 = jint(field(v, "p2"));
    g.p2value = jnum(field(v, "p2value"));
    g.pstr = jstr(field(v, "pstr"));
    g.pstrmelt = jstr(field(v, "pstrmelt"));
    g.advp = jint(field(v, "advp"));
    g.advlv = jint(field(v, "advlv"));
    g.advexp = jint(field(v, "advexp"));
    g.sock = jint(field(v, "sock"));
    g.gemstr = jstr(field(v, "gemstr"));
    g.lock = jint(field(v, "lock"));
    g.encp = jint(field(v, "encp"));
    g.enclv = jint(field(v, "enclv"));
    g.issuit = jint(field(v, "issuit"));
    g.euser = jint(field(v, "euser"));
    g.senior = jint(field(v, "senior"));
    return g;
}

bool bagOrder(const GearRecord& a, const GearRecord& b) {
    auto key = [](const GearRecord& g) {
        // Tuples compare from left to right and true ranks above false, so a gear with advp 5 and
        // uplv 0 beats one with advp 0 and uplv 15. The size of advp plays no part, and score only
        // settles a tie in all the rest.
        return std::tuple(g.advp != 0, !g.gemstr.empty(), g.uplv, g.star, g.ceid, g.score);
    };
    // The strict comparison lets neither of two equal keys come first, which std::sort demands of
    // its predicate.
    return key(a) > key(b);
}

int bagTabOf(long long itemid) {
    if (itemid == 3 || itemid == 4 || itemid == 10) return 1;
    // The gap leaves out 51 to 54: 50 and 55 give tab 1, 52 falls through to 0.
    if (itemid >= 11 && itemid <= 999 && !(itemid >= 51 && itemid <= 54)) return 1;
    if (itemid == 9 || itemid >= 1000) return 2;
    return 0;
}

TimedItemRecord TimedItemRecord::from(const json& v) {
    TimedItemRecord t;
    t.itemid = jint(field(v, "itemid"));
    t.endts = jint(field(v, "endts"));
    t.count = jint(field(v, "count"));
    t.buffts = jint(field(v, "buffts"));
    return t;
}

RewardEntry RewardEntry::from(const json& v) {
    RewardEntry r;
    r.itemid = jint(field(v, "itemid"));
    const json& count = field(v, "count");
    // Item 6 carries an object under "count", so it is read as gear and the numeric count stays 0.
    if (r.itemid == 6)
        r.gear = GearRecord::from(count);
    else
        r.count = jnum(count);
    return r;
}

BagReply BagReply::from(const json& payload) {
    BagReply r;
    r.equips = listOf<GearRecord>(at(payload, 2), &GearRecord::from);
    r.items = listOf<ItemCount>(at(payload, 3), &itemCount);
    r.timeItems = listOf<TimedItemRecord>(at(payload, 4), &TimedItemRecord::from);
    return r;
}

GearSaleRecord GearSaleRecord::from(const json& payload) {
    return {jnum(at(payload, 2)), jnum(at(payload, 3)), jnum(at(payload, 4))};
}

StarSaleRecord StarSaleRecord::from(const json& payload) {
    return {jnum(at(payload, 2)), jnum(at(payload, 3)), jint(at(payload, 4))};
}

std::vector<TimedItemRecord> timedItemsFrom(const json& payload) {
    return recordsFrom<TimedItemRecord>(at(payload, 2));
}

EquipInfoRecord EquipInfoRecord::from(const json& v) {
    EquipInfoRecord e;
    e.ep = jstr(field(v, "ep"));
    e.skill = skillIds(field(v, "skill"));
    e.pvpskill = skillIds(field(v, "pvpskill"));
    e.cvcskill = skillIds(field(v, "cvcskill"));
    e.bossskill = skillIds(field(v, "bossskill"));
    e.seniorskill = skillIds(field(v, "seniorskill"));
    std::string element = jstr(field(v, "element"));
    // "" stands for all four elements at level 0.
    if (element.empty()) element = "10000,20000,30000,40000";
    for (const auto& piece : splitText(element, ',')) {
        // A key is element x 10000 + level: "20015" sets element 2 to level 15. Keys outside
        // elements 1 to 4 are dropped, and a repeated element keeps its last level.
        long long key = jint(json(piece));
        long long el = key / 10000;
        if (el >= 1 && el <= 4) e.element[el] = key % 10000;
    }
    const json& research = field(v, "research");
    // A null field leaves research unset; an empty text still gives a map, with no entries. The
    // map must be created before the loop writes through the optional.
    if (!research.is_null()) {
        e.research.emplace();
        for (const auto& pair : splitText(jstr(research), ',')) {
            auto parts = splitText(pair, '|');
            // A pair is "id|level", so "12|3" stores level 3 under 12; a piece without the bar is
            // skipped.
            if (parts.size() < 2) continue;
            long long id = jint(json(parts[0]));
            if (id > 0) (*e.research)[id] = jint(json(parts[1]));
        }
    }
    e.partnerid = jint(field(v, "partnerid"));
    e.partnerbuild = jint(field(v, "partnerbuild"));
    return e;
}

}  // namespace game
