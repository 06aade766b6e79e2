/*
 * Answers questions about jewels and sockets from plain ids and a gear's fields, and works out
 * drill and upgrade prices. socketAt builds on gemIds, which splits the gear's gemstr; the other
 * functions stand alone.
 */
#include "src/Model/Gem.h"

#include <algorithm>
#include <cmath>

#include "src/Json.h"
#include "src/Model/Gear.h"

namespace game {

namespace {
constexpr long long kFirstDrillItem = 41;
constexpr long long kCoinPerLevel = 1000;
}  // namespace

bool isJewel(long long itemid) {
    const long long type = itemid / 100;
    const long long level = itemid % 100;
    return itemid > 0 && type >= 1 && type <= 4 && level >= 1 && level <= 15;
}

std::vector<long long> gemIds(const std::string& gemstr) {
    std::vector<long long> ids;
    if (gemstr.empty()) return ids;
    for (const std::string& part : splitText(gemstr, ',')) ids.push_back(whole(textNum(part)));
    return ids;
}

SocketView socketAt(const GearRecord& gear, int i) {
    // The default view is Undrilled, so a socket beyond the drilled count never shows a jewel,
    // even if gemstr names one.
    if (i > gear.sock) return {};
    const std::vector<long long> ids = gemIds(gear.gemstr);
    // A gemstr shorter than the drilled count leaves the later sockets Empty.
    const long long gem = i >= 1 && static_cast<std::size_t>(i) <= ids.size() ? ids[i - 1] : 0;
    return {gem == 0 ? SocketState::Empty : SocketState::Holding, gem};
}

long long drillCoin(const GearRecord& gear) { return gear.lv * kCoinPerLevel; }

long long drillItem(int socket) { return kFirstDrillItem + socket - 2; }

long long upgradeCoin(double coin, double discount) {
    // A discount of 500 is 5 percent: 1001 coins become 950.95, floored to 950.
    return static_cast<long long>(std::floor(coin * (1 - discount / 10000)));
}

double luckPercent(double uluck, double maxluck) {
    // Returning here also keeps the division below from meeting a zero maximum.
    if (maxluck <= 0) return 100;
    return std::clamp(100 * uluck / maxluck, 0.0, 100.0);
}

}  // namespace game
