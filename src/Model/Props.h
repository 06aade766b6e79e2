#pragma once
// Props tables and the rules every stat sheet shares: the prop-string
// reader, the derived props and the percentage boosters.

#include <map>
#include <string>

namespace game {

// prop id -> value
using PropsTable = std::map<int, double>;

// The value of a prop; a missing one counts 0.
inline double propValue(const PropsTable& table, int prop) {
    auto it = table.find(prop);
    return it == table.end() ? 0 : it->second;
}

// Prop id -> the percentage prop (in ten-thousandths) that raises it.
const std::map<int, int>& statBoosters();

// Adds each "id|value" pair of a comma-separated text into the table; a
// repeated id sums, a missing value counts 0.
void addPropPairs(PropsTable& table, const std::string& pairs);

// Adds the derived props in place to a table that holds the final attributes
// 1..4: HP, MP, resistances, hit, evasion, critical, toughness and the damage
// range from the main attribute `mainAttr` (the prop 1..3 it names; 0 adds no damage).
void addSecondProps(PropsTable& P, int mainAttr, long long level);

}  // namespace game
