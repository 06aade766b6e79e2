#pragma once
// The player's heroes, as `getPartner` sends them, and what the client
// computes of a hero: its stats and its power. A hero has no level of its
// own; every stat follows the player's level.

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/Model/Props.h"

namespace game {

// Five growth values: STR, DEX, INT, STA, MP.
using Growths = std::array<double, 5>;

// "a,b,c,d,e" as five numbers; missing or non-numeric values are 0.
Growths growthsFrom(const std::string& text);

struct PartnerRecord {
    long long partnerid = 0;  // also the wearer id of its gear
    std::string name;
    long long mainp = 0;  // main attribute 1..3, doubling as its class and the job its gear must fit
    long long picindex = 0;
    // Prop strings: base attributes, growth per player level, the accepted
    // cultivation bonus, the props of the gear it wears.
    std::string partnerbase, upep, oldep, partnerep;
    // Growth strings of special cultivation: accepted and last offered.
    std::string oldzhuanjing, newzhuanjing;
    std::string skill;  // skill ids, comma-separated

    // Read from the strings above when the record is made.
    PropsTable baseProps, upProps, oldProps, equipProps;
    Growths oldzhuanjingProps{}, newzhuanjingProps{};
    // The cultivation bonus last offered.
    PropsTable newProps;
    // Power as last drawn.
    double zhanli = 0;

    // The first four skill ids of `skill` (0 for a place that holds none).
    std::vector<long long> skillIds() const;

    static PartnerRecord from(const nlohmann::json& v);
};

// The heroes of a `getPartner` list in slot order. A record without a usable
// id (0, the player's own 1, or one already listed) cannot own gear apart
// from the others and is left out.
std::vector<PartnerRecord> partnerListFrom(const nlohmann::json& list);

// Every stat of a hero at the player's level, and its power.
struct PartnerStats {
    PropsTable props;
    long long power = 0;

    double value(int prop) const { return propValue(props, prop); }
};

// The hero's attributes (base, growth and cultivation, then gear and the
// percentage boosters 41..44), the derived stats with its main attribute,
// the special-cultivation growths, each stat raised by its booster (MP has
// none and is not made whole) and the power over all of them.
PartnerStats partnerStats(const PartnerRecord& hero, long long level);

}  // namespace game
