#pragma once
// The advanced class and its medal: the six classes, their five class skills,
// the medal's star steps and mastery costs, and the replies of the class,
// medal and class-change functions.

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/Model/BattleLog.h"

namespace game {

struct LoadedTables;
struct SkillRow;

// One advanced class: two per base job, `row` 1 or 2 within the job (what
// `setSeniorTask` sends).
struct SeniorClass {
    long long id;  // 4 to 9
    long long job;
    int row;
    const char* name;
    const char* motto;
    int image;  // res/ui/images/img_%d.png
    const char* title;  // the medal's title
};

// The class of an id 4 to 9, or null.
const SeniorClass* seniorClass(long long id);
// The class of row 1 or 2 of a base job 1 to 3, or null.
const SeniorClass* seniorClassOf(long long job, int row);
// "res/ui/images/img_%d.png" of the class.
std::string seniorImage(const SeniorClass& cls);

// The five class skills of a class: the skill rows of that `sjob` whose sid is
// below 1000, in ascending sid (every class dialog lists them in this order).
std::vector<const SkillRow*> classSkills(const LoadedTables& cfg, long long senior);

// The medal effect of a class skill's `seniorvalue` ("prop|value", the value
// in ten-thousandths): the prop and the value shown as a percentage, the
// value / 100 made whole. (0, 0) when malformed.
struct MedalEffect {
    int prop = 0;
    long long percent = 0;
};
MedalEffect medalEffect(const std::string& seniorvalue);
// "%s+%d%%" with the prop's name and the percentage.
std::string medalEffectText(const LoadedTables& cfg, const std::string& seniorvalue);

// --- the medal's stars: cumulative thresholds of stars 1..5 and their steps
inline constexpr std::array<long long, 5> kStarThreshold{500, 1500, 3000, 5000, 8000};
inline constexpr std::array<long long, 5> kStarStep{500, 1000, 1500, 2000, 3000};
inline constexpr long long kMasteryPool = 2500;
inline constexpr int kMaxStars = 5;

// Progress toward the next star: E, the experience above the threshold of the
// stars held (0 for none), against S, the step to the next star, or the
// mastery pool at five stars.
struct MedalProgress {
    double exp = 0;
    double step = 0;
    // E / S as a whole percentage, at most 100.
    int percent() const;
};
MedalProgress medalProgress(double seniorexp, long long stars);
// The class change's bar: from 8000 on it is measured against the mastery
// pool whatever the stars held.
MedalProgress changeProgress(double seniorexp, long long stars);

// Medal experience that raises a class skill to mastery grade 1..5; 0 outside.
long long masteryCost(int grade);

// --- replies

// The advance quest record: the chosen class and the progress of quests 1 to 3.
struct SeniorTaskRecord {
    long long senior = 0;
    std::array<double, 3> task{};

    static SeniorTaskRecord from(const nlohmann::json& v);
};

// The advance quests: text, target, in order.
struct SeniorQuest {
    const char* text;
    double target;
};
inline constexpr std::array<SeniorQuest, 3> kSeniorQuests{{
    {"Defeat the Bosses in map above Lv80 80 times. ", 80},
    {"Get 30000 Smelt Pts from smelting", 30000},
    {"Defeat Sky Lord Dragon under Diffcult Mode.", 1},
}};

// An accepted `getSeniorTask`: [2] the reward entries, [3] the class earned.
struct SeniorClaimReply {
    std::vector<ItemGain> rewards;
    long long senior = 0;

    static SeniorClaimReply from(const nlohmann::json& payload);
};

// Skill ids of a list that comes as an array or as comma-separated text;
// ids not above 0 are skipped.
std::vector<long long> seniorSkillIds(const nlohmann::json& v);

// An accepted `upgradeSeniorStar`: [2] the stars, [3] the power.
struct SeniorStarReply {
    long long star = 0;
    double power = 0;

    static SeniorStarReply from(const nlohmann::json& payload);
};

// The four fight-mode lists (PvE, PvP, team battle, boss) as a reply sends them.
using FightSkillLists = std::array<std::vector<long long>, 4>;

// An accepted `upgradeSeniorSkill`: [2] to [5] the four lists, [6] the power.
struct SeniorMasteryReply {
    FightSkillLists lists;
    double power = 0;

    static SeniorMasteryReply from(const nlohmann::json& payload);
};

// An accepted `changeUserSenior`: [2] the class, [3] the medal experience, [4]
// the class skills, [5] to [8] the four lists, [9] the power.
struct SeniorChangeReply {
    long long senior = 0;
    double seniorexp = 0;
    std::vector<long long> seniorSkills;
    FightSkillLists lists;
    double power = 0;

    static SeniorChangeReply from(const nlohmann::json& payload);
};

}  // namespace game
