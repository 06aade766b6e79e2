#pragma once
// The Sky Tower as the server sends it: the day's state, the floor ranking
// and the sweep result, and the rules read from them. A tower id is
// difficulty * 1000 + floor; a floor part of 0 names no floor.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/Model/BattleLog.h"

namespace game {

inline constexpr long long kTowerFloors = 13;

// Whether a tower id names a floor (its difficulty is open).
inline bool hasFloor(long long tid) { return tid % 1000 != 0; }
inline long long towerFloor(long long tid) { return tid % 1000; }

// The reply of `getMyPvtInfo`.
struct TowerStateRecord {
    long long pvtleft = 0;     // cooldown seconds; below 0 none
    long long refreshnum = 0;  // resets used today
    long long maxtid1 = 0, maxtid2 = 0, maxtid3 = 0;
    std::string tids;  // tower ids fought today, comma-separated

    // maxtid1..3 by difficulty; 0 for any other.
    long long maxtid(long long difficulty) const;
    // The fields of `tids`; none when it is empty.
    std::vector<std::string> fought() const;

    static TowerStateRecord from(const nlohmann::json& v);
};

// 1 when every floor reachable today was fought, else 0. An empty `tids`
// counts as no floor fought.
int ifAllDone(const TowerStateRecord& s);

// One entry of `getPvtRank`: who the ranking names for a floor.
struct TowerRankEntry {
    long long tid = 0;
    std::string uname;

    static TowerRankEntry from(const nlohmann::json& v);
};

// One floor of a `pvtQuickAll` result.
struct SweptFloorRecord {
    long long tid = 0;
    double exp = 0;
    double coin = 0;  // gold
    double s1 = 0;    // essence
    double ug = 0;    // gems
    std::vector<DropEntry> equip;
    std::vector<ItemGain> item;

    static SweptFloorRecord from(const nlohmann::json& v);
};

struct SweepResult {
    std::vector<SweptFloorRecord> log;
    std::string msg;

    static SweepResult from(const nlohmann::json& v);
};

}  // namespace game
