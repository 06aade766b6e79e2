/*
 * Derives a rune's grade, class and icon from its item id, gives the fusion chance and exchange
 * price, and unpacks the rune replies by position.
 */
#include "src/Model/Rune.h"

#include <fmt/format.h>

#include "src/Json.h"
#include "src/Model/Skill.h"

namespace game {

int runeGrade(long long itemid) { return skillGrade(itemid); }

int runeClass(long long itemid) {
    long long base = skillBase(itemid);
    while (base >= 10) base /= 10;
    return static_cast<int>(base);
}

std::string runeIcon(long long itemid) {
    // Class 2 and grade 4 give res/skill/1204.png.
    return fmt::format("res/skill/1{}0{}.png", runeClass(itemid), runeGrade(itemid));
}

int fusionRate(std::size_t n) {
    // Without this return, n - 1 would wrap around below. Counts above five use the last entry: 7
    // runes show 100.
    if (n == 0) return 0;
    return kFusionRate[std::min(n, kFusionRate.size()) - 1];
}

long long exchangeCost(int grade) {
    switch (grade) {
        case 2:
            return 50;
        case 3:
            return 200;
        case 4:
            return 750;
        case 5:
            return 2500;
        default:
            return 0;
    }
}

FuwenInfo FuwenInfo::from(const json& payload) {
    return {jint(at(payload, 2)), jint(at(payload, 3)), jnum(at(payload, 4))};
}

RunesOfGrade RunesOfGrade::from(const json& payload) { return {skillIds(at(payload, 2))}; }

// Braced values follow the member order of the struct, so reordering its members would change
// their meaning.
FusionReply FusionReply::from(const json& payload) {
    return {jint(at(payload, 1)), itemGains(at(payload, 2)), jnum(at(payload, 3))};
}

RuneEntries RuneEntries::from(const json& payload) { return {itemGains(at(payload, 2)), jnum(at(payload, 3))}; }

}  // namespace game
