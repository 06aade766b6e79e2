#pragma once
// Other players as the server describes them: the summary of a list (the
// chat's recent senders) and the record a player card opens with.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/Model/Gear.h"

namespace game {

// One player of a list: what a player tile shows.
struct PlayerSummary {
    long long uid = 0;
    std::string uname;
    long long ulv = 0;
    long long ujob = 0;
    long long sex = 0;
    long long senior = 0;

    static PlayerSummary from(const nlohmann::json& v);
    // The players of a list in order; anything but a list gives none, non-objects are skipped.
    static std::vector<PlayerSummary> listFrom(const nlohmann::json& list);
};

// The viewed player of a `getPvpDetail` answer ([2]).
struct PvpDetailRecord {
    long long uid = 0;
    long long ujob = 0;
    long long sex = 0;
    long long senior = 0;
    long long ulv = 0;
    std::string uname;
    std::string zhanli;  // shown as sent
    std::string cname;
    long long nowchid = 0;

    static PvpDetailRecord from(const nlohmann::json& v);
};

// The title ids of an owned-titles list (`User.userCheng`): each entry's
// `chid` as a whole number; entries that are no object are skipped.
std::vector<long long> ownedTitleIds(const nlohmann::json& list);

// A whole `getPvpDetail` answer: the viewed player ([2]), the gear props,
// skills, research, medal skills and elements ([3], or nothing: then all of
// them empty and every element at level 0), and the worn gear ([4]).
struct PvpProfileRecord {
    PvpDetailRecord uinfo;
    EquipInfoRecord uequip;
    std::map<long long, GearRecord> uequips;  // slot id -> gear record

    static PvpProfileRecord from(const nlohmann::json& payload);
};

}  // namespace game
