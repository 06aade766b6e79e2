#pragma once
// The hero skill locks kept on the device, and the refresh price. A hero's
// locks are one text under "lock" + its id + its main attribute: four
// three-digit fields, the id locked in slots 1 to 4, "000" for a free slot.

#include <array>
#include <string>

namespace game {

using SkillLocks = std::array<long long, 4>;

// The store key of a hero's locks, e.g. hero 57 of main attribute 2: "lock572".
std::string skillLockKey(long long partnerid, long long type);
// The stored text read as a number, its four three-digit fields from the
// left; an absent, non-numeric or negative value locks nothing.
SkillLocks decodeSkillLocks(const std::string& stored);
// Twelve digits; an id that three digits cannot hold is stored as a free slot,
// so that it cannot shift the other slots.
std::string encodeSkillLocks(const SkillLocks& locks);

// Gems of a refresh after `refreshes` refreshes with `locked` skills locked:
// free up to 3, then floor(sqrt(n - 3)) x 10 x (1 + locked).
long long heroSkillPrice(long long refreshes, long long locked);

// Skill slots of a hero at a player level: 1 from 5, 2 from 15, 3 from 25, 4 from 35.
int heroSkillSlots(long long level);

}  // namespace game
