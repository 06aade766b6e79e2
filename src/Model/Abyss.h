#pragma once
// The Zuduvoz Aroza as the server sends it: the player's floor and daily
// counters, the boss and its reward pool, and the ranking of climbers; with
// the prices and rewards the client works out from them.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/Model/BattleLog.h"

namespace game {

// Free challenges a day, and floors that may be climbed a day.
inline constexpr long long kAbyssFreeTries = 3;
inline constexpr long long kAbyssFloorsPerDay = 3;

// The reply of `getMyPvaInfo`.
struct AbyssInfoRecord {
    long long level = 0;     // the current floor
    long long addlevel = 0;  // floors climbed today
    long long num = 0;       // challenges used today
    std::string bname;
    long long failure = 0;  // failed tries against this boss
    nlohmann::json picindex;
    std::vector<ItemGain> items;  // the reward pool
    std::string skill;            // comma-separated skill ids

    static AbyssInfoRecord from(const nlohmann::json& v);
};

// Gem price of the next challenge once the free ones are used (`num` 3 or more).
long long abyssTryCost(long long num);
// The next tenth floor, and its gem reward (at most 1000).
long long abyssMilestoneFloor(long long level);
long long abyssMilestoneGems(long long level);

// One climber of `getPvaRank`.
struct AbyssClimberRecord {
    long long ulv = 0;
    std::string uname;
    long long ujob = 0;
    long long senior = 0;
    long long level = 0;

    static AbyssClimberRecord from(const nlohmann::json& v);
};

}  // namespace game
