#pragma once
// The server's record of the player's smelting and forging state, held by a
// forge parent (the smelting dialog or the manor's smithy), and the rules of
// what forging costs.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/Model/Gear.h"

namespace game {

// What the normal forging tab offers, and what a forge yields: a gear or an item.
struct ForgeOffer {
    std::string type;               // "equip" or "item"
    std::optional<GearRecord> equip;  // the second element of the `equip` list
    long long item = 0;

    bool isItem() const { return type == "item"; }
    // The fields `type`, `equip` and `item` of an object; a gear list without
    // a record in its second element leaves `equip` unset.
    static ForgeOffer from(const nlohmann::json& v);
};

struct ForgeInfo : ForgeOffer {
    long long forgepoint = 0;   // smelt points owned
    double forgets = 0;         // a Unix time; stale 60 s past it
    long long forgeneed = 0;    // the normal offer's cost before the smithy discount
    long long resettime = 0;    // free refreshes left, shared by the three tabs
    long long refreshcost = 0;  // gems a refresh costs now; 0 while free
    std::optional<GearRecord> equip2;  // the orange tab's offer
    std::optional<GearRecord> equip3;  // the artifact tab's offer
    long long dz3 = 0;                 // artifact forgings today

    static ForgeInfo from(const nlohmann::json& v);
};

// Smelt points the orange and artifact tabs cost before the discount.
inline constexpr long long kOrangeForgeCost = 3000;
inline constexpr long long kArtifactForgeCost = 20000;

// A smelt-point or reputation cost lowered by 3 % per smithy level, floored.
long long smithyDiscount(long long base, long long smithyLevel);
// The gems an artifact forging costs after `dz3` forgings today: the first
// two are free, then 50 more each up to 200.
long long artifactForgeGems(long long dz3);

}  // namespace game
