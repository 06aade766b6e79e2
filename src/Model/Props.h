#pragma once

#include <map>

namespace game {

// prop id -> value
using PropsTable = std::map<int, double>;

// The value of a prop; a missing one counts 0.
inline double propValue(const PropsTable& table, int prop) {
    auto it = table.find(prop);
    return it == table.end() ? 0 : it->second;
}

}  // namespace game
