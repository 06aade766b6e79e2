/*
 * Fills the abyss records field by field through the shared JSON readers, so a missing number
 * becomes 0 and a missing text empty, and works out prices and rewards by table and rounding.
 */
#include "src/Model/Abyss.h"

#include <algorithm>
#include <array>

#include "src/Json.h"

namespace game {

AbyssInfoRecord AbyssInfoRecord::from(const json& v) {
    AbyssInfoRecord r;
    r.level = jint(field(v, "level"));
    r.addlevel = jint(field(v, "addlevel"));
    r.num = jint(field(v, "num"));
    r.bname = jstr(field(v, "bname"));
    r.failure = jint(field(v, "failure"));
    r.picindex = field(v, "picindex");
    r.items = itemGains(field(v, "items"));
    r.skill = jstr(field(v, "skill"));
    return r;
}

long long abyssTryCost(long long num) {
    static constexpr std::array<long long, 5> kCost{30, 80, 150, 250, 400};
    // A num of 3 costs 30, 4 costs 80, 7 and more 400; below 3 the clamp gives 30 as well.
    return kCost[static_cast<std::size_t>(std::clamp(num - kAbyssFreeTries, 0LL, 4LL))];
}

namespace {
// Rounds up to whole tens: 20 gives 2 and 21 gives 3, so floor 21 aims at floor 30 for 300 gems.
long long tenths(long long level) { return level > 0 ? (level + 9) / 10 : -(-level / 10); }
}  // namespace

long long abyssMilestoneFloor(long long level) { return tenths(level) * 10; }
long long abyssMilestoneGems(long long level) { return std::min(tenths(level), 10LL) * 100; }

AbyssClimberRecord AbyssClimberRecord::from(const json& v) {
    AbyssClimberRecord r;
    r.ulv = jint(field(v, "ulv"));
    r.uname = jstr(field(v, "uname"));
    r.ujob = jint(field(v, "ujob"));
    r.senior = jint(field(v, "senior"));
    r.level = jint(field(v, "level"));
    return r;
}

}  // namespace game
