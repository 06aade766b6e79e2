#pragma once
// What a won fight, a sweep or a combat report brought, booked into the player
// record and the bag by one function. Each screen writes its own text about
// the same gains apart from the booking, so booking is the same everywhere
// and texts stay as their screens word them.

#include <vector>

#include "src/Model/BattleLog.h"
#include "src/Model/Gear.h"
#include "src/Model/OfflineReport.h"

namespace game {

class Client;
class ConfigData;

// Amounts of 0 are not booked: the caller leaves out what its screen does not
// book. (The lists have initialisers so that a caller may name only some fields.)
struct Rewards {
    double exp = 0;                  // addUserExp
    double gold = 0;                 // addUserCoin
    double essence = 0;              // addUserJinghua (item 3 of the bag)
    double gems = 0;                 // `ug` of the player record
    double medalExp = 0;             // addUserSeniorExp
    std::vector<GearRecord> gear{};  // into the bag as new
    std::vector<ItemGain> items{};
    // Only an opened chest (contents and count not 0) is booked: one key
    // (item box - 10) leaves the bag and the contents enter it.
    std::vector<ChestEntry> chests{};
};

// Books the rewards in the order of the fields above, and marks and redraws
// the bag when anything went into it.
void bookRewards(Client& client, const Rewards& rewards);

// The gear of the drops that go into the bag (kind 1); sold drops bring nothing.
std::vector<GearRecord> keptGear(const std::vector<DropEntry>& drops);
// The entries whose id and count are above 0 and whose id has a row in cfg_item.
std::vector<ItemGain> knownItems(const ConfigData& cfg, const std::vector<ItemGain>& items);

}  // namespace game
