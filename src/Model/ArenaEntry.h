#pragma once
// One row of the arena's opponent list, or the player's own arena card, as
// `getpvp` and `getPvpNew` send it, and the reward text the arena prints.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/Model/Gear.h"

namespace game {

struct ItemRow;

struct ArenaEntryRecord {
    long long uid = 0;  // below 10000: a computer opponent
    std::string uname;
    long long ulv = 0;
    long long ujob = 0;
    long long sex = 0;
    long long senior = 0;
    std::string cname;  // guild name; "" when absent
    long long index = 0;
    double zhanli = 0;
    std::vector<RewardEntry> awards;
    long long pkleft = 0;  // own card only

    bool isNpc() const { return uid < 10000; }

    static ArenaEntryRecord from(const nlohmann::json& v);
    // A list of entries; anything but a list gives none, and non-objects are skipped.
    static std::vector<ArenaEntryRecord> listFrom(const nlohmann::json& list);
};

// Where the arena shows its reward text: the arena screen puts a blank before
// each name, the PvP hub a blank after each count.
enum class RewardSpacing { BeforeName, AfterCount };

// "name*count" (names from cfg_item) for each reward with an id and a count above 0; honour (item 7)
// is followed by the same count of reputation (item 8).
std::string arenaRewardText(const std::map<long long, ItemRow>& cfg_item, const std::vector<RewardEntry>& awards,
                            RewardSpacing spacing);

}  // namespace game
