/*
 * Reads prop strings into a table and derives the secondary stats from it. Both steps add to what
 * the table holds, so several strings can be summed first; the derivation must then run once,
 * after attributes 1 to 4 are final, because a second run would add its shares again.
 */
#include "src/Model/Props.h"

#include <cstdint>

#include "src/Json.h"

namespace game {

const std::map<int, int>& statBoosters() {
    // Props 10 and 11 share booster 14, so both ends of the damage range rise by the same
    // percentage.
    static const std::map<int, int> kBoosters = {{1, 41},  {2, 42},  {3, 43},  {4, 44},  {5, 48},
                                                 {6, 34},  {7, 35},  {8, 36},  {9, 37},  {10, 14},
                                                 {11, 14}, {12, 38}, {26, 39}, {27, 40}, {31, 33}};
    return kBoosters;
}

void addPropPairs(PropsTable& table, const std::string& pairs) {
    for (const auto& piece : splitText(pairs, ',')) {
        auto parts = splitText(piece, '|');
        if (parts.empty()) continue;
        long long id = jint(json(parts[0]));
        // Checked before the cast to int, which could otherwise turn an oversized id into that of
        // another prop.
        if (id < INT32_MIN || id > INT32_MAX) continue;
        double value = parts.size() > 1 ? jnum(json(parts[1])) : 0;
        table[static_cast<int>(id)] += value;
    }
}

void addSecondProps(PropsTable& P, int mainAttr, long long level) {
    const double L = static_cast<double>(level);
    P[26] = propValue(P, 26) + propValue(P, 4) * 10;
    P[27] = propValue(P, 27) + L * 20;
    P[31] = propValue(P, 31) + propValue(P, 1);
    // The level counts squared: at level 10 with prop 1 at 100, this adds 60 + 60 = 120.
    P[7] = static_cast<double>(whole(propValue(P, 7) + propValue(P, 1) * 0.6 + 0.6 * L * L));
    P[8] = propValue(P, 8) + propValue(P, 2) * 0.2;
    P[12] = propValue(P, 12) + propValue(P, 2);
    P[6] = propValue(P, 6) + propValue(P, 3);
    P[9] = propValue(P, 9) + propValue(P, 4);
    P[5] = propValue(P, 5);
    P[46] = propValue(P, 46);
    P[47] = propValue(P, 47);
    P[10] = propValue(P, 10) + propValue(P, mainAttr) * 0.5;
    P[11] = propValue(P, 11) + propValue(P, mainAttr);
}

}  // namespace game
