/*
 * Reads the tower state, the ranking and the sweep result from JSON into records. From the state,
 * ifAllDone works out whether the day's reachable floors are used up.
 */
#include "src/Model/Tower.h"

#include "src/Json.h"

namespace game {

long long TowerStateRecord::maxtid(long long difficulty) const {
    switch (difficulty) {
        case 1:
            return maxtid1;
        case 2:
            return maxtid2;
        case 3:
            return maxtid3;
        default:
            return 0;
    }
}

std::vector<std::string> TowerStateRecord::fought() const { return splitText(tids, ','); }

TowerStateRecord TowerStateRecord::from(const json& v) {
    TowerStateRecord r;
    r.pvtleft = jint(field(v, "pvtleft"));
    r.refreshnum = jint(field(v, "refreshnum"));
    r.maxtid1 = jint(field(v, "maxtid1"));
    r.maxtid2 = jint(field(v, "maxtid2"));
    r.maxtid3 = jint(field(v, "maxtid3"));
    r.tids = jstr(field(v, "tids"));
    return r;
}

// Floors below the top difficulty count in full: a top of 2005 makes 13 x 1 + 5 = 18 floors, to be
// matched by 18 entries in tids. The entries are counted, not compared with the ids.
int ifAllDone(const TowerStateRecord& s) {
    // The highest difficulty that names a floor decides. If even maxtid1 is 0, the sum is -13,
    // which no count equals, so the result is 0.
    long long top = hasFloor(s.maxtid3) ? s.maxtid3 : hasFloor(s.maxtid2) ? s.maxtid2 : s.maxtid1;
    long long reachable = kTowerFloors * (top / 1000 - 1) + towerFloor(top);
    auto fought = static_cast<long long>(s.fought().size());
    return reachable == fought ? 1 : 0;
}

TowerRankEntry TowerRankEntry::from(const json& v) { return {jint(field(v, "tid")), jstr(field(v, "uname"))}; }

SweptFloorRecord SweptFloorRecord::from(const json& v) {
    SweptFloorRecord r;
    r.tid = jint(field(v, "tid"));
    r.exp = jnum(field(v, "exp"));
    r.coin = jnum(field(v, "coin"));
    r.s1 = jnum(field(v, "s1"));
    r.ug = jnum(field(v, "ug"));
    r.equip = dropList(field(v, "equip"));
    r.item = itemGains(field(v, "item"));
    return r;
}

SweepResult SweepResult::from(const json& v) {
    SweepResult r;
    const json& log = field(v, "log");
    // List positions start at 1. Entries that are not objects are skipped, so the log can be
    // shorter than the list.
    for (std::size_t i = 1, n = count(log); i <= n; ++i)
        if (at(log, i).is_object()) r.log.push_back(SweptFloorRecord::from(at(log, i)));
    r.msg = jstr(field(v, "msg"));
    return r;
}

}  // namespace game
