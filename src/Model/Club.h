#pragma once
// The guild as the server sends it: the player's membership (`myclub`), the
// guild itself (`sysclub`), the rows of the guild list and of the guild
// ranking. Every numeric field reads as a number: numeric text as its
// number, anything missing or non-numeric as 0.

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

// Guild roles, in the membership's and a member row's `state`.
inline constexpr long long kClubMaster = 1000;
inline constexpr long long kClubViceMaster = 100;

// The player's membership.
struct ClubRecord {
    long long cid = 0;
    long long state = 0;     // the role
    long long signleft = 0;  // below 0 while today's guild sign-in is open
    long long buff = 0;      // inspire stacks for the current guild boss
    long long bossts = 0;    // 0 while the current guild boss was not fought
    double tempscore = 0;    // damage to the current guild boss
    double score = 0;        // spendable contribution
    double totalscore = 0;
    std::array<long long, 6> citem{};   // citem1..citem6: this week's exchanges of shop row n at [n - 1]
    std::array<long long, 8> cskill{};  // cskill1..cskill8: line x 100 + level, 0 unlearned
    long long gid = 0;                  // the league

    // The `cskill` value of line 1..8; 0 for any other line.
    long long cskillOf(int line) const;

    static ClubRecord from(const nlohmann::json& v);
};

// The guild itself.
struct ClubInfoRecord {
    long long cid = 0;
    std::string cname;
    long long clv = 0;
    long long count = 0;
    long long maxcount = 0;
    double exp = 0;
    std::string note;
    double zhanli = 0;  // minimum power to join
    double cactive = 0;
    double cmoney = 0;
    long long schoollv = 0;
    long long shoplv = 0;
    long long bosslv = 0;
    double bosshp = 0;  // 0 while no boss is active
    double bosstemphp = 0;
    long long bossleft = 0;
    long long freeboss = 0;

    static ClubInfoRecord from(const nlohmann::json& v);
};

// One guild of the guild list (`getMyClub` answer 2, `findClub`).
struct ClubListRow {
    long long cid = 0;
    std::string cname;
    long long clv = 0;
    long long count = 0;
    long long maxcount = 0;
    double zhanli = 0;  // minimum power to join

    static ClubListRow from(const nlohmann::json& v);
    // The rows of a list in order; anything but a list gives none, non-objects are skipped.
    static std::vector<ClubListRow> listFrom(const nlohmann::json& list);
};

// One line of the guild ranking, in the server's order.
struct ClubRankRow {
    long long clv = 0;
    std::string uname;  // the master
    std::string cname;
    long long cid = 0;

    static ClubRankRow from(const nlohmann::json& v);
    static std::vector<ClubRankRow> listFrom(const nlohmann::json& list);
};

}  // namespace game
