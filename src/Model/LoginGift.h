#pragma once
// The seven-day login reward as the claim reply sends it.

#include <nlohmann/json.hpp>
#include <optional>

#include "src/Model/Gear.h"

namespace game {

struct LoginGiftRecord {
    double coin = 0;  // gold
    double g = 0;     // gems
    // The bonus gear of `equip` = [flag, gear record]; none when the flag is 0 or missing.
    std::optional<GearRecord> equip;

    static LoginGiftRecord from(const nlohmann::json& v);
};

}  // namespace game
