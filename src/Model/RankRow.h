#pragma once
// One row of a leaderboard as the board functions send it, and the table of
// the seven boards.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace game {

struct RankRowRecord {
    long long uid = 0;  // below 10000: a computer player
    std::string uname;  // the guild board: the guild master
    long long ulv = 0;
    long long ujob = 0;
    long long sex = 0;
    long long senior = 0;
    std::string cname;  // "" when absent
    double zhanli = 0;
    std::string sig;      // "" when absent
    long long index = 0;  // arena boards: the arena rank
    double exp = 0;
    std::string cid;
    double clv = 0;

    bool isNpc() const { return uid < 10000; }

    static RankRowRecord from(const nlohmann::json& v);
    // The rows of a list in order; anything but a list gives none, non-objects are skipped.
    static std::vector<RankRowRecord> listFrom(const nlohmann::json& list);
};

// Board kinds 1..7; "pvp" is the arena's own mode of board 5.
struct RankBoard {
    int kind;
    const char* func;
    const char* leaderTitle;
    engine::Color3B colour;
    const char* title;
    const char* subtitle;
};
inline constexpr int kRankBoards = 7;
inline constexpr int kGuildBoard = 6;
inline constexpr int kExpBoard = 7;
inline constexpr int kArenaBoard = 5;
// The board of a kind 1..7, or null.
const RankBoard* rankBoard(int kind);
// The line under a leader's name on the ranking screen.
std::string rankValueLine(int kind, const RankRowRecord& row);

}  // namespace game
