#pragma once
// Jewels and the sockets that hold them: which item ids are jewels, what a
// socket of a gear holds, and the prices and fortune bar of an upgrade.

#include <string>
#include <vector>

namespace game {

struct GearRecord;

// Item ids type x 100 + level, type 1 to 4 (STR, DEX, INT, STA), level 1 to 15.
bool isJewel(long long itemid);

// The jewel ids of the sockets in order (0 for an empty socket); an entry
// that is missing or not a number counts 0.
std::vector<long long> gemIds(const std::string& gemstr);

enum class SocketState { Empty, Holding, Undrilled };

struct SocketView {
    SocketState state = SocketState::Undrilled;
    long long gem = 0;  // the jewel held, 0 for none
};

// Socket i (1 to 4) of the gear.
SocketView socketAt(const GearRecord& gear, int i);

// The gold price of socket 1 (the gear level in thousands), or the drill
// item (41, 42, 43) sockets 2 to 4 take.
long long drillCoin(const GearRecord& gear);
long long drillItem(int socket);

// The gold an upgrade costs after the guild discount (in ten-thousandths).
long long upgradeCoin(double coin, double discount);

// How full the fortune bar is, 0 to 100; a maximum of 0 or less fills it.
double luckPercent(double uluck, double maxluck);

}  // namespace game
