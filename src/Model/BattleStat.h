#pragma once
// The farming statistics a fight reply carries in `stat`: five figures of the
// farmed map, counted from 1 as the server lists them.

#include <array>
#include <nlohmann/json.hpp>

namespace game {

struct BattleStatRecord {
    // [1] win rate in percent, [2] fights per hour, [3] gold per hour,
    // [4] experience per hour, [5] a drop figure; a missing or non-numeric
    // figure reads 0.
    std::array<double, 5> figures{};

    double operator[](int n) const { return figures.at(static_cast<std::size_t>(n - 1)); }
    static BattleStatRecord from(const nlohmann::json& v);
};

}  // namespace game
