/*
 * Copies one shop offer from JSON by key and names the currency of its price.
 */
#include "src/Model/SecretShopRecord.h"

#include "src/Json.h"

namespace game {

SecretShopRecord SecretShopRecord::from(const json& v) {
    SecretShopRecord r;
    r.index = jint(field(v, "index"));
    r.itemid = jint(field(v, "itemid"));
    r.num = jnum(field(v, "num"));
    r.frame = jint(field(v, "frame"));
    r.ename = jstr(field(v, "ename"));
    r.ctype = jint(field(v, "ctype"));
    r.cnum = jnum(field(v, "cnum"));
    r.buy = jint(field(v, "buy"));
    r.rate = jint(field(v, "rate"));
    return r;
}

std::string costTypeName(long long ctype) {
    static const char* const kNames[] = {"Gold", "Gems", "Smelt Pts", "Rep", "Honor"};
    // The range test comes before the lookup because kinds start at 1 and the array at 0: kind 2
    // takes entry 1, "Gems".
    return ctype >= 1 && ctype <= 5 ? kNames[ctype - 1] : "";
}

}  // namespace game
