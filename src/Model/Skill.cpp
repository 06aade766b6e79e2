/*
 * Takes skill ids apart by their decimal digits and moves lists of them between JSON, text and
 * vectors. The readers drop ids that are not above 0, while joinSkillIds writes what it is given.
 */
#include "src/Model/Skill.h"

#include "src/Json.h"

namespace game {

// Cuts digits from the right until three are left: 1234 gives 123.
long long skillBase(long long sid) {
    while (sid >= 1000) sid /= 10;
    return sid;
}

// Longer ids are cut to four digits first, so 12345 gives grade 4.
int skillGrade(long long sid) {
    if (sid < 1000) return 0;
    while (sid >= 10000) sid /= 10;
    return static_cast<int>(sid % 10);
}

std::vector<long long> skillIds(const json& v) {
    std::vector<long long> out;
    if (v.is_array() || v.is_object()) return positiveIds(v);
    // A single number takes this path too, as a text with one piece.
    for (const auto& piece : splitText(jstr(v), ',')) {
        long long id = jint(json(piece));
        if (id > 0) out.push_back(id);
    }
    return out;
}

std::string joinSkillIds(const std::vector<long long>& ids) {
    std::string out;
    for (long long id : ids) {
        if (!out.empty()) out += ",";
        out += std::to_string(id);
    }
    return out;
}

SkillSetReply SkillSetReply::from(const json& payload) {
    return {skillIds(at(payload, 2)), jnum(at(payload, 3))};
}

std::vector<long long> learntSkillIds(const json& payload) {
    std::vector<long long> out;
    const json& list = at(payload, 2);
    if (!list.is_array() && !list.is_object()) return out;
    const std::size_t n = count(list);
    for (std::size_t i = 1; i <= n; ++i)
        if (long long id = jint(at(list, i)); id > 0) out.push_back(id);
    return out;
}

}  // namespace game
