#pragma once
// The timed bonuses the player holds, as `getUserBuff` lists them.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct BuffRecord {
    std::string name;       // the buff's (or set's) name
    long long bpvalue = 0;  // prop id of the bonus
    double bvalue = 0;      // size of the bonus in ten-thousandths
    long long num = 0;      // 2 for a set bonus
    std::string imgs;       // icon path
    double endts = 0;       // end time, server seconds

    bool isSet() const { return num == 2; }
    static BuffRecord from(const nlohmann::json& v);
};

// The reply's list sorted by end time, earliest first (ties keep the server's
// order); none when the value is no list. Entries that are no object are skipped.
std::optional<std::vector<BuffRecord>> buffListFrom(const nlohmann::json& list);

}  // namespace game
