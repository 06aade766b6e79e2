#pragma once
// The cross-server battlefield as the server describes it: the season
// standing, the pairing being waited for, the player's past fights and the
// top 10. No widgets.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

// The standing of the season (the hub's `cb_info`); missing values are 0.
struct SeasonRecord {
    long long active = 0;  // 1 while a pairing is awaited
    long long index = 0;   // place in the competition; 0 = not listed
    long long rank = 0;    // combat level
    long long times = 0;
    double seasonts = 0;  // end of the competition, server seconds
    long long logid = 0;
    long long maxlogid = 0;

    static SeasonRecord from(const nlohmann::json& v);
};

// `getUserCbBattle` while still waiting.
struct WaitingRecord {
    double nts = 0;
    double ts = 0;
    long long index = 0;
    long long rank = 0;
    long long times = 0;
    long long maxlogid = 0;
    long long logid = 0;

    // The waiting counter's starting phase: (nts - ts) mod 60, from 0 to 59.
    int phase() const;
    static WaitingRecord from(const nlohmann::json& v);
};

// The opponent of a pairing, as a match or a past fight names it.
struct Opponent {
    long long ujob2 = 0;
    long long sex2 = 0;
    long long senior2 = 0;
    long long ulv2 = 0;
    std::string uname2;
    std::string db2;  // the opponent's home-server label

    static Opponent from(const nlohmann::json& v);
};

// `getUserCbBattle` once a pairing exists.
struct MatchRecord {
    nlohmann::json logid;  // the fight to replay, as sent
    Opponent opponent;
    long long rank2 = 0;  // the opponent's combat level
    long long rank = 0;   // points that go to the winner

    static MatchRecord from(const nlohmann::json& v);
};

// One past fight of `getMyCbList`.
struct CbFightEntry {
    nlohmann::json logid;
    double ts = 0;
    long long ret = 0;  // 1 won, 0 lost
    long long rank = 0;
    Opponent opponent;

    static CbFightEntry from(const nlohmann::json& v);
    // The rows of a list, newest first.
    static std::vector<CbFightEntry> newestFirst(const nlohmann::json& list);
};

// One row of `getCbRankTop10`.
struct CbTopRow {
    long long ulv = 0;
    std::string uname;
    std::string db;
    long long ujob = 0;
    long long senior = 0;
    long long rank = 0;

    static CbTopRow from(const nlohmann::json& v);
    // The rows of a list, highest combat level first.
    static std::vector<CbTopRow> highestFirst(const nlohmann::json& list);
};

}  // namespace game
