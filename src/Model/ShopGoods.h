#pragma once
// The shop's goods: the daily shop's goods ids, which encode what is sold,
// its grade, currency and discount, the prices the client shows for them,
// the daily shop's reply, the paid refresh ladder and the Fortune rate. The
// secret shop's offers are src/Model/SecretShopRecord.h.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ConfigData;

// A goods id X * 10000 + L, taken apart.
struct GoodsCode {
    long long id = 0;
    long long x = 0;
    long long slot = 0;   // floor(L / 1000): the grid's order, higher first
    long long r = 0;      // L mod 1000; 0: no tile
    long long grade = 0;  // r mod 10
    bool gems = false;    // (r mod 100) >= 20
    long long tenths = 0; // 10 - floor(r / 100): the discount scheme's price in tenths
    bool gear() const { return x >= 1000; }
    long long itemId() const { return x / 10; }
    long long itemCount() const { return x % 10 == 0 ? 10 : x % 10; }
};
GoodsCode decodeGoods(long long id);

// What a goods id offers, as the tiles and the detail dialogs take it.
struct ShopOffer {
    long long eid = 0;
    std::string ename;
    long long star = 0;
    int buytype = 1;  // 1 gold, 2 gems
    long long ceid = 0;
    long long price = 0;
    long long cheap = 0;  // tenths; 0 in the plain scheme
    int senior = 0;       // 1: a VIP slot of the discount scheme
    int isItem = 1;       // 1 gear, 2 an item
    long long num = 1;
};
// `discountScheme`: the reply's `v` is 1. A price the tables lack is the
// catch-all 1, logged.
ShopOffer shopOffer(const GoodsCode& code, bool discountScheme, const ConfigData& cfg);

// The reply of `getShopnew1` and `resetShop1` (element 2).
struct ShopReply {
    long long reset = 0;
    long long reset1 = 0;
    double ts = 0;
    long long n = 0;
    long long v = 0;
    std::vector<long long> goods;  // above 10 only
    std::vector<long long> buys;   // non-zero only
    static ShopReply from(const nlohmann::json& v);
};

// A comma-separated list of goods ids, each read as a whole 64-bit number;
// what is not one reads as 0.
std::vector<long long> goodsIds(std::string_view text);

// The badge of a discount (8, 5 or 1 tenths), or "".
std::string discountBadge(long long tenths);
// Gems for the k-th paid refresh of the day; halved during the two sales.
long long refreshCost(long long k, bool onSale);
// The Fortune rate in percent after n purchases of the day.
long long fortuneRate(long long n);

}  // namespace game
