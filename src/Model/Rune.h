#pragma once
// Skill runes: an item whose id is the four-digit skill it teaches (class
// digit, base skill, grade), drawn for gems, fused five at most into the next
// grade and bought with rune pieces; the replies of the rune functions.

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/Model/BattleLog.h"

namespace game {

inline constexpr long long kRuneCostOnce = 180;       // a single draw that is not free
inline constexpr long long kRuneCostTen = 1500;       // a ten-draw after the first
inline constexpr long long kRuneCostTenFirst = 900;   // the first ten-draw
inline constexpr int kRuneGlowGrade = 4;              // a drawn rune of this grade or more glows
inline constexpr int kRuneSunGrade = 3;               // a fused rune of this grade or more gets the sun
inline constexpr long long kRunePiece = 9;            // the rune piece's item id
inline constexpr long long kRunePiecesPerRed = 250;   // pieces per grade-5 rune broken up
inline constexpr std::array<int, 5> kFusionRate{20, 40, 60, 80, 100};  // percent for 1..5 runes

// The grade 1 to 5 of a rune (its fourth digit) and its class (its first digit).
int runeGrade(long long itemid);
int runeClass(long long itemid);
// "res/skill/1%d0%d.png" with the class digit and the grade.
std::string runeIcon(long long itemid);
// The fusion chance shown for n runes (0 for none).
int fusionRate(std::size_t n);
// Pieces for one exchanged rune of grade 2 to 5; 0 for any other grade.
long long exchangeCost(int grade);

// `getFuwenInfo`: [2] single draws made, [3] ten-draws made, [4] rune pieces held.
struct FuwenInfo {
    long long buyOne = 0;
    long long buyTen = 0;
    double pieces = 0;

    static FuwenInfo from(const nlohmann::json& payload);
};

// `getFuwenByLevel`: [2] the ids of the runes of that grade the player holds (up to five).
struct RunesOfGrade {
    std::vector<long long> runes;

    static RunesOfGrade from(const nlohmann::json& payload);
};

// `upgradeFuwen1` once not refused: [1] 1 fused, above 1 not fused; [2] the
// rewards (the first the new rune, or the pieces); [3] the pieces held.
struct FusionReply {
    long long result = 0;
    std::vector<ItemGain> rewards;
    double pieces = 0;

    static FusionReply from(const nlohmann::json& payload);
};

// `exchangeFuwen`, and the draws: [2] the entries, [3] the pieces held (exchange only).
struct RuneEntries {
    std::vector<ItemGain> entries;
    double pieces = 0;

    static RuneEntries from(const nlohmann::json& payload);
};

}  // namespace game
