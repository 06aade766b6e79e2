#pragma once
// One offer of the secret shop, as `getShopSM` lists it; the manor's market
// sells the same records. The client shows its price and never computes it.

#include <nlohmann/json.hpp>
#include <string>

namespace game {

struct SecretShopRecord {
    long long index = 0;  // slot, the grid's order key (higher first); 6 to 8 are VIP slots
    long long itemid = 0;
    double num = 0;
    long long frame = 0;  // grade: name colour and tile frame
    std::string ename;
    long long ctype = 0;  // cost kind 1..5, see costTypeName
    double cnum = 0;      // cost amount
    long long buy = 0;    // 1 bought
    long long rate = 0;   // discount badge 8, 5 or 1; others none

    static SecretShopRecord from(const nlohmann::json& v);
};

// The name of a cost kind: 1 "Gold", 2 "Gems", 3 "Smelt Pts", 4 "Rep",
// 5 "Honor"; "" for any other.
std::string costTypeName(long long ctype);

}  // namespace game
