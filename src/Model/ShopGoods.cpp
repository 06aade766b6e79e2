/*
 * Turns the numeric goods ids of the daily shop into offers with a name, a currency and a shown
 * price, and reads the shop's reply. decodeGoods splits an id first; shopOffer then fills the
 * fields from the config tables and takes the price from the discount or the plain scheme.
 * ShopReply::from reads its id lists through goodsIds and filters them afterwards. The refresh
 * cost and the Fortune rate are formulas of their own and need no goods id.
 */
#include "src/Model/ShopGoods.h"

#include <charconv>
#include <cmath>
#include <map>

#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Log.h"

namespace game {

namespace {

// An exclusive bound: a goods id of exactly 10 is dropped too.
constexpr long long kSmallestGoods = 10;

// List prices in gems of the discount scheme.
const std::map<long long, long long> kGearGems = {{3, 50}, {4, 240}, {5, 2200}};
// Keyed by x and not by item id, so the pack size is part of the key: 105 is item 10 five times,
// 100 is item 10 ten times.
const std::map<long long, long long> kItemGems = {{40, 2200}, {41, 240}, {100, 300}, {105, 150}, {210, 220},
                                                  {213, 70},  {220, 650}, {221, 70}, {223, 200}, {230, 2200},
                                                  {231, 240}, {233, 700}, {611, 50}, {621, 240}, {631, 900}};
// The plain scheme: gold per level, gems by grade.
const std::map<long long, long long> kPlainGoldPerLevel = {{2, 500}, {3, 3000}};
// Charged as it stands, without the level.
const std::map<long long, long long> kPlainGems = {{3, 45}, {4, 288}};

// Multiplies before dividing, so a fraction can arise only in the last step, where it is rounded
// up: 70 at 5 tenths is 350 / 10 = 35.
long long tenthsOf(long long listPrice, long long tenths) {
    return static_cast<long long>(std::ceil(static_cast<double>(listPrice) * static_cast<double>(tenths) / 10));
}

// The price 1 keeps the tile usable, and the log line names the id whose table entry is absent.
long long catchAll(const GoodsCode& code) {
    cclog("shop: goods %d (code %d, grade %d) has no list price; shown at 1", code.id, code.x, code.grade);
    return 1;
}

// Gold prices exist here for grade 3 gear alone, at level x 3000: level 20 at 8 tenths costs
// 48000. Other gold goods end in the catch-all.
long long discountPrice(const GoodsCode& code, const ConfigData& cfg) {
    if (code.gear()) {
        if (!code.gems && code.grade == 3) {
            const EquipRow* row = findRow(cfg.cfg_equip, code.x);
            return row ? tenthsOf(row->lv * 3000, code.tenths) : catchAll(code);
        }
        if (code.gems)
            if (auto it = kGearGems.find(code.grade); it != kGearGems.end()) return tenthsOf(it->second, code.tenths);
        return catchAll(code);
    }
    if (code.gems)
        if (auto it = kItemGems.find(code.x); it != kItemGems.end()) return tenthsOf(it->second, code.tenths);
    return catchAll(code);
}

// Ignores the tenths. Gold prices need a level above 0; with lv at 0, as when the config row is
// absent, the price is looked up by grade in the gem table.
long long plainPrice(const GoodsCode& code, const ConfigData& cfg) {
    long long lv = 0;
    if (code.gear()) {
        if (const EquipRow* row = findRow(cfg.cfg_equip, code.x)) lv = row->lv;
    } else if (const ItemRow* row = findRow(cfg.cfg_item, code.itemId())) {
        lv = row->lv;
    }
    if (!code.gems && lv > 0) {
        if (auto it = kPlainGoldPerLevel.find(code.grade); it != kPlainGoldPerLevel.end()) return lv * it->second;
        return catchAll(code);
    }
    if (auto it = kPlainGems.find(code.grade); it != kPlainGems.end()) return it->second;
    return catchAll(code);
}

}  // namespace

// Example: 1056223 gives x 105 and L 6223, hence slot 6, r 223, grade 3, gems and 8 tenths. As x
// is below 1000 it is item 10 times 5, and the discount scheme asks 150 x 8 / 10 = 120 gems.
GoodsCode decodeGoods(long long id) {
    GoodsCode c;
    c.id = id;
    c.x = id / 10000;
    const long long l = id % 10000;
    c.slot = l / 1000;
    c.r = l % 1000;
    c.grade = c.r % 10;
    c.gems = c.r % 100 >= 20;
    // For ids from 0 up this stays between 1 and 10, where 10 is the full price.
    c.tenths = 10 - c.r / 100;
    return c;
}

// A goods id without a config row still yields an offer, with an empty name.
ShopOffer shopOffer(const GoodsCode& code, bool discountScheme, const ConfigData& cfg) {
    ShopOffer o;
    o.eid = code.id;
    o.star = code.grade;
    o.buytype = code.gems ? 2 : 1;
    if (code.gear()) {
        o.ceid = code.x;
        o.isItem = 1;
        o.num = 1;
        if (const EquipRow* row = findRow(cfg.cfg_equip, code.x)) o.ename = row->ename;
    } else {
        o.ceid = code.itemId();
        o.isItem = 2;
        o.num = code.itemCount();
        if (const ItemRow* row = findRow(cfg.cfg_item, code.itemId())) o.ename = row->name;
    }
    // The plain scheme leaves cheap and senior at their default 0.
    if (discountScheme) {
        o.cheap = code.tenths;
        o.senior = code.slot >= 6 && code.slot <= 8 ? 1 : 0;
        o.price = discountPrice(code, cfg);
    } else {
        o.price = plainPrice(code, cfg);
    }
    return o;
}

std::vector<long long> goodsIds(std::string_view text) {
    std::vector<long long> ids;
    for (const std::string& piece : splitText(text, ',')) {
        std::string_view p = piece;
        while (!p.empty() && p.front() == ' ') p.remove_prefix(1);
        while (!p.empty() && p.back() == ' ') p.remove_suffix(1);
        long long id = 0;
        auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), id);
        // The whole piece must be a number: "12a", an empty piece or one too large for 64 bits
        // becomes 0. It keeps its place in the list, and the caller decides whether to drop it.
        ids.push_back(ec == std::errc() && end == p.data() + p.size() ? id : 0);
    }
    return ids;
}

namespace {
// A list field: a comma-separated text, an array of ids, or a single id.
std::vector<long long> idsField(const json& v) {
    if (v.is_string()) return goodsIds(v.get<std::string>());
    if (v.is_number_integer()) return {v.get<long long>()};
    if (v.is_number()) return {jint(v)};
    std::vector<long long> ids;
    if (v.is_array() || v.is_object())
        for (std::size_t i = 1, n = count(v); i <= n; ++i) {
            const json& e = at(v, i);
            // Lists inside the list are skipped, so the recursion ends after one level. A text
            // element may itself hold several ids separated by commas.
            if (e.is_string() || e.is_number()) {
                const std::vector<long long> one = idsField(e);
                ids.insert(ids.end(), one.begin(), one.end());
            }
        }
    return ids;
}
}  // namespace

ShopReply ShopReply::from(const json& v) {
    ShopReply r;
    r.reset = jint(field(v, "reset"));
    r.reset1 = jint(field(v, "reset1"));
    r.ts = jnum(field(v, "ts"));
    r.n = jint(field(v, "n"));
    r.v = jint(field(v, "v"));
    // The zeros left by unreadable pieces fall out here as well, being below the bound.
    for (long long id : idsField(field(v, "goods")))
        if (id > kSmallestGoods) r.goods.push_back(id);
    // The bound for goods does not apply here; small ids stay.
    for (long long id : idsField(field(v, "buys")))
        if (id != 0) r.buys.push_back(id);
    return r;
}

std::string discountBadge(long long tenths) {
    switch (tenths) {
        case 8:
            return "res/ui/images/img_208.png";
        case 5:
            return "res/ui/images/img_209.png";
        case 1:
            return "res/ui/images/img_210.png";
        default:
            return "";
    }
}

// The ladder is 50 for the first, 100 up to the third, 200 up to the sixth, 350 up to the tenth
// and 500 from then on. On sale the seventh costs 175.
long long refreshCost(long long k, bool onSale) {
    long long cost = k < 1 ? 0 : k == 1 ? 50 : k <= 3 ? 100 : k <= 6 ? 200 : k <= 10 ? 350 : 500;
    return onSale ? whole(static_cast<double>(cost) * 0.5) : cost;
}

// Starts at 100 and flattens out towards 500: n = 5 gives 2000 / 25 + 100 = 180, n = 20 gives 300.
// Raising negative counts to 0 also keeps the divisor away from zero.
long long fortuneRate(long long n) {
    if (n < 0) n = 0;  // a count the server cannot mean
    return whole(static_cast<double>(n) * 400 / static_cast<double>(n + 20) + 100);
}

}  // namespace game
