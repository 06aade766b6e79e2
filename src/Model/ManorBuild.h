#pragma once
// The manor's building record (`Manor.buildInfo`): the levels of the five
// buildings and what is under way, as the second element of `getMyBuildInfo`
// and of every manor command that changes the manor.

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace game {

// Building types, as every record field, command and dialog names them.
enum ManorBuilding { kCity = 1, kSmithy = 2, kMarket = 3, kTraining = 4, kMine = 5 };
inline constexpr int kManorBuildings = 5;
inline constexpr long long kManorTopLevel = 10;

struct ManorBuildRecord {
    std::string bname;
    // build1 .. build5 by type; absent when the record lacks the field.
    std::array<std::optional<long long>, kManorBuildings> builds{};
    long long building = 0;  // type under construction, 0 none
    double ts = 0;           // its seconds left
    long long build4id = 0;
    double build4ts = 0;
    long long build5type = 0;
    double build5ts = 0;

    // The level of a building type 1..5; 0 when absent or for another type.
    long long level(int type) const;
    bool hasLevel(int type) const;
    // A construction the screen counts down: a building and seconds left.
    bool constructing() const { return building > 0 && ts > 0; }

    static ManorBuildRecord from(const nlohmann::json& v);
};

}  // namespace game
