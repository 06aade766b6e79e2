// The stat and gear formulas of the player record. Everything is computed in
// double precision in the order the formulas are written; floor rounds toward
// minus infinity and whole() is the one shared rounding.

#include <algorithm>
#include <cmath>

#include "src/Client.h"
#include "src/ConfigData.h"
#include "src/Json.h"
#include "src/Model/Bonus.h"
#include "src/User.h"

namespace game {

// Scales what upgrades give. For an unknown grade the 0 cancels the upgrade growth in
// getRealPvalue, and getEquipUpInfo yields no cost and no bonus.
double User::starFactor(long long star) {
    switch (star) {
        case 0:
            return 0.2;
        case 1:
            return 0.4;
        case 2:
            return 0.6;
        case 3:
            return 0.8;
        case 4:
            return 1;
        default:
            return 0;
    }
}

// Weighs only the upgrade cost, not the bonus. A slot not listed costs 0.
double User::slotFactor(long long slot) {
    switch (slot) {
        case 1:
            return 2;
        case 2:
        case 6:
        case 8:
        case 10:
        case 14:
            return 1;
        case 3:
        case 5:
        case 7:
        case 12:
            return 0.5;
        default:
            return 0;
    }
}

PropsTable User::getBaseProps(long long job, long long level) {
    struct Row {
        double base[4];
        double growth[4];
    };
    static constexpr Row kRows[] = {
        {{11, 9, 9, 11}, {3, 1, 1, 2}},
        {{9, 12, 9, 10}, {1, 3, 1, 2}},
        {{9, 9, 12, 10}, {1, 1, 3, 2}},
    };
    PropsTable p;
    if (job >= 1 && job <= 3) {
        const Row& r = kRows[job - 1];
        // Job 1 at level 10 gets 11 + 3 * 10 = 41 for attribute 1 and 9 + 10 = 19 for attribute 2.
        for (int i = 0; i < 4; ++i) p[i + 1] = r.base[i] + r.growth[i] * static_cast<double>(level);
    } else {
        // An unknown job still gets all four keys, set to zero.
        for (int i = 1; i <= 4; ++i) p[i] = 0;
    }
    p[10] = 5;
    p[11] = 10;
    return p;
}

void User::updateSecondProps(PropsTable& P, long long j, long long level) const {
    int m = 0;
    // Jobs count from 1 and the table from 0. A job outside the table passes 0 as its main
    // attribute.
    if (j >= 1 && static_cast<std::size_t>(j) <= dmgAddTable.size()) m = dmgAddTable[static_cast<std::size_t>(j - 1)];
    addSecondProps(P, m, level);
}

void User::equipPropsToTable(PropsTable& table, const std::string& pairs) { addPropPairs(table, pairs); }

void User::onEquipProps(const std::string& pairs) {
    // equipPropsToTable adds to what is there, so without the clear a second call would count the
    // gear twice.
    userEquipProps.clear();
    equipPropsToTable(userEquipProps, pairs);
}

void User::onEleProps(const std::map<long long, long long>& levels) {
    userEleProps = elementBonus(client_.configData(), levels);
}

double User::getSvalue(long long key, int prop) const { return elementSvalue(client_.configData(), key, prop); }

void User::onSkillProps(const std::vector<long long>& skills) { userSkillProps = skillBonus(client_.configData(), skills); }

long long User::getBuffValueBySid(long long sid, const BuffRow& buff, std::size_t position) {
    return buffValueBySid(sid, buff, position);
}

void User::onSeniorProps(const std::vector<long long>& skills) {
    // seniorstar is read at this moment, so it must be set before the call, and a later change
    // needs a new call.
    userSeniorProps = seniorBonus(client_.configData(), skills, seniorstar == 5);
}

void User::onManorProps(const std::map<long long, long long>& research) {
    userManorProps = manorBonus(client_.configData(), research);
}

double User::offsetByClubSkill(int n, const std::optional<ClubRecord>& myclub) const {
    // Having no guild is treated like having no skill: id 0, and so no bonus.
    const long long id = myclub ? myclub->cskillOf(n) : 0;
    if (id <= 0) return 0;
    const ClubSkillRow* row = findRow(client_.configData().cfg_club_skill, id);
    return row ? row->svalue : 0;
}

double User::getRealPvalue(double b, long long s, long long u, double m1, double m2) {
    const double n = std::floor(static_cast<double>(u) / 5);
    const double r = static_cast<double>(u % 5);
    // Closed form of a sum: the step from level i adds 0.1 + 0.05 * floor(i / 5), the rate
    // getEquipUpInfo uses, so both must change together. For level 12, n is 2 and r is 2, so k =
    // 1.2 + 0.25 + 0.2 = 1.65; a base of 10 at star 4 gives floor(26.5) = 26.
    const double k = 0.1 * static_cast<double>(u) + 0.25 * n * (n - 1) / 2 + 0.05 * n * r;
    return std::floor((1 + k * starFactor(s)) * b * m1 * m2);
}

User::UpInfo User::getEquipUpInfo(long long s, long long u, long long lv, long long slot) {
    // The share of the base value that the next upgrade adds. Level 12 at star 4 gives 2 * 0.05 +
    // 0.1 = 0.2, returned as a bonus of 20.
    const double f = (std::floor(static_cast<double>(u) / 5) * 0.05 + 0.1) * starFactor(s);
    const double u1 = static_cast<double>(u + 1);
    const double lvFactor = 0.5 * static_cast<double>(lv) + 4.5;
    double cost;
    // Above gear level 100 the square term doubles and a factor 1 + f is added. Below that, level
    // 11, star 4, slot 2 and no upgrades give 10.1 * 10 * 0.1 = 10.1, so the cost is 10.
    if (lv > 100)
        cost = std::floor((0.2 * u1 * u1 + 5 * u1 + 5) * lvFactor * f * (1 + f) * slotFactor(slot));
    else
        cost = std::floor((0.1 * u1 * u1 + 5 * u1 + 5) * lvFactor * f * slotFactor(slot));
    return {whole(cost), whole(std::floor(100 * f))};
}

void User::updateEquipInfo(GearRecord& g) const {
    g.ptable.clear();
    // The text is read into a scratch table first, so that ids of 0 or less can be left out of
    // ptable.
    PropsTable pairs;
    equipPropsToTable(pairs, g.pstr);
    for (const auto& [prop, value] : pairs)
        if (prop > 0) g.ptable[prop] = value;

    const bool tenths = g.p1 == 26 || g.p1 == 27;
    double main = getRealPvalue(g.p1value, g.star, g.uplv);
    // Props 26 and 27 are divided after the floor, so the score keeps a tenth: 265 counts as 26.5.
    // The second prop is not divided.
    if (tenths) main /= 10;
    if (g.p2 > 0) main += getRealPvalue(g.p2value, g.star, g.uplv);
    // Each attribute point counts double: a main value of 100 with attributes 5 and 3 scores 116.
    g.score =
        main + 2 * (propValue(g.ptable, 1) + propValue(g.ptable, 2) + propValue(g.ptable, 3) + propValue(g.ptable, 4));

    g.old_ptable.clear();
    // Writes all four keys, even when an attribute is absent, so the sum for oldscore can index
    // them directly.
    for (int a = 1; a <= 4; ++a) g.old_ptable[a] = propValue(g.ptable, a);
    auto gems = splitText(g.gemstr, ',');
    // Only as many gems count as the gear has sockets, and a shorter list ends the loop early.
    for (long long i = 0; i < g.sock && static_cast<std::size_t>(i) < gems.size(); ++i) {
        long long gem = jint(json(gems[static_cast<std::size_t>(i)]));
        if (gem <= 0) continue;
        // The hundreds of a gem id name its attribute: 305 belongs to attribute 3. Other types are
        // skipped, as old_ptable holds only attributes 1..4.
        long long type = gem / 100;
        if (type < 1 || type > 4) continue;
        const GemRow* row = findRow(client_.configData().cfg_gem, gem);
        g.old_ptable[static_cast<int>(type)] = propValue(g.ptable, static_cast<int>(type)) - (row ? row->value : 0);
    }

    // oldscore starts from the plain values, without star or upgrade growth.
    double raw = tenths ? g.p1value / 10 : g.p1value;
    if (g.p2 > 0) raw += g.p2value;
    g.oldscore = raw + 2 * (g.old_ptable[1] + g.old_ptable[2] + g.old_ptable[3] + g.old_ptable[4]);
}

long long User::getEquipMinUpLv() const {
    long long lowest = 99999;
    for (const auto& [slot, name] : client_.configData().cfg_equip_etype) {
        auto worn = userEquip.find(slot);
        // One empty slot makes the whole result 0, so a minimum above 0 means every configured
        // slot is filled. A gear id of 0 also marks an empty slot.
        if (worn == userEquip.end() || worn->second == 0) return 0;
        auto gear = userEquips.find(worn->second);
        // A worn id without a gear record counts as an empty slot.
        if (gear == userEquips.end()) return 0;
        lowest = std::min(lowest, gear->second.uplv);
    }
    return lowest;
}

// Same rule as getEquipMinUpLv, but over the gear passed in, so it works without this record's own
// equipment.
long long User::getEquipMinUpLvPvp(const std::map<long long, GearRecord>& bySlot) const {
    long long lowest = 99999;
    for (const auto& [slot, name] : client_.configData().cfg_equip_etype) {
        auto gear = bySlot.find(slot);
        if (gear == bySlot.end()) return 0;
        lowest = std::min(lowest, gear->second.uplv);
    }
    return lowest;
}

// The values do not follow a formula, hence the table; an unknown grade is worth 0.
long long User::getRonglianValue(long long star) {
    switch (star) {
        case 0:
            return 5;
        case 1:
            return 10;
        case 2:
            return 20;
        case 3:
            return 50;
        case 4:
            return 150;
        default:
            return 0;
    }
}

}  // namespace game
