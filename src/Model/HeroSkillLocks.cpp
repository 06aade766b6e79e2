/*
 * Packs four locked skill ids into a twelve-digit text and back, and computes the price of a
 * refresh and the slots open at a level.
 */
#include "src/Model/HeroSkillLocks.h"

#include <fmt/format.h>

#include <cmath>

#include "src/Json.h"

namespace game {

std::string skillLockKey(long long partnerid, long long type) { return fmt::format("lock{}{}", partnerid, type); }

SkillLocks decodeSkillLocks(const std::string& stored) {
    long long v = whole(textNum(stored));
    if (v < 0) v = 0;
    SkillLocks locks{};
    // The last slot sits in the lowest three digits, so slots fill from the right: "012000345007"
    // gives 7, 345, 0, then 12.
    for (std::size_t i = locks.size(); i-- > 0;) {
        locks[i] = v % 1000;
        v /= 1000;
    }
    return locks;
}

std::string encodeSkillLocks(const SkillLocks& locks) {
    std::string out;
    for (long long id : locks) out += fmt::format("{:03d}", id >= 0 && id <= 999 ? id : 0);
    return out;
}

long long heroSkillPrice(long long refreshes, long long locked) {
    if (refreshes <= 3) return 0;
    // With 12 refreshes and 1 lock: floor(sqrt(9)) is 3, times 10, times 2, makes 60.
    return static_cast<long long>(std::floor(std::sqrt(static_cast<double>(refreshes - 3)))) * 10 * (1 + locked);
}

int heroSkillSlots(long long level) {
    if (level >= 35) return 4;
    if (level >= 25) return 3;
    if (level >= 15) return 2;
    if (level >= 5) return 1;
    return 0;
}

}  // namespace game
