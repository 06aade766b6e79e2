/*
 * Computes cultivation prices and growth limits, and decodes the replies of batch runs. Both batch
 * readers take the results from the payload's second element and the remaining runs from its
 * third, counted from 1. Growth results pass through growthsIn, bonuses through addPropPairs.
 */
#include "src/Model/Cultivation.h"

#include <cmath>

#include "src/Json.h"

namespace game {

// Multiplies as double, so large arguments cannot overflow an integer.
double cultivationGold(long long level, long long n) { return static_cast<double>(level) * 500 * static_cast<double>(n); }

// The level is reduced to whole fives before pricing: level 26 and 2 runs cost 5 x 5000 x 2 =
// 50000.
double specialGold(long long level, long long n) {
    return static_cast<double>(whole(static_cast<double>(level) / 5)) * 5000 * static_cast<double>(n);
}

long long specialGems(long long locks, long long n) { return locks * n * 20; }

// Rises by a tenth every five levels, so levels 25 to 29 share one cap.
double growthCap(long long level) {
    // Tenths counted whole, so that level 25 gives the 0.6 the texts print.
    return static_cast<double>(static_cast<long long>(std::floor(static_cast<double>(level) / 5)) + 1) / 10;
}

// A cap of 0 or less gives 0 instead of a division by zero. The share is not clamped and can
// exceed 100.
double growthShare(double growth, double cap) { return cap > 0 ? 100 * growth / cap : 0; }

// A share of exactly 60 (0.36 of 0.6) must not pass for more through the
// rounding of its quotient.
bool aboveSixty(double share) { return share > 60 + 1e-9; }

Growths growthsIn(const json& v) {
    if (v.is_string()) return growthsFrom(v.get<std::string>());
    Growths out{};
    if (!v.is_array() && !v.is_object()) return out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double g = jnum(at(v, i + 1));
        // An infinity or NaN would spread through later sums and shares, so it counts as 0.
        out[i] = std::isfinite(g) ? g : 0;
    }
    return out;
}

namespace {

long long runsLeft(const json& payload) {
    const long long left = jint(at(payload, 3));
    return left > 0 ? left : 0;
}

}  // namespace

CultivationBatch CultivationBatch::from(const json& payload) {
    CultivationBatch b;
    const json& list = at(payload, 2);
    if (list.is_array() || list.is_object()) {
        for (std::size_t i = 1, n = count(list); i <= n; ++i) {
            PropsTable bonus;
            addPropPairs(bonus, jstr(at(list, i)));
            // Added even when the text held no bonus, so results keep their places and the last
            // stays the one on offer.
            b.results.push_back(std::move(bonus));
        }
    }
    b.left = runsLeft(payload);
    return b;
}

GrowthBatch GrowthBatch::from(const json& payload) {
    GrowthBatch b;
    const json& list = at(payload, 2);
    if (list.is_array() || list.is_object())
        for (std::size_t i = 1, n = count(list); i <= n; ++i) b.results.push_back(growthsIn(at(list, i)));
    b.left = runsLeft(payload);
    return b;
}

// Boxes 1, 3 and 5 give "1|3|5", and none gives "". The order is taken as passed, so the caller
// must supply it increasing.
std::string filterString(const std::vector<int>& checked) {
    std::string out;
    for (int box : checked) {
        if (!out.empty()) out += '|';
        out += std::to_string(box);
    }
    return out;
}

}  // namespace game
