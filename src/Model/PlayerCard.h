#pragma once
// Other players as the server describes them: the summary of a list (the
// chat's recent senders) and the record a player card opens with.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

}  // namespace game
