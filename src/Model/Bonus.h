#pragma once
// The bonus tables and the sheet figures that follow from static tables alone:
// the same rules serve the player's own record, a hero and another player's
// profile, so none of them writes anyone's tables but the one it returns.

#include <map>
#include <optional>
#include <vector>

#include "src/Model/Gear.h"
#include "src/Model/Props.h"

namespace game {

struct BuffRow;
struct LoadedTables;

// --- bonus tables (prop id -> value)
// Passive skills: one prop each from a value of the skill's buff row; a later
// skill of the same prop replaces the earlier.
PropsTable skillBonus(const LoadedTables& cfg, const std::vector<long long>& skills);
// Elements 1..4 at their levels (a missing level counts 0).
PropsTable elementBonus(const LoadedTables& cfg, const std::map<long long, long long>& levels);
// The medal's class skills, each value doubled when `doubled` (five stars).
PropsTable seniorBonus(const LoadedTables& cfg, const std::vector<long long>& skills, bool doubled);
// Manor research: the research row's value times its level.
PropsTable manorBonus(const LoadedTables& cfg, const std::map<long long, long long>& research);

// The value of a prop in the `svalue` of the element row `key` (element *
// 10000 + level); 0 at level 0, for an unknown row or an unlisted prop.
double elementSvalue(const LoadedTables& cfg, long long key, int prop);
// Value `position` (from 1) of a buff row's list for the skill: `bvalue` for a
// base skill, the grade's list for a graded one; 0 when there is none.
long long buffValueBySid(long long sid, const BuffRow& buff, std::size_t position);
// "prop|value" -> (prop, value); (0, 0) when malformed.
std::pair<int, double> propAndValue(const std::string& text);

// The tables a stat total sums: `all` at the prop itself, `boosting` at its
// booster prop, through `boosters` (prop id -> booster prop id).
struct StatTables {
    std::vector<const PropsTable*> all;
    std::vector<const PropsTable*> boosting;
    const std::map<int, int>* boosters = nullptr;

    double raw(int prop) const;
    // 1 + the booster's sum / 10000; none for a prop without booster.
    std::optional<double> boost(int prop) const;
    // The raw total raised by its booster and made whole; the raw total without one.
    double effective(int prop) const;
};

// --- sheet figures
// Prop id -> booster prop id for heroes and other players: the player's own
// map without the booster of prop 27.
const std::map<int, int>& heroBoosters();
// What one artifact tier gives each artifact prop.
const std::map<int, double>& artifactFactors();
// Another player's totals (a profile): `base` the job's attributes at the
// level, `gear` the worn gear's props, `bonus` the four bonus tables; each
// prop boosted through heroBoosters() by all of them, the derived props from
// the boosted attributes with the job's main attribute. Props 1..12, 26, 27
// and 31.
PropsTable otherPlayerTotals(PropsTable base, const PropsTable& gear, const std::vector<const PropsTable*>& bonus,
                             long long job, long long level);
// Artifact prop id -> its total over the worn gear (suit pieces left out).
// With `enhancementCounts` an artifact's tiers are its `advlv` plus
// min(`advlv`, the lowest enhancement among the worn gear); else `advlv`
// alone. A prop the factor table lacks is listed and adds 0.
std::map<int, double> artifactTotals(const std::vector<const GearRecord*>& worn, bool enhancementCounts);
// Enchant prop id -> its total in percent over the worn gear.
std::map<int, double> enchantTotals(const LoadedTables& cfg, const std::vector<const GearRecord*>& worn);

}  // namespace game
