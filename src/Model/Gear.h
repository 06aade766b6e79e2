#pragma once
// What the player owns, as the server sends it: gear records, timed items,
// reward entries and the lists of the bag load.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "src/Model/Props.h"

namespace game {

// One piece of equipment. Numbers may arrive as numeric text; a missing one is 0.
struct GearRecord {
    long long eid = 0;
    long long ceid = 0;   // template: row of the gear table
    long long etype = 0;  // slot id
    long long ejob = 0;   // 0 any job
    long long lv = 0;
    long long star = 0;
    long long uplv = 0;
    long long p1 = 0;
    double p1value = 0;
    long long p2 = 0;
    double p2value = 0;
    std::string pstr;      // "id|value,id|value"
    std::string pstrmelt;  // "id|factor,..." or ""
    long long advp = 0;
    long long advlv = 0;
    long long advexp = 0;
    long long sock = 0;
    std::string gemstr;  // jewel ids per socket, 0 empty
    long long lock = 0;
    long long encp = 0;
    long long enclv = 0;
    long long issuit = 0;
    long long euser = 0;   // 0 in the bag, 1 the player, else the hero's id
    long long senior = 0;  // another player's class, set before that player's gear is shown

    // Added by the client when it stores the record.
    std::string ename;
    PropsTable ptable;
    PropsTable old_ptable;
    double score = 0;
    double oldscore = 0;
    double uppoint = 0;

    static GearRecord from(const nlohmann::json& v);

    // What the server sent (and the class `senior` set on another player's
    // gear): what the client adds follows from these.
    auto serverFields() const {
        return std::tie(eid, ceid, etype, ejob, lv, star, uplv, p1, p1value, p2, p2value, pstr, pstrmelt, advp, advlv,
                        advexp, sock, gemstr, lock, encp, enclv, issuit, euser, senior);
    }
};

// The same version of a gear record: every field the server sent is equal.
inline bool sameRecord(const GearRecord& a, const GearRecord& b) { return a.serverFields() == b.serverFields(); }

// The bag's gear order: artifacts first, then socketed gear, then the higher
// enhancement, grade, template id and score; true when a comes before b.
bool bagOrder(const GearRecord& a, const GearRecord& b);

// The bag tab an item id shows on (1 items, 2 runes) or 0 for none: essence,
// artifact pieces, dust and 11 to 999 but the element shards on the items
// tab; rune pieces and runes (from 1000) on the runes tab.
int bagTabOf(long long itemid);

// Items that vanish at a set time; identified by (itemid, endts).
struct TimedItemRecord {
    long long itemid = 0;
    long long endts = 0;
    long long count = 0;
    long long buffts = 0;

    static TimedItemRecord from(const nlohmann::json& v);
};

// One entry of a reward or cost list; for item 6 the gear record stands in for the count.
struct RewardEntry {
    long long itemid = 0;
    double count = 0;
    GearRecord gear;

    static RewardEntry from(const nlohmann::json& v);
};

// The payload of `getBag`. A list the reply lacks stays unset.
struct BagReply {
    struct ItemCount {
        long long itemid = 0;
        double count = 0;
    };
    std::optional<std::vector<GearRecord>> equips;
    std::optional<std::vector<ItemCount>> items;
    std::optional<std::vector<TimedItemRecord>> timeItems;

    static BagReply from(const nlohmann::json& payload);
};

// The payload of a sold gear (`sellEquip`): what the sale brought.
struct GearSaleRecord {
    double gold = 0;     // [2]
    double essence = 0;  // [3]
    double dust = 0;     // [4]

    static GearSaleRecord from(const nlohmann::json& payload);
};

// The payload of a sale by colour (`sellEquipByStar`).
struct StarSaleRecord {
    double gold = 0;     // [2]
    double essence = 0;  // [3]
    long long sold = 0;  // [4] the number of gear sold

    static StarSaleRecord from(const nlohmann::json& payload);
};

// The payload of a refreshed timed list (`getBagBuff`): [2] the entries.
std::vector<TimedItemRecord> timedItemsFrom(const nlohmann::json& payload);

// [2] of the `getEquip` payload: what the worn gear, skills, elements and
// research come to.
struct EquipInfoRecord {
    std::string ep;  // prop pairs of all worn gear
    std::vector<long long> skill, pvpskill, cvcskill, bossskill, seniorskill;
    std::map<long long, long long> element;                  // element -> level, for those the reply names
    std::optional<std::map<long long, long long>> research;  // research id -> level; unset when absent
    long long partnerid = 0;
    long long partnerbuild = 0;

    static EquipInfoRecord from(const nlohmann::json& v);
};

}  // namespace game
