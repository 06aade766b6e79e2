#pragma once
// The tutorial topics the server keeps for the player, as `getGuideInfo`
// sends them: guide id -> progress (0 unseen, 1 seen; `boss` counts the boss
// tips seen).

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace game {

struct GuideInfoRecord {
    // In the order of the reply; values as whole numbers.
    std::vector<std::pair<std::string, long long>> topics;

    // Reads the payload's [2]; anything but an object of topics gives none.
    static GuideInfoRecord from(const nlohmann::json& v);
};

}  // namespace game
