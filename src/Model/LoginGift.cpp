#include "src/Model/LoginGift.h"

#include "src/Json.h"

namespace game {

LoginGiftRecord LoginGiftRecord::from(const nlohmann::json& v) {
    LoginGiftRecord r;
    r.coin = jnum(field(v, "coin"));
    r.g = jnum(field(v, "g"));
    const json& equip = field(v, "equip");
    const json& gear = at(equip, 2);
    // A flag without a gear record brings nothing to book.
    if (!absent(at(equip, 1)) && gear.is_object()) r.equip = GearRecord::from(gear);
    return r;
}

}  // namespace game
