#include "src/Model/ForgeInfo.h"

#include <algorithm>
#include <cmath>

#include "src/Json.h"

namespace game {

namespace {

// A gear record, or none for anything but an object.
std::optional<GearRecord> gearIn(const json& v) {
    if (!v.is_object()) return std::nullopt;
    return GearRecord::from(v);
}

}  // namespace

ForgeOffer ForgeOffer::from(const json& v) {
    ForgeOffer o;
    o.type = jstr(field(v, "type"));
    o.equip = gearIn(at(field(v, "equip"), 2));
    o.item = jint(field(v, "item"));
    return o;
}

ForgeInfo ForgeInfo::from(const json& v) {
    ForgeInfo f;
    static_cast<ForgeOffer&>(f) = ForgeOffer::from(v);
    f.forgepoint = jint(field(v, "forgepoint"));
    f.forgets = jnum(field(v, "forgets"));
    f.forgeneed = jint(field(v, "forgeneed"));
    f.resettime = jint(field(v, "resettime"));
    f.refreshcost = jint(field(v, "refreshcost"));
    f.equip2 = gearIn(field(v, "equip2"));
    f.equip3 = gearIn(field(v, "equip3"));
    f.dz3 = jint(field(v, "dz3"));
    return f;
}

long long smithyDiscount(long long base, long long smithyLevel) {
    // In hundredths, so that 70 % of 1000 is 700 and not 699; a product out
    // of range (a broken reply) is taken in floating point instead.
    long long percent = 0;
    long long scaled = 0;
    if (__builtin_mul_overflow(smithyLevel, 3, &percent) || __builtin_sub_overflow(100, percent, &percent) ||
        __builtin_mul_overflow(base, percent, &scaled))
        return whole(std::floor(static_cast<double>(base) * (1 - static_cast<double>(smithyLevel) * 0.03)));
    return scaled / 100 - (scaled % 100 < 0 ? 1 : 0);
}

long long artifactForgeGems(long long dz3) { return dz3 < 2 ? 0 : std::min((dz3 - 1) * 50, 200LL); }

}  // namespace game
