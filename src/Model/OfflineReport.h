#pragma once
// The summary the server sends in place of a battle log when it has fought
// many fights at once: after the player was away, or for a bought quick
// combat. Numbers may arrive as numeric text; a missing one is 0.

#include <array>
#include <nlohmann/json.hpp>
#include <vector>

#include "src/Model/BattleLog.h"
#include "src/Model/Gear.h"

namespace game {

struct OfflineReportRecord {
    double offlinetime = 0;  // seconds covered
    double battletime = 0;   // fights fought (a count)
    double win = 0;
    long long mapid = 0;
    long long oldlv = 0;
    long long newlv = 0;
    double addexp = 0;
    double addcoin = 0;
    double adds1 = 0;
    double addseniorexp = 0;
    std::vector<ItemGain> additem;
    std::vector<GearRecord> equips;
    std::array<double, 5> dropequip{};  // per star grade 0..4
    std::array<double, 5> sellequip{};

    static OfflineReportRecord from(const nlohmann::json& v);
};

// One chest of a report: box 31..33, and what it gave when a key was at hand.
struct ChestEntry {
    long long box = 0;
    long long boxitem = 0;
    double boxcount = 0;

    static ChestEntry from(const nlohmann::json& v);
    static std::vector<ChestEntry> list(const nlohmann::json& v);
};

}  // namespace game
