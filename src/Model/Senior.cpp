/*
 * Looks up advanced classes and their skills, computes medal progress and costs, and unpacks the
 * replies of the class functions. Medal progress is worked out in two steps: the experience and
 * stars become an amount and a step, and percent() turns these into the bar's value. Replies are
 * read by position, with the four fight-mode lists taken as one consecutive block.
 */
#include "src/Model/Senior.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Model/Props.h"
#include "src/Model/Skill.h"

namespace game {

namespace {

constexpr SeniorClass kClasses[] = {
    {4, 1, 1, "Berserker", "Violence Aesthetics for Warriors.", 367, "Berserker's Fury"},
    {5, 1, 2, "Paladin", "I will ensure enemies focus on me.", 368, "Paladin's Judgement"},
    {6, 2, 1, "Beast Master", "Feel the rage of beast spirit!", 369, "Beast Master's Will"},
    {7, 2, 2, "Ranger", "Troops is gathering up!", 370, "Ranger's Pride"},
    {8, 3, 1, "Arcanist", "The insatiable thirst for magic\u2026", 372, "Arcanist's Brand"},
    {9, 3, 2, "Conjurer", "The battle fairy is here!", 373, "Conjurer Mastery"},
};

constexpr std::array<long long, 5> kMasteryCost{300, 600, 900, 1500, 2500};

// Reads four consecutive positions beginning at `first`: 2 covers [2] to [5], 5 covers [5] to [8].
FightSkillLists fightLists(const json& payload, std::size_t first) {
    FightSkillLists lists;
    for (std::size_t i = 0; i < lists.size(); ++i) lists[i] = seniorSkillIds(at(payload, first + i));
    return lists;
}

}  // namespace

const SeniorClass* seniorClass(long long id) {
    for (const auto& c : kClasses)
        if (c.id == id) return &c;
    return nullptr;
}

const SeniorClass* seniorClassOf(long long job, int row) {
    for (const auto& c : kClasses)
        if (c.job == job && c.row == row) return &c;
    return nullptr;
}

std::string seniorImage(const SeniorClass& cls) { return fmt::format("res/ui/images/img_{}.png", cls.image); }

// The pointers refer to rows inside cfg, so they are valid only as long as those rows stay in its
// table.
std::vector<const SkillRow*> classSkills(const LoadedTables& cfg, long long senior) {
    std::vector<const SkillRow*> out;
    // The table is keyed by sid, so the walk is in ascending sid.
    for (const auto& [sid, row] : cfg.cfg_skill)
        if (row.sjob == senior && sid < 1000) out.push_back(&row);
    return out;
}

MedalEffect medalEffect(const std::string& seniorvalue) {
    PropsTable pair;
    addPropPairs(pair, seniorvalue);
    if (pair.empty()) return {};
    // The table is ordered by prop id, so if the text holds several pairs the lowest id is used.
    // "5|1500" gives prop 5 and 15 percent.
    return {pair.begin()->first, whole(pair.begin()->second / 100)};
}

std::string medalEffectText(const LoadedTables& cfg, const std::string& seniorvalue) {
    const MedalEffect effect = medalEffect(seniorvalue);
    const PropRow* prop = findRow(cfg.cfg_equip_prop, effect.prop);
    // A prop without a row in the table leaves the name blank, so only the sign and percentage
    // show.
    return fmt::sprintf("%s+%d%%", prop ? prop->name : std::string(), effect.percent);
}

int MedalProgress::percent() const {
    // Covers a zero step, which would divide by zero, and negative progress, which arises when the
    // experience lies below the threshold of the stars held.
    if (step <= 0 || exp <= 0) return 0;
    if (exp >= step) return 100;
    return static_cast<int>(whole(exp / step * 100));
}

// Stars are clamped first because they index both tables. With 2 stars and 2250 experience, the
// base is 1500 and the step 1500, so 750 of 1500 is 50 percent.
MedalProgress medalProgress(double seniorexp, long long stars) {
    if (stars < 0) stars = 0;
    if (stars > kMaxStars) stars = kMaxStars;
    const double base = stars == 0 ? 0 : static_cast<double>(kStarThreshold[static_cast<std::size_t>(stars - 1)]);
    const double step =
        stars == kMaxStars ? kMasteryPool : static_cast<double>(kStarStep[static_cast<std::size_t>(stars)]);
    return {seniorexp - base, step};
}

MedalProgress changeProgress(double seniorexp, long long stars) {
    MedalProgress p = medalProgress(seniorexp, stars);
    // Only the step changes; the base still follows the stars. With 3 stars and 8500 experience,
    // 5500 stands against 2500 and percent() caps it at 100.
    if (seniorexp >= static_cast<double>(kStarThreshold.back())) p.step = kMasteryPool;
    return p;
}

long long masteryCost(int grade) {
    // Grades start at 1 and the array at 0, so this range test also guards the index.
    if (grade < 1 || grade > 5) return 0;
    return kMasteryCost[static_cast<std::size_t>(grade - 1)];
}

SeniorTaskRecord SeniorTaskRecord::from(const json& v) {
    SeniorTaskRecord r;
    r.senior = jint(field(v, "senior"));
    r.task = {jnum(field(v, "task1")), jnum(field(v, "task2")), jnum(field(v, "task3"))};
    return r;
}

SeniorClaimReply SeniorClaimReply::from(const json& payload) {
    return {itemGains(at(payload, 2)), jint(at(payload, 3))};
}

std::vector<long long> seniorSkillIds(const json& v) {
    // A value that is neither array nor object is taken as text and left to skillIds; the filter
    // below applies to lists only.
    if (!v.is_array() && !v.is_object()) return skillIds(v);
    std::vector<long long> out;
    for (std::size_t i = 1, n = count(v); i <= n; ++i)
        if (long long id = jint(at(v, i)); id > 0) out.push_back(id);
    return out;
}

SeniorStarReply SeniorStarReply::from(const json& payload) { return {jint(at(payload, 2)), jnum(at(payload, 3))}; }

SeniorMasteryReply SeniorMasteryReply::from(const json& payload) {
    return {fightLists(payload, 2), jnum(at(payload, 6))};
}

SeniorChangeReply SeniorChangeReply::from(const json& payload) {
    // The lists fill [5] to [8], which is why the power comes from [9].
    return {jint(at(payload, 2)), jnum(at(payload, 3)), seniorSkillIds(at(payload, 4)), fightLists(payload, 5),
            jnum(at(payload, 9))};
}

}  // namespace game
