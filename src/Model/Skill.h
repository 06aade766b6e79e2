#pragma once
// Skill ids and the skill lists the server sends. A skill id is the key of
// the skill table: three digits a base skill whose first digit is its class,
// four digits that base at grade 1 to 5 (base x 10 + grade).

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

// The base skill of an id: its first three digits (an id of three or fewer is its own).
long long skillBase(long long sid);
// Its grade: the fourth digit, 0 for a base skill.
int skillGrade(long long sid);

// The ids above 0 of a comma-separated list (text or a single number) or of a
// list of ids, in order.
std::vector<long long> skillIds(const nlohmann::json& v);
// The ids joined by "," without blanks, as a list goes to the server; "" for none.
std::string joinSkillIds(const std::vector<long long>& ids);

// The reply of the four list setters (setSkill, setPvpSkill, setCvcSkill,
// setBossSkill) once accepted: the list the server took and, for the PvE
// list, the player's power.
struct SkillSetReply {
    std::vector<long long> accepted;
    double power = 0;

    static SkillSetReply from(const nlohmann::json& payload);
};

// The learnt skill ids of an accepted `getUserAllSkill`: [2], a list of ids
// (numbers or numeric text); anything else gives none, ids not above 0 are skipped.
std::vector<long long> learntSkillIds(const nlohmann::json& payload);

}  // namespace game
