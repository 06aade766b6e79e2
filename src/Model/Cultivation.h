#pragma once
// Cultivation of a hero: its prices, the growth cap of special cultivation,
// and the batch replies both kinds send. A batch runs up to n times on the
// server, which may stop early at a result that meets the filter; the reply
// lists every result made, in order (the last one is on offer), and the runs
// not yet made.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/Model/Partner.h"
#include "src/Model/Props.h"

namespace game {

// Gold of n ordinary runs at player level L: L x 500 x n.
double cultivationGold(long long level, long long n);
// Gold of n special runs: whole(L / 5) x 5000 x n.
double specialGold(long long level, long long n);
// Gems of n special runs with `locks` growths locked: 20 each, per run.
long long specialGems(long long locks, long long n);
// floor(L / 5) x 0.1 + 0.1: what a full bar of special cultivation stands for.
double growthCap(long long level);
// 100 x growth / cap.
double growthShare(double growth, double cap);
// The long bar style is for shares above 60 %.
bool aboveSixty(double share);

// Five growths as the server sends them: a list of five numbers, or their
// text "a,b,c,d,e"; anything else, and every missing value, counts 0.
Growths growthsIn(const nlohmann::json& v);

// The reply of `upPartnerTen`: cultivation bonuses (prop strings).
struct CultivationBatch {
    std::vector<PropsTable> results;
    long long left = 0;  // never negative

    static CultivationBatch from(const nlohmann::json& payload);
};

// The reply of `skillzhuanjingTen`: five growths a result.
struct GrowthBatch {
    std::vector<Growths> results;
    long long left = 0;  // never negative

    static GrowthBatch from(const nlohmann::json& payload);
};

// The filter of a batch: the checked boxes (1..5) in increasing order joined by "|".
std::string filterString(const std::vector<int>& checked);

}  // namespace game
